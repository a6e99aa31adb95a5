/*
 * Fills the menu's summary panel from the mission catalogue and stores the pick that the game
 * scene will fly. The same index selects the texts, the reward and the picture, so those lists
 * must keep the same order.
 */
#include "game/missions/DisplayMissionSummary.h"

#include <fmt/format.h>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frontend/LevelsGUI.h"
#include "game/missions/MissionData.h"
#include "game/progress/GameData.h"

namespace game {

void DisplayMissionSummary::onCreate() {
  Agent = this;
}

void DisplayMissionSummary::onDestroy() {
  // A newer panel may have taken `Agent` over, and its entry must survive.
  if (Agent.get() == this) Agent = nullptr;
}

void DisplayMissionSummary::UpdateMissionSummary(int index) {
  // The pick is recorded first: the garage's play button flies whatever was picked last.
  GameData::CurrentMission = index;
  MissionHeaderText->setText(
      engine::checkedAt(MissionData::MissionHeader, index, this, "MissionHeader"));
  MissionInfoText->setText(engine::checkedAt(MissionData::MissionInfo, index, this, "MissionInfo"));
  MissionRewardText->setText(fmt::format(
      "{}", engine::checkedAt(MissionData::MissionReward, index, this, "MissionReward")));
  MissionSprite->setSprite(
      engine::checkedAt(mLevelsGUI->MissionPhotos, index, this, "mLevelsGUI.MissionPhotos"));
}

}  // namespace game
