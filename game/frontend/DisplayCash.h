#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

/// Shows the player's cash balance. The display created last is the registered one, and the
/// balance setter refreshes it on every change.
class DisplayCash : public engine::Component {
 public:
  /// The display registered last; empty once it is destroyed.
  static inline engine::Ref<DisplayCash> Agent;

  /// The balance as shown, digits grouped by thousands in the user's locale.
  std::string CashText;

  /// Registers this display and shows the balance.
  void onCreate() override;
  /// Shows the current balance.
  void UpdateCash();
};

}  // namespace game
