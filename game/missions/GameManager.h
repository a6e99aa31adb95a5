#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "engine/ui/Sprite.h"
#include "game/services/AdPurpose.h"

namespace engine {
class AudioSource;
class Image;
class SceneObject;
class Text;
}  // namespace engine

namespace game {

/// The mission flow of the game scene. It hears the two reports a flight can make, completion
/// and failure, and turns the first of them into the flight's one result: 2 s of game time
/// later the completion panel (reward, unlock, double-reward offer) or the failure panel (with
/// the skip offer after repeated failures). It also pauses and resumes the game, leaves the
/// scene (home, mission list, retry, next mission, skip) and asks for the banners and
/// full-screen ads that go with these moments. The tutorial flight (mission 16) has its own
/// short outcomes. Every reference is set by the scene.
class GameManager : public engine::Component {
 public:
  /// The manager created last; empty once it is destroyed.
  static inline engine::Ref<GameManager> Agent{nullptr, "GameManager.Agent"};

  engine::Ref<engine::SceneObject> GameHUD{this, "GameHUD"};
  /// One picture per mission index, for the result panels.
  std::vector<engine::Sprite> mLevels;
  engine::Ref<engine::SceneObject> TutorialMissionCompleted{this, "TutorialMissionCompleted"};
  engine::Ref<engine::SceneObject> TutorialMissionFailed{this, "TutorialMissionFailed"};
  /// The completion panel; its third child (index 2) is the double-reward offer.
  engine::Ref<engine::SceneObject> MissionCompletedGUI{this, "MissionCompletedGUI"};
  engine::Ref<engine::SceneObject> MissionFailedGUI{this, "MissionFailedGUI"};
  engine::Ref<engine::SceneObject> PauseGUI{this, "PauseGUI"};
  /// Shown with the pause panel and with each result panel.
  engine::Ref<engine::SceneObject> CommonUsageGUI{this, "CommonUsageGUI"};
  engine::Ref<engine::SceneObject> MinimapGUI{this, "MinimapGUI"};
  engine::Ref<engine::AudioSource> Audio_MissionCompleted{this, "Audio_MissionCompleted"};
  /// Set by the scene; nothing plays it.
  engine::Ref<engine::AudioSource> Audio_MissionFailed{this, "Audio_MissionFailed"};
  /// The loading panel shown while the scene changes.
  engine::Ref<engine::SceneObject> LoadingGUI{this, "LoadingGUI"};
  /// Set by the scene; nothing here opens it.
  engine::Ref<engine::SceneObject> Ratepopup{this, "Ratepopup"};
  engine::Ref<engine::Image> mLevelsPhoto_MissionCompleted{this, "mLevelsPhoto_MissionCompleted"};
  engine::Ref<engine::Image> mLevelsPhoto_MissionFailed{this, "mLevelsPhoto_MissionFailed"};
  engine::Ref<engine::Text> mMissionHeader_MissionCompleted{this,
                                                            "mMissionHeader_MissionCompleted"};
  engine::Ref<engine::Text> mMissionHeader_MissionFailed{this, "mMissionHeader_MissionFailed"};
  engine::Ref<engine::Text> mMissionCount_MissionCompleted{this, "mMissionCount_MissionCompleted"};
  engine::Ref<engine::Text> mMissionCount_MissionFailed{this, "mMissionCount_MissionFailed"};
  engine::Ref<engine::Text> mRewardText_MissionCompleted{this, "mRewardText_MissionCompleted"};
  engine::Ref<engine::Text> mTimerText_MissionCompleted{this, "mTimerText_MissionCompleted"};
  engine::Ref<engine::Text> mRewardBonusText_MissionCompleted{this,
                                                              "mRewardBonusText_MissionCompleted"};
  /// The single and the doubled reward on the double-reward offer.
  engine::Ref<engine::Text> X2PopupRewardText{this, "X2PopupRewardText"};
  engine::Ref<engine::Text> X2PopupDoubleRewardText{this, "X2PopupDoubleRewardText"};
  engine::Ref<engine::Text> mRewardText_MissionFailed{this, "mRewardText_MissionFailed"};
  engine::Ref<engine::Text> mTimerText_MissionFailed{this, "mTimerText_MissionFailed"};
  engine::Ref<engine::Text> mRewardBonusText_MissionFailed{this, "mRewardBonusText_MissionFailed"};
  /// The background behind the pause and result panels.
  engine::Ref<engine::SceneObject> BG{this, "BG"};
  /// The skip-mission offer on the failure panel; the object carries a button.
  engine::Ref<engine::SceneObject> SkipLevel_Button{this, "SkipLevel_Button"};
  engine::Ref<engine::SceneObject> NextLevel_Button{this, "NextLevel_Button"};
  /// The mission this scene was started with. The flow reads it, not `GameData::CurrentMission`,
  /// so that choosing the next mission changes nothing in the scene that is being left.
  int CurrentLevelIndex = 0;
  /// Failed attempts at this mission so far, earlier runs included.
  int LevelFinishedCounter = 0;

