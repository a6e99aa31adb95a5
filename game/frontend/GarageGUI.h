#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace engine {
class SceneObject;
class Slider;
class Text;
}  // namespace engine

namespace game {

/// The garage panel of the menu scene: the aircraft one at a time with name, price and three
/// rating bars; buying with cash, a one-visit trial of a locked aircraft for a rewarded video,
/// and flying the aircraft on display. An aircraft is usable when it is owned or when the trial
/// flag of `CurrentIndex` holds 1; every menu start clears the trials.
class GarageGUI : public engine::Component {
 public:
  /// The garage created last; empty once it is destroyed.
  static inline engine::Ref<GarageGUI> Agent{nullptr, "GarageGUI.Agent"};

  /// The aircraft on display. Browsing keeps it in 0 … aircraft count − 1; `UpdateUI` may set
  /// it past the end (then the first aircraft is shown).
  int CurrentIndex = 0;

  /// One display model per aircraft, in aircraft-index order (at most 11).
  engine::RefList<engine::SceneObject> mAircrafts{this, "mAircrafts"};
  /// The display name of each aircraft; content fills it.
  std::vector<std::string> mAircraftNames;
  /// The price of each aircraft in cash; content fills it.
  std::vector<int> mAircraftPrice;
  /// The garage camera rig, moved behind the aircraft on display.
  engine::Ref<engine::SceneObject> CameraObject{this, "CameraObject"};
  engine::Ref<engine::Text> AircraftPriceText{this, "AircraftPriceText"};
  engine::Ref<engine::Text> AircraftNameText{this, "AircraftNameText"};
  /// The three rating bars; their values are the fill levels in [0, 1].
  engine::Ref<engine::Slider> MaxSpeedSlider{this, "MaxSpeedSlider"};
  engine::Ref<engine::Slider> HandlingSlider{this, "HandlingSlider"};
  engine::Ref<engine::Slider> EnginePowerSlider{this, "EnginePowerSlider"};
  engine::Ref<engine::SceneObject> Button_Buy{this, "Button_Buy"};
  engine::Ref<engine::SceneObject> Button_Choose{this, "Button_Choose"};
  /// The try-aircraft control: carries a `Button` and its attention animation (a `Tween`); its
  /// second child carries the caption `Text`.
  engine::Ref<engine::SceneObject> WatchVideoToUnlockButton{this, "WatchVideoToUnlockButton"};
  /// Shown only while the aircraft on display is usable.
  engine::Ref<engine::SceneObject> WatchAd100{this, "WatchAd100"};
  /// The loading panel shown during the scene change.
  engine::Ref<engine::SceneObject> LoadingGUI{this, "LoadingGUI"};

  /// The camera rig's local y and z behind each aircraft (x is 0).
  std::array<float, 11> AircraftCameraDistanceY{0.2f, 0.2f, 0.1f, 0.1f, 0.2f, 0.2f,
                                                0.2f, 0.2f, 0.2f, 0.2f, 0.2f};
  std::array<float, 11> AircraftCameraDistanceZ{-1.1f, -1.9f, -0.9f, -0.9f, -1.4f, -1.9f,
                                                -1.0f, -1.0f, -1.0f, -1.3f, -1.5f};
  /// The rating bars' fill levels, by aircraft.
  std::array<float, 11> MaxSpeedValues{0.25f, 0.55f, 0.45f, 0.55f, 0.65f, 0.85f,
                                       0.5f,  1.0f,  0.85f, 0.45f, 0.5f};
  std::array<float, 11> HandlingValues{0.4f, 0.3f, 0.6f, 0.3f, 0.5f, 0.4f,
                                       0.1f, 0.8f, 0.8f, 0.6f, 0.65f};
  std::array<float, 11> EnginePowerValues{0.2f, 0.5f, 0.4f, 0.5f, 0.6f, 0.8f,
                                          0.6f, 0.9f, 0.8f, 0.4f, 0.4f};

  /// Publishes this garage in `Agent`.
  void onCreate() override;
  /// Redisplays the aircraft on display.
  void onEnable() override;
  /// The menu-start steps: owns aircraft 0, sends "flight_start" (flight_index 1), opens on the
  /// highest owned aircraft and clears every aircraft's trial flag.
  void onStart() override;

  /// Shows the next aircraft (after the last, the first). Ends the trial of the aircraft moved
  /// onto; moving back never does.
  void NextAircraft();
  /// Shows the previous aircraft (before the first, the last).
  void PreviousAircraft();
  /// Buys the aircraft on display when the balance is at least its price: pays, owns it,
  /// redisplays and sends "flight_start" with flight_index = index + 1. Otherwise nothing.
  void OnBuyAircraft();
  /// Asks the ad manager for an interstitial with purpose 5; its reaction calls `onPlay`.
  void OnChooseAircraft();
  /// Flies the aircraft on display: sets `GameData::CurrentAircraft`, then changes to "Game"
  /// (banner removed, 0.4 s of real time).
  void onPlay();
  /// After a paid trial video: redisplays the aircraft when its trial flag holds 1.
  void TryVehcile();
  /// Counts one watched video towards owning the aircraft on display and writes the count
  /// still to go into the try control's caption; at 0 the aircraft becomes owned.
  void WatchedVideo();
  /// Redisplays the aircraft on display.
  void ViewAircraft();
  /// Shows the aircraft last passed to `GameData::SetAircraftUnlocked`.
  void UpdateUI();
  /// Shows aircraft `index` (0 when out of range): model, camera, price, name, bars, and the
  /// usable or locked controls.
  void DisplayAircraft(int index);
  /// The garage's scene change to `sceneIndex` (a scene name).
  engine::Sequence LoadAsyncScene(std::string sceneIndex);

 private:
  bool IsUsable(int index) const;
  int AircraftCount() const;
};

}  // namespace game
