#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace game {

/// The countdown on the double-reward offer: each time its panel is shown it counts 4 s of game
/// time down in `TimeTxt`, then asks the ad manager for the rewarded interstitial with purpose
/// `AdCount`, once. Hiding the panel while it counts cancels the request.
class Timer : public engine::Component {
 public:
  /// Game seconds left; 4 each time the countdown is switched on.
  float timeremaing = 4;
  /// The countdown label.
  engine::Ref<engine::Text> TimeTxt{this, "TimeTxt"};
  /// The purpose handed to the ad manager (0 on the double-reward offer: double the reward).
  int AdCount = 0;

  /// Restarts the count at 4.
  void onEnable() override;
  void onStart() override;
  /// One countdown step: counts down and shows "VIDEO STARTING IN <color=Orange>N SEC</color>"
  /// with N the seconds left rounded half away from zero; once none are left, requests the ad.
  void onFrame() override;
  /// Cancels a countdown under way.
  void onDisable() override;

  /// True once the countdown has fired or was switched off.
  bool Stopped() const { return stoptimer; }

 private:
  bool stoptimer = false;
};

}  // namespace game
