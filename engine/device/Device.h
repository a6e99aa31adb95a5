#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/device/ScreenOrientation.h"

namespace engine {

/// How the phone reaches the internet, if at all.
enum class NetworkReachability {
  NotReachable,
  ReachableViaCarrierDataNetwork,
  ReachableViaLocalAreaNetwork
};

/// The phone the game runs on, as far as the game talks to it. Headless and desktop hosts have
/// no motor, so a vibration is only counted.
class Device {
 public:
  /// Vibrates the device once, briefly.
  void vibrate() { ++vibrations_; }
  /// How many times `vibrate` was called since the engine started.
  int vibrations() const { return vibrations_; }

  /// How far the phone is tilted from where the player holds it level, each axis in [-1, 1]:
  /// x > 0 tilted to the right, y > 0 its top tipped away from the player. Hosts without a
  /// sensor report level until a stand-in (a stick, the arrow keys) tilts it; values outside
  /// are clamped and NaN reads 0.
  float tiltX() const { return tiltX_; }
  float tiltY() const { return tiltY_; }
  void setTilt(float x, float y) {
    tiltX_ = clampTilt(x);
    tiltY_ = clampTilt(y);
  }

  /// The name the app is built under, as the phone's home screen shows it.
  const std::string& productName() const { return productName_; }
  void setProductName(std::string name) { productName_ = std::move(name); }

  /// How the screen is held now. The game is played in landscape, so hosts without a screen
  /// report landscape left until they are told otherwise.
  ScreenOrientation screenOrientation() const { return screenOrientation_; }
  void setScreenOrientation(ScreenOrientation orientation) { screenOrientation_ = orientation; }

  /// The phone's network connection now. Hosts report a local network until told otherwise.
  NetworkReachability internetReachability() const { return reachability_; }
  void setInternetReachability(NetworkReachability reachability) { reachability_ = reachability; }

  /// The screen's sleep time-out: `kNeverSleep`, `kSystemSleepSetting` or seconds of no touch.
  static constexpr int kNeverSleep = -1;
  static constexpr int kSystemSleepSetting = -2;
  int sleepTimeout() const { return sleepTimeout_; }
  void setSleepTimeout(int timeout) { sleepTimeout_ = timeout; }

  /// The graphics quality level, 0 (lowest) to `qualityLevelCount() - 1`; out-of-range values
  /// are clamped.
  int qualityLevel() const { return qualityLevel_; }
  void setQualityLevel(int level) {
    qualityLevel_ = level < 0 ? 0 : (level >= kQualityLevels ? kQualityLevels - 1 : level);
  }
  static constexpr int qualityLevelCount() { return kQualityLevels; }

  /// Frames waited for the display's refresh: 0 (off), 1 or 2.
  int vSyncCount() const { return vSyncCount_; }
  void setVSyncCount(int count) { vSyncCount_ = count; }
  /// The frame rate the host aims for; -1 for the platform's default.
  int targetFrameRate() const { return targetFrameRate_; }
  void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  /// The refresh rate of the screen's current resolution, in Hz; hosts without a screen report
  /// 60 until told otherwise.
  int screenRefreshRate() const { return screenRefreshRate_; }
  void setScreenRefreshRate(int hz) { screenRefreshRate_ = hz; }

  /// Asks the system to open `url` in its browser or store app. The URL is handed over as one
  /// argument and never through a shell; headless hosts only record it.
  void openUrl(std::string url) { openedUrls_.push_back(std::move(url)); }
  const std::vector<std::string>& openedUrls() const { return openedUrls_; }

  /// Asks the application to quit at the end of the frame; hosts read `quitRequested`.
  void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

 private:
  static float clampTilt(float v) { return v >= -1 ? (v <= 1 ? v : 1) : (v < -1 ? -1 : 0); }

  static constexpr int kQualityLevels = 3;
  float tiltX_ = 0;
  float tiltY_ = 0;
  int vibrations_ = 0;
  int qualityLevel_ = kQualityLevels - 1;
  int vSyncCount_ = 1;
  int targetFrameRate_ = -1;
  int screenRefreshRate_ = 60;
  std::vector<std::string> openedUrls_;
  bool quitRequested_ = false;
  std::string productName_ = "Fernhollow Flight";
  ScreenOrientation screenOrientation_ = ScreenOrientation::LandscapeLeft;
  NetworkReachability reachability_ = NetworkReachability::ReachableViaLocalAreaNetwork;
  int sleepTimeout_ = kSystemSleepSetting;
};

/// The device of the running engine; throws `std::logic_error` when no engine runs.
Device& device();

}  // namespace engine
