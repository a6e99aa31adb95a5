/*
 * Shows the missions in pages of four and keeps their buttons in step with the saved unlock
 * values. Enabling picks the page and stores it in `MissionPageIndex`, which the next and previous
 * handlers then move and `DisplayMissionPage` reads. `SetupMissions` reads the save afresh on each
 * call, so it must run again after an unlock for the change to show.
 */
#include "game/frontend/LevelsGUI.h"

#include <string>

#include "engine/core/ContentError.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/missions/MissionData.h"
#include "game/progress/GameData.h"

namespace game {
namespace {

constexpr int kMissionsPerPage = 4;

// Turns a missing component into a `ContentError` that names the object's path, so callers can use
// the result without a null test.
template <class T>
T& Need(const engine::Component& self, engine::SceneObject& object, const char* what) {
  if (T* found = object.getComponent<T>()) return *found;
  throw engine::ContentError(self.describe() + ": " + object.path() + " has no " + what);
}

}  // namespace

void LevelsGUI::onEnable() {
  for (size_t i = 0; i < MissionPrice.size(); ++i) {
    const auto index = static_cast<long long>(i);
    const int reward = engine::checkedAt(MissionData::MissionReward, index, this, "MissionPrice");
    MissionPrice[index].setText("REWARD " + std::to_string(reward) + "$");
  }

  MissionData::BonusClaimed = false;

  // Any value other than 0 counts as reached here, even one the buttons treat as locked.
  int firstLocked = MissionData::kMissionCount;
  for (int i = 0; i < MissionData::kMissionCount; ++i) {
    if (GameData::GetMissionUnlocked(i) == 0) {
      firstLocked = i;
      break;
    }
  }
  // C++ division truncates toward zero, so a fresh save (first locked 0) opens page 0.
  MissionPageIndex = (firstLocked - 1) / kMissionsPerPage;

  DisplayMissionPage();
  SetupMissions();
  BG->setActive(true);
}

void LevelsGUI::onDisable() {
  BG->setActive(false);
}

void LevelsGUI::onStart() {
  // `onEnable` may already have drawn mission 0 as locked, so the locks are applied once more
  // after this unlock.
  GameData::SetMissionUnlocked(0);
  SetupMissions();
}

void LevelsGUI::NextMissionPage() {
  ++MissionPageIndex;
  if (MissionPageIndex >= static_cast<int>(MissionPages.size())) MissionPageIndex = 0;
  DisplayMissionPage();
}

void LevelsGUI::PreviousMissionPage() {
  --MissionPageIndex;
  if (MissionPageIndex < 0) MissionPageIndex = static_cast<int>(MissionPages.size()) - 1;
  DisplayMissionPage();
}

void LevelsGUI::UpdateUI() {
  SetupMissions();
}

void LevelsGUI::DisplayMissionPage() {
  // Hiding every page first means the page shown before need not be known.
  for (const auto& page : MissionPages)
    page->setActive(false);
  MissionPages[MissionPageIndex].setActive(true);
  for (const auto& indicator : MissionPageIndicator)
    indicator->setActive(false);
  MissionPageIndicator[MissionPageIndex].setActive(true);
  PageHeaderText->setText(engine::checkedAt(PageHeader, MissionPageIndex, this, "PageHeader"));
}

void LevelsGUI::SetupMissions() {
  for (size_t i = 0; i < MissionLocks.size(); ++i) {
    const auto index = static_cast<long long>(i);
    const bool unlocked = GameData::GetMissionUnlocked(static_cast<int>(i)) == 1;
    engine::SceneObject& button = MissionButtons[index];
    Need<engine::Button>(*this, button, "Button").setInteractable(unlocked);
    Need<engine::Image>(*this, button, "Image").setRaycastTarget(unlocked);
    MissionLocks[index].setActive(!unlocked);
  }
}

}  // namespace game
