#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

/// The game's sender to the mobile analytics SDK: a login event at start-up, the ad life-cycle
/// events and the icon-ad click, each a bare event name. It holds no state, so any live sender
/// serves; the ad manager reaches the one created last.
class FirebaseInit : public engine::Component {
 public:
  /// The sender created last; set on creation and never cleared (empty once it is destroyed).
  static inline engine::Ref<FirebaseInit> Agent{nullptr, "FirebaseInit.Agent"};

  /// Publishes this sender in `Agent`.
  void onCreate() override;
  /// Switches analytics collection on, then sends the SDK's login event.
  void onStart() override;

  /// An ad of format `val` (0 app-open, 1 banner, 2 interstitial, 3 rewarded, 4 rewarded
  /// interstitial) was requested, was displayed, or failed. Other codes send nothing.
  void OnAdRequested(int val);
  void OnAdDisplayed(int val);
  void OnAdFailed(int val);
  /// The player touched the icon ad: sends "IconAdClicked".
  void IconAdClicked();

  /// Kept for the scenes that bind them; they send nothing (level start and completion go to
  /// the engine's analytics service instead).
  void LogLevelStartEvent(const std::string& LevelIndex);
  void LogLevelFailedEvent(const std::string& LevelIndex);
  void LogLevelCompletedEvent(const std::string& LevelIndex);
  void OnRiderSelection(const std::string& RiderIndex);
  void OnBicycleSelection(const std::string& BicycleIndex);
};

}  // namespace game
