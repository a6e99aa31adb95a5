#pragma once

#include "engine/core/Component.h"

namespace game {

/// A placeholder that designers leave on UI roots; it has no fields and does nothing.
class SafeArea : public engine::Component {};

}  // namespace game
