#include "game/frontend/SettingsController.h"

#include "engine/audio/AudioOutput.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Toggle.h"
#include "game/flight/GUIManager.h"
#include "game/frontend/SceneChange.h"
#include "game/missions/MissionData.h"
#include "game/progress/GameData.h"
#include "game/services/GoogleAdMobController.h"

namespace game {
namespace {

constexpr int kBottomBanner = 0;
constexpr int kButtonControls = 1;
constexpr int kJoystickControls = 2;
constexpr const char* kFlightScene = "Game";

// The list puts the best quality first, the engine numbers its levels from the lowest. Other
// stored values leave the level as it is.
void ApplyQuality(int choice) {
  if (choice >= 0 && choice <= 2) engine::device().setQualityLevel(2 - choice);
}

bool InFlightScene() {
  return engine::Engine::require().scene().name() == kFlightScene;
}

// The cockpit HUD reads its scheme, layout and unit when it is switched on; running that again
// makes a change show at once. The menu scene has no HUD.
void RefreshHud() {
  if (GUIManager* hud = GUIManager::Agent.get()) hud->OnEnable();
}

}  // namespace

void SettingsController::onCreate() {
  Agent = this;
  SetDefaultValues();
  GoogleAdMobController::instance->RequestBannerAd(kBottomBanner);
}

void SettingsController::onEnable() {
  if (InFlightScene()) BG->setActive(true);
}

void SettingsController::onDisable() {
  if (InFlightScene()) BG->setActive(false);
}

void SettingsController::ApplySavedSoundAndQuality() {
  engine::audio().setVolume(GameData::GetMasterVolume() == 1 ? 1.f : 0.f);
  ApplyQuality(GameData::GetDefaultQuality());
}

void SettingsController::SetDefaultValues() {
  ApplySavedSoundAndQuality();
  MusicToggle->setIsOnWithoutNotify(GameData::GetMasterVolume() == 1);
  VibrationToggle->setIsOnWithoutNotify(GameData::GetDefaultVibration() == "YES");
  UnitsDropDown->setValueWithoutNotify(GameData::GetDefaultUnits());
  ControlDropDown->setValueWithoutNotify(GameData::GetDefaultControls() == kButtonControls ? 0 : 1);
  LayoutDropDown->setValueWithoutNotify(GameData::GetDefaultLayout());
  QualityDropDown->setValueWithoutNotify(GameData::GetDefaultQuality());
  ControlTypeDropDown->setValueWithoutNotify(GameData::GetDefaultControlType());
}

void SettingsController::OnToggleMasterVolume() {
  const bool on = MusicToggle->isOn();
  engine::log().info(on ? "Set to 1" : "Set to 0");
  GameData::SetMasterVolume(on ? 1 : 0);
  engine::audio().setVolume(on ? 1.f : 0.f);
}

void SettingsController::OnToggleVibration() {
  // The store decides, not the toggle: the toggle has already flipped itself by the time a
  // press reaches here.
  const bool wasOn = GameData::GetDefaultVibration() == "YES";
  GameData::SetDefaultVibration(wasOn ? "NO" : "YES");
  VibrationToggle->setIsOnWithoutNotify(!wasOn);
}

void SettingsController::OnUnitsValuChanged() {
  GameData::SetDefaultUnits(UnitsDropDown->value());
  RefreshHud();
}

void SettingsController::OnControlValuChanged() {
  GameData::SetDefaultControls(ControlDropDown->value() == 0 ? kButtonControls : kJoystickControls);
  RefreshHud();
}

void SettingsController::OnLayoutValuChanged() {
  GameData::SetDefaultLayout(LayoutDropDown->value());
  RefreshHud();
}

void SettingsController::OnQualityValuChanged() {
  const int choice = QualityDropDown->value();
  GameData::SetDefaultQuality(choice);
  ApplyQuality(choice);
}

void SettingsController::OnControlTypeValuChanged() {
  GameData::SetDefaultControlType(ControlTypeDropDown->value());
}

void SettingsController::OnPlayTutorial() {
  engine::PreferenceStore::Batch controls;
  GameData::SetDefaultControls(kButtonControls);
  GameData::SetDefaultLayout(0);
  GameData::SetDefaultControlType(0);
  GameData::CurrentMission = MissionData::kTutorialMission;
  GameData::CurrentAircraft = 0;
  startSequence(LoadAsyncScene("Game"));
}

void SettingsController::OnResetGame() {
  engine::preferences().deleteAll();
  engine::Engine& e = engine::Engine::require();
  e.loadScene(e.scene().buildIndex());
  // A reset from the pause panel would otherwise start the reloaded flight frozen.
  engine::time().setTimeScale(1);
}

void SettingsController::RateGame() {
  engine::device().openUrl(RateGameLink);
}

void SettingsController::MoreGames() {
  engine::device().openUrl(MoreGamesLink);
}

void SettingsController::onBack() {
  SettingsGUI->setActive(false);
  BG->setActive(false);
}

void SettingsController::onLevelSelect() {
  PlayMissionGUI->setActive(true);
}

engine::Sequence SettingsController::LoadAsyncScene(std::string sceneIndex) {
  return SceneChange::LoadAsyncScene(std::move(sceneIndex), LoadingGUI,
                                     SceneChange::kSettingsController);
}

}  // namespace game
