#pragma once

#include "engine/core/Component.h"

namespace game {

/// Hides its own object `timetoOFF` seconds of real time after each time it is shown.
class ToastOff : public engine::Component {
 public:
  /// Real seconds the object stays shown.
  float timetoOFF = 0;

  void onEnable() override;

 private:
  engine::Sequence HideLater();
};

}  // namespace game
