#pragma once

#include "engine/core/Component.h"

namespace game {

/// A marker that panels carry; it does nothing at start-up or in any frame.
class bannerDestroyer : public engine::Component {
 public:
  void onStart() override {}
};

}  // namespace game
