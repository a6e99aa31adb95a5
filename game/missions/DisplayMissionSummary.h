#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class LevelsGUI;

/// The mission summary panel of the menu scene: shows the picked mission's title, description,
/// reward and picture from the catalogue, and records the pick as the mission to fly.
class DisplayMissionSummary : public engine::Component {
 public:
  /// The panel created last; empty once it is destroyed.
  static inline engine::Ref<DisplayMissionSummary> Agent{nullptr, "DisplayMissionSummary.Agent"};

  engine::Ref<engine::Text> MissionHeaderText{this, "MissionHeaderText"};
  engine::Ref<engine::Text> MissionInfoText{this, "MissionInfoText"};
  engine::Ref<engine::Text> MissionRewardText{this, "MissionRewardText"};
  /// The mission selection, whose `MissionPhotos` hold the pictures.
  engine::Ref<LevelsGUI> mLevelsGUI{this, "mLevelsGUI"};
  engine::Ref<engine::Image> MissionSprite{this, "MissionSprite"};

  /// Publishes this panel in `Agent`.
  void onCreate() override;
  void onDestroy() override;

  /// Makes mission `index` (0-15) the one to fly, then shows its summary. The index is not
  /// checked: one outside the catalogue is still recorded before the lookup fails.
  void UpdateMissionSummary(int index);
};

}  // namespace game
