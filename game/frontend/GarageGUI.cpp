/*
 * Shows one aircraft at a time and decides which controls go with it. CurrentIndex is the shared
 * state: browsing, buying, trials and videos work on it and redraw through DisplayAircraft, which
 * reads the content lists and the saved ownership and trial flags. A change must therefore be
 * stored before the redraw. Flying takes a detour: OnChooseAircraft asks for an ad, and onPlay
 * later stores the choice and starts the scene change.
 */
#include "game/frontend/GarageGUI.h"

#include <map>

#include "engine/core/ContentError.h"
#include "engine/core/SceneObject.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/frontend/SceneChange.h"
#include "game/progress/GameData.h"
#include "game/progress/Preferences.h"
#include "game/progress/SaturatingAdd.h"
#include "game/services/GoogleAdMobController.h"
#include "game/ui/NumberFormat.h"
#include "platform/Platform.h"

namespace game {
namespace {

void SendFlightStart(int flightIndex) {
  platform::services().engineAnalytics().customEvent("flight_start",
                                                     {{"flight_index", flightIndex}});
}

// Turns a missing component into a ContentError that names this component and the object's path,
// so callers can use the reference without a null test.
template <class T>
T& Need(const engine::Component& self, engine::SceneObject& object, const char* what) {
  if (T* found = object.getComponent<T>()) return *found;
  throw engine::ContentError(self.describe() + ": " + object.path() + " has no " + what);
}

// The try control's caption sits on its second child.
engine::Text& Caption(const engine::Component& self, engine::SceneObject& tryButton) {
  if (tryButton.childCount() < 2)
    throw engine::ContentError(self.describe() + ": " + tryButton.path() +
                               " has no second child to carry the caption");
  return Need<engine::Text>(self, tryButton.child(1), "Text (caption)");
}

}  // namespace

void GarageGUI::onCreate() {
  Agent = this;
}

void GarageGUI::onEnable() {
  DisplayAircraft(CurrentIndex);
}

void GarageGUI::onStart() {
  // The first aircraft and the cleared trials are one change of the save.
  engine::PreferenceStore::Batch start;
  // Comes before the search below, so that aircraft 0 at least is found as owned.
  GameData::SetAircraftUnlocked(0);
  SendFlightStart(1);
  const int count = AircraftCount();
  CurrentIndex = 0;
  // The last hit wins: with 0, 2 and 5 owned, the garage opens on 5.
  for (int i = 0; i < count; ++i)
    if (GameData::GetAircraftUnlocked(i) == 1) CurrentIndex = i;
  DisplayAircraft(CurrentIndex);
  // A trial is for one visit: a new menu scene starts with none.
  for (int i = 0; i < count; ++i)
    Preferences::TryVehSetBool(Preferences::TrialKey(i), false);
}

void GarageGUI::NextAircraft() {
  ++CurrentIndex;
  // Cleared before wrapping, so the trial ends on whatever index was moved onto, one past the
  // last included.
  Preferences::TryVehSetBool(Preferences::TrialKey(CurrentIndex), false);
  if (CurrentIndex >= AircraftCount()) CurrentIndex = 0;
  DisplayAircraft(CurrentIndex);
}

void GarageGUI::PreviousAircraft() {
  --CurrentIndex;
  if (CurrentIndex < 0) CurrentIndex = AircraftCount() - 1;
  DisplayAircraft(CurrentIndex);
}

void GarageGUI::OnBuyAircraft() {
  const int price = engine::checkedAt(mAircraftPrice, CurrentIndex, this, "mAircraftPrice");
  const int cash = GameData::GetTotalCash();
  // An exact balance is enough: 500 cash buys an aircraft priced 500 and leaves 0.
  if (cash < price) return;
  {
    // Paid and owned together, or neither.
    engine::PreferenceStore::Batch purchase;
    GameData::AddTotalCash(-price);
    GameData::SetAircraftUnlocked(CurrentIndex);
  }
  // Runs after the purchase batch has closed; it finds the aircraft owned and swaps Button_Buy for
  // Button_Choose.
  DisplayAircraft(CurrentIndex);
  SendFlightStart(CurrentIndex + 1);
}

void GarageGUI::OnChooseAircraft() {
  GoogleAdMobController::instance->ShowInterstitial(InterstitialPurpose::GaragePlay);
}

void GarageGUI::onPlay() {
  // Set before the scene change starts, so the choice is in place when "Game" loads.
  GameData::CurrentAircraft = CurrentIndex;
  startSequence(LoadAsyncScene("Game"));
}

void GarageGUI::TryVehcile() {
  // Sets no flag itself; IsUsable reads the same key during the redraw and so shows the usable
  // controls.
  if (Preferences::TryVehGetBool(Preferences::TrialKey(CurrentIndex)))
    DisplayAircraft(CurrentIndex);
}

void GarageGUI::WatchedVideo() {
  engine::PreferenceStore::Batch video;
  GameData::SetVehicle_PrizeRemainingVideos(
      CurrentIndex, SaturatingAdd(GameData::GetVehicle_PrizeRemainingVideos(CurrentIndex), -1));
  // Read back after the write, so the caption and the test below use the stored count. From 3 it
  // becomes 2 and the aircraft stays locked; from 1 it becomes 0 and the aircraft is unlocked.
  const int remaining = GameData::GetVehicle_PrizeRemainingVideos(CurrentIndex);
  Caption(*this, *WatchVideoToUnlockButton)
      .setText("WATCH <color=orange>" + std::to_string(remaining) +
               " VIDEOS </color>TO UNLOCK THIS AIRCRAFT");
  if (remaining == 0) {
    GameData::SetVehicle_PrizeRemainingVideos(CurrentIndex, 1);
    GameData::SetAircraftUnlocked(CurrentIndex);
    DisplayAircraft(CurrentIndex);
  }
}

void GarageGUI::ViewAircraft() {
  DisplayAircraft(CurrentIndex);
}

void GarageGUI::UpdateUI() {
  CurrentIndex = GameData::LastPlaneUnlock;
  DisplayAircraft(CurrentIndex);
}

void GarageGUI::DisplayAircraft(int index) {
  for (const auto& model : mAircrafts)
    model->setActive(false);
  // Only the local index falls back to 0: with 11 models and an index of 12 the first aircraft is
  // shown while CurrentIndex stays 12.
  if (index < 0 || index >= AircraftCount()) index = 0;
  mAircrafts[index].setActive(true);

  // The same index is looked up in every table below, so the name and price lists need an entry
  // for each model, as the fixed tables have for up to 11.
  CameraObject->transform().setLocalPosition(
      {0, engine::checkedAt(AircraftCameraDistanceY, index, this, "AircraftCameraDistanceY"),
       engine::checkedAt(AircraftCameraDistanceZ, index, this, "AircraftCameraDistanceZ")});
  AircraftPriceText->setText(
      FormatThousands(engine::checkedAt(mAircraftPrice, index, this, "mAircraftPrice")));
  AircraftNameText->setText(engine::checkedAt(mAircraftNames, index, this, "mAircraftNames"));
  MaxSpeedSlider->setValue(engine::checkedAt(MaxSpeedValues, index, this, "MaxSpeedValues"));
  HandlingSlider->setValue(engine::checkedAt(HandlingValues, index, this, "HandlingValues"));
  EnginePowerSlider->setValue(
      engine::checkedAt(EnginePowerValues, index, this, "EnginePowerValues"));

  engine::SceneObject& tryButton = *WatchVideoToUnlockButton;
  // Both outcomes set the same five controls, so nothing remains from the aircraft shown before.
  if (IsUsable(index)) {
    AircraftPriceText->object().setActive(false);
    Button_Buy->setActive(false);
    Button_Choose->setActive(true);
    tryButton.setActive(false);
    WatchAd100->setActive(true);
    return;
  }
  // WatchedVideo writes its count into this same caption, so the text is set anew.
  Caption(*this, tryButton).setText("TRY AIRCRAFT");
  tryButton.setActive(true);
  WatchAd100->setActive(false);
  Need<engine::Button>(*this, tryButton, "Button").setInteractable(true);
  Need<engine::Tween>(*this, tryButton, "Tween (attention animation)").play();
  AircraftPriceText->object().setActive(true);
  Button_Buy->setActive(true);
  Button_Choose->setActive(false);
}

engine::Sequence GarageGUI::LoadAsyncScene(std::string sceneIndex) {
  return SceneChange::LoadAsyncScene(std::move(sceneIndex), LoadingGUI, SceneChange::kGarageGUI);
}

bool GarageGUI::IsUsable(int index) const {
  // Ownership is the shown aircraft's, the trial that of `CurrentIndex`: every caller passes
  // `CurrentIndex`, so the two differ only when it lies out of range and the first aircraft is
  // shown in its place.
  return GameData::GetAircraftUnlocked(index) == 1 ||
         Preferences::TryVehGetBool(Preferences::TrialKey(CurrentIndex));
}

// Cast to int so that comparisons with CurrentIndex, which can reach -1 in PreviousAircraft, stay
// signed.
int GarageGUI::AircraftCount() const {
  return static_cast<int>(mAircrafts.size());
}

}  // namespace game
