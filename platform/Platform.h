#pragma once

#include "engine/core/CurrentInstance.h"
#include "platform/AdNetwork.h"
#include "platform/AdSettings.h"
#include "platform/AndroidBridge.h"
#include "platform/EngineAnalytics.h"
#include "platform/MobileAnalytics.h"
#include "platform/NativeShare.h"
#include "platform/PushNotifications.h"
#include "platform/RecordingAnalytics.h"
#include "platform/RecordingAndroidBridge.h"
#include "platform/RecordingNativeShare.h"
#include "platform/RecordingPushNotifications.h"
#include "platform/SimulatedAdNetwork.h"

namespace engine {
class Engine;
}

namespace platform {

struct PlatformSettings {
  AdSettings ads{};
  AdSimulation adSimulation{};
  bool analyticsCollectionEnabled = true;  // the mobile analytics switch before the game sets it
};

/// The platform services of one run, as they run here: the simulated ad network, the push,
/// analytics and share services that record what they are told. The host makes one after the
/// engine and destroys it before (tests make their own); while it lives it is the current one,
/// which game code reaches through `services()`. Made while another lives, it stands in for it
/// until it goes.
class Platform {
 public:
  explicit Platform(engine::Engine& engine, PlatformSettings settings = {});
  ~Platform();
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  /// The current platform, or null.
  static Platform* current();

  // What the game calls.
  AdNetwork& ads() { return ads_; }
  PushNotifications& push() { return push_; }
  MobileAnalytics& analytics() { return analytics_; }
  EngineAnalytics& engineAnalytics() { return analytics_; }
  AndroidBridge& android() { return android_; }
  NativeShare& iosShare() { return iosShare_; }
  /// The ad units, test switch, request keyword and push id in force.
  const AdSettings& adSettings() const { return adSettings_; }
  void setAdSettings(AdSettings settings) { adSettings_ = std::move(settings); }

  // The implementations behind them, for hosts and tests to set up and inspect.
  SimulatedAdNetwork& simulatedAds() { return ads_; }
  RecordingPushNotifications& recordedPush() { return push_; }
  /// Both analytics services' record.
  RecordingAnalytics& recordedAnalytics() { return analytics_; }
  RecordingAndroidBridge& recordedAndroid() { return android_; }
  RecordingNativeShare& recordedIosShare() { return iosShare_; }

 private:
  AdSettings adSettings_;
  SimulatedAdNetwork ads_;
  RecordingPushNotifications push_;
  RecordingAnalytics analytics_;
  RecordingAndroidBridge android_;
  RecordingNativeShare iosShare_;
  engine::CurrentInstance<Platform> current_{*this};  // last: current once the rest is made
};

/// The current platform's services; throws `std::logic_error` when no platform is running.
Platform& services();

}  // namespace platform
