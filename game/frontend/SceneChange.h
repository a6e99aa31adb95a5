#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace engine {
class SceneObject;
}

namespace game {

/// The one way the game moves between "Menu" and "Game": behind the owner's loading panel,
/// after a short wait in real time. Each controller that changes scenes keeps its own
/// `LoadAsyncScene(sceneIndex)` that returns `SceneChange::LoadAsyncScene` with its style, and
/// starts it on itself at once:
///
///   engine::Sequence GameManager::LoadAsyncScene(std::string sceneIndex) {
///     return SceneChange::LoadAsyncScene(std::move(sceneIndex), LoadingGUI,
///                                        SceneChange::kGameManager);
///   }
class SceneChange {
 public:
  /// How one owner changes scenes.
  struct Style {
    /// Takes the banner advertisement down first, through the ad manager.
    bool removeBanner = false;
    /// Real seconds between showing the loading panel and the load.
    double waitSeconds = 0.4;
  };
  static constexpr Style kMainMenuGUI{.removeBanner = false, .waitSeconds = 0.4};
  static constexpr Style kGarageGUI{.removeBanner = true, .waitSeconds = 0.4};
  static constexpr Style kSettingsController{.removeBanner = false, .waitSeconds = 0.4};
  static constexpr Style kGameManager{.removeBanner = true, .waitSeconds = 0.2};

  /// The scene-change sequence: removes the banner (when the style says so) through
  /// `GoogleAdMobController::instance`, switches `loadingGUI` on, waits `style.waitSeconds` of
  /// real time (so it completes at time scale 0), then loads the scene named `sceneIndex`,
  /// replacing every loaded scene. The panel is left on; it goes with the old scene. An unset
  /// panel or a missing ad manager stops the sequence as a content error.
  static engine::Sequence LoadAsyncScene(std::string sceneIndex,
                                         engine::Ref<engine::SceneObject> loadingGUI, Style style);
};

}  // namespace game