  /// Publishes this manager in `Agent` and keeps the screen from sleeping.
  void onCreate() override;
  /// Takes the mission from `GameData::CurrentMission`, loads its failure count, turns the
  /// interstitial flag on from mission 2 on and sets the time scale to 1.
  void onStart() override;
  void onDestroy() override;

  /// The mission's goal was reached. Ignored once the flight has failed; otherwise plays the
  /// completion sound and shows the completion panel 2 s of game time later (3 s and the
  /// mission list in the tutorial). A repeated report plays the sound and schedules the panel
  /// again, but the panel is filled and paid once.
  virtual void MissionCompleted();
  /// The aircraft crashed or sank. Ignored once the flight has an outcome; otherwise counts
  /// one failure and shows the failure panel 2 s of game time later (3 s and a retry in the
  /// tutorial).
  virtual void MissionFailed();

  /// Fills, shows and pays the completion panel, unlocks the next mission and starts the
  /// double-reward offer; does nothing when the panel already shows.
  void ShowMissionCompletedGUI();
  /// Fills and shows the failure panel and decides the skip offer; does nothing when the panel
  /// already shows.
  void ShowMissionFailedGUI();
  /// The tutorial was flown to its end: opens the mission list.
  void ShowTutorialCompletedGUI();
  /// The tutorial flight crashed: back to the default controls, and the tutorial again.
  void TutorialFailed();
  /// The double-reward offer: with a network, shown 1 s of game time after it starts;
  /// without, never.
  engine::Sequence Show2xRewardsPanel();
  /// Pays the double reward, at most once per flight: the mission reward again, with the
  /// bonus when one was claimed, and writes the panel's bonus text so that reward plus bonus
  /// text is the total paid.
  void Add2x();

  /// Stops the game clock and the sound behind the pause panel.
  void PauseGame();
  /// Takes the pause panel away and runs the game on.
  void ResumeGame();

  /// Leaves for the main menu.
  void OnHome();
  /// Flies the same mission again.
  void OnRestart();
  /// Flies the mission after this one.
  void NextMission();
  /// Leaves for the menu's mission list.
  void OnMission();
  /// Unlocks the next mission without pay and leaves for the mission list.
  void onSkipLevel();

  /// Sets the time scale to 1, then asks the ad manager for an interstitial for purpose `val`;
  /// the scene's ad reaction performs the action whether an ad showed or not.
  void ShowInterstitalAd(InterstitialPurpose val);
  /// Asks the ad manager for a rewarded video for purpose `index`.
  void ShowRewardedAd(RewardedPurpose index);
  /// Passes the share button on to the share component.
  void shareText();
  /// Kept for the scenes that bind it; does nothing.
  void DestroyBannerAd();
  /// The scene change to `sceneIndex` (a scene name): banner removed, `LoadingGUI` on, 0.2 s of
  /// real time, then the scene loads.
  engine::Sequence LoadAsyncScene(std::string sceneIndex);

  /// The 20 % bonus on `reward`: `reward` × 0.2 in single precision, truncated toward zero
  /// (a fifth of every catalogue reward).
  static int Bonus(int reward);

 private:
  enum class Outcome { Flying, Completed, Failed };
  // The flight's first report decides it; see MissionCompleted and MissionFailed.
  Outcome outcome_ = Outcome::Flying;
  bool doubleRewardPaid_ = false;
};

}  // namespace game
