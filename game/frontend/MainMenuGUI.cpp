/*
 * Prepares the menu at each start and handles its buttons. `onStart` reads the save to choose the
 * background aircraft, the tutorial flag and whether the daily reward is open; `TouchToStartGame`
 * later relies on that `TutorialNumber`, not on a fresh read. Rewards and unlocks go through
 * `GameData`. A tutorial flight is described by `GameData`'s current mission and aircraft, which
 * are set before the scene change begins.
 */
#include "game/frontend/MainMenuGUI.h"

#include "engine/core/ContentError.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Device.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "game/frontend/SceneChange.h"
#include "game/missions/MissionData.h"
#include "game/progress/DailyTimestamp.h"
#include "game/progress/GameData.h"
#include "game/progress/Preferences.h"
#include "game/progress/SaturatingAdd.h"

namespace game {
namespace {

constexpr double kDailyRewardHours = 24.0;

template <class T>
T& Need(const engine::Component& self, engine::SceneObject& object, const char* what) {
  if (T* found = object.getComponent<T>()) return *found;
  throw engine::ContentError(self.describe() + ": " + object.path() + " has no " + what);
}

}  // namespace

void MainMenuGUI::onCreate() {
  engine::device().setSleepTimeout(engine::Device::kNeverSleep);
  Agent = this;
}

void MainMenuGUI::onStart() {
  if (DeveloperControls.get()) DeveloperControls->setActive(DeveloperMode);

  int best = 0;
  for (size_t i = 0; i < AirCrafts.size(); ++i) {
    const auto index = static_cast<long long>(i);
    engine::SceneObject& model = AirCrafts[index];
    if (model.activeSelf()) model.setActive(false);
    // The highest unlocked index wins, even across gaps: with 0, 2 and 5 unlocked, `best` ends as
    // 5. With none unlocked it stays 0.
    if (GameData::GetAircraftUnlocked(static_cast<int>(i)) == 1) best = static_cast<int>(i);
  }
  AirCrafts[best].setActive(true);
  CameraObject->transform().setLocalPosition(
      {0, engine::checkedAt(AircraftCameraDistanceY, best, this, "AircraftCameraDistanceY"),
       engine::checkedAt(AircraftCameraDistanceZ, best, this, "AircraftCameraDistanceZ")});

  // The flags and the count of this start are one change of the save.
  engine::PreferenceStore::Batch start;
  TutorialNumber = Preferences::TutorialLevel();
  Preferences::SetTutorialLevel(TutorialNumber);

  if (Preferences::MissionsScreen()) {
    // The request is cleared as it is served; otherwise later menu starts would open the mission
    // list again.
    Preferences::SetMissionsScreen(false);
    MissionPanel->setActive(true);
    // The menu's own panel goes, but its start is not over: the count and the daily reward
    // must still be brought up to date for the next visit.
    object().setActive(false);
  }

  Preferences::SetSessionsCount(SaturatingAdd(Preferences::SessionsCount(), 1));

  SetDailyRewardAvailable(DailyRewardAvailable());
}

// The button and its animation switch together, so the control draws attention only while the
// reward can be claimed. Both components are required; a missing one throws from `Need`.
void MainMenuGUI::SetDailyRewardAvailable(bool available) {
  engine::SceneObject& control = *DailyRewardsButton;
  Need<engine::Button>(*this, control, "Button").setInteractable(available);
  auto& attention = Need<engine::Tween>(*this, control, "Tween (attention animation)");
  if (available)
    attention.play();
  else
    attention.pause();
}

void MainMenuGUI::TouchToStartGame() {
  if (TutorialNumber != 0) {
    Levels->setActive(true);
    MainMenu->setActive(false);
    return;
  }
  // Groups the three control settings into one change of the save.
  engine::PreferenceStore::Batch controls;
  GameData::SetDefaultControls(1);
  GameData::SetDefaultLayout(0);
  GameData::SetDefaultControlType(0);
  GameData::CurrentMission = MissionData::kTutorialMission;
  GameData::CurrentAircraft = 0;
  startSequence(LoadAsyncScene("Game"));
}

bool MainMenuGUI::DailyRewardAvailable() {
  // Exactly 24.0 hours already counts; 23.9 does not.
  return DailyTimestamp::HoursSince() >= kDailyRewardHours;
}

void MainMenuGUI::OnDailyReward() {
  // The cash and the claim time belong to one change of the save. The stored time is what makes
  // `DailyRewardAvailable` return false at menu starts within the next 24 hours.
  engine::PreferenceStore::Batch reward;
  GameData::AddTotalCash(engine::random().range(500, 1000));
  DailyTimestamp::StoreNow();
  SetDailyRewardAvailable(false);
}

void MainMenuGUI::OnWelcomeBonus() {
  GameData::AddTotalCash(500);
}

void MainMenuGUI::OnExit() {
  engine::device().quit();
}

void MainMenuGUI::OpenCrossPromotionLink() {
  engine::device().openUrl(CrossPromotionLink);
}

void MainMenuGUI::OpenURLMenuIconAd() {
  engine::device().openUrl(MenuIconAdLink);
}

void MainMenuGUI::OpenURLEntranceAd() {
  engine::device().openUrl(EntranceAdLink);
}

void MainMenuGUI::unlock1lvl() {
  for (int i = 0; i < MissionData::kMissionCount; ++i) {
    // Stops after one unlock: with missions 0 to 4 open, one call opens 5 and leaves 6 as it was.
    if (GameData::GetMissionUnlocked(i) < 1) {
      GameData::SetMissionUnlocked(i);
      return;
    }
  }
}

void MainMenuGUI::Unlockalll() {
  // Past the last mission and aircraft on purpose, so that nothing is left locked; the last
  // aircraft call leaves `LastPlaneUnlock` at 19.
  for (int i = 0; i < 20; ++i)
    GameData::SetMissionUnlocked(i);
  for (int i = 0; i < 20; ++i)
    GameData::SetAircraftUnlocked(i);
}

engine::Sequence MainMenuGUI::LoadAsyncScene(std::string sceneIndex) {
  return SceneChange::LoadAsyncScene(std::move(sceneIndex), LoadingGUI, SceneChange::kMainMenuGUI);
}

}  // namespace game
