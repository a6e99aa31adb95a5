#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Sprite.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

namespace game {

/// The mission selection of the menu scene: the missions on pages of four, a rank title per
/// page, a reward label per mission and a lock over every mission not yet unlocked. Each time
/// it is enabled it opens on the page of the furthest unlocked mission and clears the mission
/// bonus.
class LevelsGUI : public engine::Component {
 public:
  /// The selection created last; empty once it is destroyed.
  static inline engine::Ref<LevelsGUI> Agent{nullptr, "LevelsGUI.Agent"};

  /// The page on display.
  int MissionPageIndex = 0;
  /// The rank title of each page, by page index.
  std::array<std::string, 5> PageHeader{"Newbie", "Rookie", "Skilled", "Seasoned", "Expert"};

  /// One object per mission, carrying the mission's button and image.
  engine::RefList<engine::SceneObject> MissionButtons{this, "MissionButtons"};
  /// One lock overlay per mission; their number decides how many missions `SetupMissions`
  /// covers.
  engine::RefList<engine::SceneObject> MissionLocks{this, "MissionLocks"};
  /// One reward label per mission (at most as many as the catalogue has missions).
  engine::RefList<engine::Text> MissionPrice{this, "MissionPrice"};
  /// One picture per mission index.
  std::vector<engine::Sprite> MissionPhotos;
  /// One object per page holding that page's buttons (at most as many as `PageHeader`).
  engine::RefList<engine::SceneObject> MissionPages{this, "MissionPages"};
  /// One indicator (page dot) per page.
  engine::RefList<engine::SceneObject> MissionPageIndicator{this, "MissionPageIndicator"};
  /// Shows the rank title of the page on display.
  engine::Ref<engine::Text> PageHeaderText{this, "PageHeaderText"};
  /// The garage, opened after a mission is picked.
  engine::Ref<engine::SceneObject> HangarHUD{this, "HangarHUD"};
  /// A background shown while the selection is enabled.
  engine::Ref<engine::SceneObject> BG{this, "BG"};

  /// Publishes this selection in `Agent`.
  void onCreate() override { Agent = this; }
  /// Writes the reward labels, clears the mission bonus, opens the page holding the last
  /// unlocked mission, applies the locks and shows `BG`.
  void onEnable() override;
  /// Hides `BG`.
  void onDisable() override;
  /// The first mission is always open: unlocks it and applies the locks again.
  void onStart() override;

  /// Shows the next page, wrapping from the last to the first.
  void NextMissionPage();
  /// Shows the previous page, wrapping from the first to the last.
  void PreviousMissionPage();
  /// Applies the locks again.
  void UpdateUI();
  /// Shows page `MissionPageIndex` alone, its indicator alone, and its rank title.
  void DisplayMissionPage();
  /// For each mission with a lock overlay: its button and image take touches exactly when the
  /// mission's saved value is 1, and its lock shows exactly when it is not.
  void SetupMissions();
};

}  // namespace game
