/*
 * Runs the mission flow of one flight, from the start of the game scene to the load of the next
 * one. An accepted outcome report sets `outcome_` and schedules what follows: a result panel or,
 * for the tutorial, a scene change. The completion panel is also where the pay, the unlock and the
 * counters are saved. Pausing freezes game time and sound, and the ways out of the mission restore
 * both before loading. The HUD, clock, aircraft and ad objects must have published themselves
 * before they are used here.
 */
#include "game/missions/GameManager.h"

#include <fmt/format.h>

#include <utility>

#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flight/AeroplaneController.h"
#include "game/flight/GUIManager.h"
#include "game/flight/TutorialHandler2.h"
#include "game/frontend/SceneChange.h"
#include "game/missions/AircraftManager.h"
#include "game/missions/MissionData.h"
#include "game/missions/TimerController.h"
#include "game/progress/GameData.h"
#include "game/progress/Preferences.h"
#include "game/progress/SaturatingAdd.h"
#include "game/services/GoogleAdMobController.h"
#include "game/services/NativeTextShare.h"
#include "platform/Platform.h"

namespace game {

namespace {

constexpr double kPanelDelay = 2;
constexpr double kTutorialOutcomeDelay = 3;
constexpr double kOfferDelay = 1;
constexpr int kBannerBottom = 0;
constexpr int kBannerTop = 1;

// Missions are indexed from 0 but shown from 1 with at least two digits: index 0 gives "Mission
// 01" and index 9 gives "Mission 10".
std::string missionNumber(int mission) {
  return fmt::format("Mission {:02}", mission + 1);
}

std::string digits(int value) {
  return fmt::format("{}", value);
}

// The flight time as the HUD clock shows it at this moment.
std::string clockShown() {
  return TimerController::Agent->TimerText->text();
}

void addCash(int amount) {
  GameData::AddTotalCash(amount);
}

// Leaving the scene always starts from a running clock and unmuted sound, so the next scene
// and the loading wait are not held up by a pause.
void resumeClockAndSound() {
  engine::time().setTimeScale(1);
  engine::audio().setPaused(false);
}

}  // namespace

// A fifth of the reward with the fraction cut off: 500 gives 100, and 504 gives 100 rather than
// 100.8.
int GameManager::Bonus(int reward) {
  return static_cast<int>(static_cast<float>(reward) * 0.2f);
}

void GameManager::onCreate() {
  Agent = this;
  engine::device().setSleepTimeout(engine::Device::kNeverSleep);
}

void GameManager::onStart() {
  // This copy stays fixed for the flight, so the panels still describe the flown mission after
  // `NextMission` changes `GameData::CurrentMission`.
  CurrentLevelIndex = GameData::CurrentMission;
  // Despite its name this counts failures. It is read from the save, so it goes on growing across
  // restarts of the same mission.
  LevelFinishedCounter = GameData::GetLevelFailedCount(CurrentLevelIndex);
  // Index 2 is the third mission. Once set, the flag is not cleared here when an earlier mission
  // is flown again.
  if (!Preferences::ShowInterstitial() && CurrentLevelIndex >= 2)
    Preferences::SetShowInterstitial(true);
  engine::time().setTimeScale(1);
}

void GameManager::onDestroy() {
  // Clears only its own entry, so a newer manager that has already published itself stays
  // reachable.
  if (Agent.get() == this) Agent = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Reports.

void GameManager::MissionCompleted() {
  // One outcome per flight: once it has failed, a late completion (say, the aircraft sliding
  // into the landing zone as it burns) is not a second result.
  if (MissionFailedGUI->activeInHierarchy() || outcome_ == Outcome::Failed) return;
  outcome_ = Outcome::Completed;
  GoogleAdMobController::instance->RequestBannerAd(kBannerTop);
  // The tutorial pays nothing and shows no result panel: it is marked as done, and the menu is
  // loaded after the delay.
  if (CurrentLevelIndex == MissionData::kTutorialMission) {
    Audio_MissionCompleted->play();
    TutorialMissionCompleted->setActive(true);
    Preferences::SetTutorialLevel(1);
    schedule(&GameManager::ShowTutorialCompletedGUI, kTutorialOutcomeDelay);
    return;
  }
  GUIManager& hud = *GUIManager::Agent;
  // A pop-up may still be waiting for its own timer, so all three are hidden before the final text
  // appears.
  hud.Plus1Text->setActive(false);
  hud.checkText->setActive(false);
  hud.EquippedText->setActive(false);
  hud.EndCheckPoint->setActive(true);
  Audio_MissionCompleted->play();
  schedule(&GameManager::ShowMissionCompletedGUI, kPanelDelay);
}

void GameManager::MissionFailed() {
  // One outcome per flight: a crash after completing, or a second crash of the same wreck,
  // neither shows a second panel nor counts another failure.
  if (MissionCompletedGUI->activeInHierarchy() || outcome_ != Outcome::Flying) return;
  // Set at once rather than with the panel, so a completion reported during the delay is already
  // refused.
  outcome_ = Outcome::Failed;
  GoogleAdMobController::instance->RequestBannerAd(kBannerTop);
  if (CurrentLevelIndex == MissionData::kTutorialMission) {
    TutorialMissionFailed->setActive(true);
    Preferences::SetNewTutorialFailedCount(1);
    schedule(&GameManager::TutorialFailed, kTutorialOutcomeDelay);
    return;
  }
  // The failure is saved now, not when the panel appears, so leaving during the delay does not
  // lose it.
  LevelFinishedCounter = SaturatingAdd(LevelFinishedCounter, 1);
  GameData::SetLevelFailedCount(CurrentLevelIndex, LevelFinishedCounter);
  schedule(&GameManager::ShowMissionFailedGUI, kPanelDelay);
}

// ---------------------------------------------------------------------------------------------
// Result panels.

void GameManager::ShowMissionCompletedGUI() {
  const int m = CurrentLevelIndex;
  if (m >= MissionData::kLastMission) NextLevel_Button->setActive(false);
  // A repeated completion report schedules this method again. The panel being up already shows
  // that the flight has been paid, so cash and counters change once.
  if (MissionCompletedGUI->activeSelf()) return;
  // The outcome is one change of the save: the counters, the pay and the unlock together.
  engine::PreferenceStore::Batch outcome;

  // Comes before the counters and the pay, so a missing flight model throws with nothing yet
  // recorded.
  if (auto* flight = AircraftManager::Agent->mCurrentAircraft->getComponent<AeroplaneController>())
    flight->ShutDown();
  else
    throw engine::ContentError(describe() +
                               ": the current aircraft carries no AeroplaneController");

  Preferences::SetLevelCompleteCounter(SaturatingAdd(Preferences::LevelCompleteCounter(), 1));
  Preferences::SetDefaultRateCounter(SaturatingAdd(Preferences::DefaultRateCounter(), 1));
  // One counter holds the completions since the last match, the other the number needed. If 2 are
  // needed, the second completion matches, the need becomes 2 + 2 = 4 and the count restarts at 0,
  // so the next match takes four more.
  if (Preferences::RateUSCounter() == Preferences::DefaultRateCounter()) {
    Preferences::SetRateUSCounter(SaturatingAdd(Preferences::DefaultRateCounter(), 2));
    Preferences::SetDefaultRateCounter(0);
  }

  mMissionHeader_MissionCompleted->setText(
      engine::checkedAt(MissionData::MissionHeader, m, this, "MissionHeader"));
  mMissionCount_MissionCompleted->setText(missionNumber(m));
  mLevelsPhoto_MissionCompleted->setSprite(engine::checkedAt(mLevels, m, this, "mLevels"));

  platform::services().engineAnalytics().customEvent("level_complete", {{"level_index", m + 1}});

  GUIManager::Agent->TutorialPanel->setActive(false);
  MissionCompletedGUI->setActive(true);
  GameHUD->setActive(false);
  CommonUsageGUI->setActive(true);
  MinimapGUI->setActive(false);
  BG->setActive(true);

  const int reward = engine::checkedAt(MissionData::MissionReward, m, this, "MissionReward");
  mRewardText_MissionCompleted->setText(digits(reward));
  X2PopupRewardText->setText(digits(reward));
  X2PopupDoubleRewardText->setText(digits(2 * reward));
  addCash(reward);
  mTimerText_MissionCompleted->setText(clockShown());
  // With the bonus claimed, a reward of 500 brings 500 + 100 = 600 in two additions.
  if (MissionData::BonusClaimed) {
    const int bonus = Bonus(reward);
    mRewardBonusText_MissionCompleted->setText(digits(bonus));
    addCash(bonus);
  } else {
    mRewardBonusText_MissionCompleted->setText("0");
  }
  GameData::SetMissionUnlocked(m + 1);
  GameData::SetMissionCompletedTimes(SaturatingAdd(GameData::GetMissionCompletedTimes(), 1));
  // Started after the panel is switched on, because the sequence later activates one of the
  // panel's children.
  startSequence(Show2xRewardsPanel());
}

engine::Sequence GameManager::Show2xRewardsPanel() {
  // The offer appears only when the device reports a network; otherwise the sequence ends after
  // one frame with the panel unchanged.
  if (engine::device().internetReachability() != engine::NetworkReachability::NotReachable) {
    co_await engine::WaitGameSeconds{kOfferDelay};
    // The offer is found by its position as the third child, so reordering the panel's children
    // would switch on a different one.
    MissionCompletedGUI->child(2).setActive(true);
  } else {
    co_await engine::WaitEndOfFrame{};
  }
}

void GameManager::Add2x() {
  // However the player earned it (a video, the countdown's rewarded interstitial, or both),
  // a flight's reward is doubled once.
  if (doubleRewardPaid_) return;
  // Set before paying, so a second call for this flight returns above without adding cash.
  doubleRewardPaid_ = true;
  const int reward =
      engine::checkedAt(MissionData::MissionReward, CurrentLevelIndex, this, "MissionReward");
  if (MissionData::BonusClaimed) {
    const int bonus = Bonus(reward);
    // With a reward of 500 and a bonus of 100 this shows 700, which with the 500 already on the
    // panel makes 1200. The cash added is (700 + 500) / 2 = 600, the same as the first payment.
    // The division is exact, since the sum is twice reward plus bonus.
    const int shown = reward + 2 * bonus;
    mRewardBonusText_MissionCompleted->setText(digits(shown));
    addCash((shown + reward) / 2);
  } else {
    // Without the bonus the second payment is the reward itself: 500 here beside the earlier 500
    // makes 1000.
    mRewardBonusText_MissionCompleted->setText(digits(reward));
    addCash(reward);
  }
}

void GameManager::ShowMissionFailedGUI() {
  const int m = CurrentLevelIndex;
  if (MissionFailedGUI->activeSelf()) return;
  // The failure just flown is already counted, so one earlier failure is enough to reach 2. If the
  // next mission is already unlocked, there is nothing to skip to and the button stays hidden.
  SkipLevel_Button->setActive(LevelFinishedCounter >= 2 &&
                              GameData::GetMissionUnlocked(m + 1) == 0);

  mMissionHeader_MissionFailed->setText(
      engine::checkedAt(MissionData::MissionHeader, m, this, "MissionHeader"));
  mMissionCount_MissionFailed->setText(missionNumber(m));
  mLevelsPhoto_MissionFailed->setSprite(engine::checkedAt(mLevels, m, this, "mLevels"));

  BG->setActive(true);
  GUIManager::Agent->TutorialPanel->setActive(false);
  CommonUsageGUI->setActive(true);
  MinimapGUI->setActive(false);
  MissionFailedGUI->setActive(true);
  GameHUD->setActive(false);

  mRewardText_MissionFailed->setText("0");
  mTimerText_MissionFailed->setText(clockShown());
  mRewardBonusText_MissionFailed->setText("0");
}

void GameManager::ShowTutorialCompletedGUI() {
  OnMission();
}

void GameManager::TutorialFailed() {
  // Resets the control settings as one change of the save before the game scene is loaded again
  // for another try.
  engine::PreferenceStore::Batch controls;
  GameData::SetDefaultControls(1);
  GameData::SetDefaultLayout(0);
  GameData::SetDefaultControlType(0);
  OnRestart();
}

// ---------------------------------------------------------------------------------------------
// Pause.

void GameManager::PauseGame() {
  GoogleAdMobController::instance->RequestBannerAd(kBannerBottom);
  MinimapGUI->setActive(false);
  if (CurrentLevelIndex == MissionData::kTutorialMission) {
    TutorialHandler2::Agent->InstructionHeader->setActive(false);
    TutorialHandler2::Agent->DisableAllControlTips();
  }
  // At scale 0 game time stands still, so waits in game seconds, such as the one before the reward
  // offer, hold until the game resumes.
  engine::time().setTimeScale(0);
  engine::audio().setPaused(true);
  GameHUD->setActive(false);
  PauseGUI->setActive(true);
  CommonUsageGUI->setActive(true);
  BG->setActive(true);
}

// Reverses `PauseGame`, except that the control tips switched off there are not switched back on
// here.
void GameManager::ResumeGame() {
  GoogleAdMobController::instance->DestroyBannerAd();
  BG->setActive(false);
  MinimapGUI->setActive(true);
  if (CurrentLevelIndex == MissionData::kTutorialMission)
    TutorialHandler2::Agent->InstructionHeader->setActive(true);
  engine::time().setTimeScale(1);
  engine::audio().setPaused(false);
  GameHUD->setActive(true);
  PauseGUI->setActive(false);
  CommonUsageGUI->setActive(false);
}

// ---------------------------------------------------------------------------------------------
// Leaving the mission.

void GameManager::OnHome() {
  resumeClockAndSound();
  // Stores the same value as finishing the tutorial, so leaving for home counts as having done it,
  // whichever mission is flown.
  Preferences::SetTutorialLevel(1);
  startSequence(LoadAsyncScene("Menu"));
}

void GameManager::OnRestart() {
  resumeClockAndSound();
  startSequence(LoadAsyncScene("Game"));
}

void GameManager::NextMission() {
  // Must be set before the restart, because the reloaded scene reads it in `onStart`. There is no
  // upper check here; the completion panel hides the button on the last mission instead.
  GameData::CurrentMission = CurrentLevelIndex + 1;
  engine::log().info(fmt::format("GameData = {}", GameData::CurrentMission));
  OnRestart();
}

void GameManager::OnMission() {
  // Set before the load begins, so it is in place when the menu scene starts.
  Preferences::SetMissionsScreen(true);
  resumeClockAndSound();
  startSequence(LoadAsyncScene("Menu"));
}

void GameManager::onSkipLevel() {
  engine::PreferenceStore::Batch skip;
  Preferences::SetLevelCompleteCounter(SaturatingAdd(Preferences::LevelCompleteCounter(), 1));
  GameData::SetMissionUnlocked(CurrentLevelIndex + 1);
  // Disabling the button keeps a second press during the load from counting the skip twice.
  if (auto* button = SkipLevel_Button->getComponent<engine::Button>())
    button->setInteractable(false);
  else
    throw engine::ContentError(describe() + ": SkipLevel_Button carries no Button");
  Preferences::SetMissionsScreen(true);
  resumeClockAndSound();
  startSequence(LoadAsyncScene("Menu"));
}

// Not a coroutine itself: it returns the sequence made by `SceneChange` for `startSequence` to
// run. Despite its name, `sceneIndex` holds a scene name such as "Menu".
engine::Sequence GameManager::LoadAsyncScene(std::string sceneIndex) {
  return SceneChange::LoadAsyncScene(std::move(sceneIndex), LoadingGUI, SceneChange::kGameManager);
}

// ---------------------------------------------------------------------------------------------
// Ads and sharing.

void GameManager::ShowInterstitalAd(InterstitialPurpose val) {
  // Game time is set running before the ad is requested, even if the game was paused.
  engine::time().setTimeScale(1);
  GoogleAdMobController::instance->ShowInterstitial(val);
}

void GameManager::ShowRewardedAd(RewardedPurpose index) {
  GoogleAdMobController::instance->ShowRewardedAd(index);
}

void GameManager::shareText() {
  NativeTextShare::instance->ShareText();
}

void GameManager::DestroyBannerAd() {}

}  // namespace game
