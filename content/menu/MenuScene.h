#pragma once

#include <memory>
#include <string>
#include <vector>

#include "content/AircraftData.h"
#include "content/GameLinks.h"
#include "content/SettingsScreen.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Engine;
class SceneObject;
class Text;
}  // namespace engine

namespace game {
class CrossPromotionManager;
class CustomAds;
class DisplayCash;
class DisplayMissionSummary;
class EarnController;
class FullScreenAds;
class GarageGUI;
class IconAd;
class LevelsGUI;
class MainMenuGUI;
class RateManager;
class WelcomeBonusPopup;
}  // namespace game

namespace content {

/// What the menu scene is made from.
struct MenuContent {
  /// One entry per aircraft, in aircraft-index order: the garage's names and prices, and how
  /// the showroom draws it.
  struct Aircraft {
    std::string name;
    int price = 0;
    AircraftLook look{};
  };
  std::vector<Aircraft> aircraft;
  /// Store pages, the maker's pages and the icon ad's addresses.
  GameLinks links;
  /// Shows the developer controls (unlock the next mission, unlock everything).
  bool developer = false;
};

/// The menu scene "Menu": the main menu over a showroom of the aircraft, the mission selection
/// with its summary, the garage, the settings and earn screens, the rate prompt, the welcome
/// bonus, the house ads and cross promotion, the cash display and the loading panel; the ad
/// manager and its reactions and analytics. Every control is bound to its operation: touch to
/// start, the daily reward (a rewarded video with purpose 3), free cash (purpose 1), the
/// mission bonus (purpose 4), the aircraft trial (purpose 6), choosing an aircraft (the
/// interstitial with purpose 5), closing the settings (the interstitial with purpose 6).
///
/// The handles are what a player sees and touches; they are those of the scene built last.
struct MenuScene {
  static constexpr const char* kSceneName = "Menu";
  /// Missions on each page of the selection.
  static constexpr int kMissionsPerPage = 4;

  // The main menu.
  engine::Ref<game::MainMenuGUI> menu{nullptr, "MenuScene.menu"};
  engine::Ref<engine::SceneObject> mainMenu{nullptr, "MenuScene.mainMenu"};
  engine::Ref<engine::Button> touchToStart{nullptr, "MenuScene.touchToStart"};
  engine::Ref<engine::Button> dailyReward{nullptr, "MenuScene.dailyReward"};
  engine::Ref<engine::Button> freeCash{nullptr, "MenuScene.freeCash"};
  engine::Ref<engine::Button> openSettings{nullptr, "MenuScene.openSettings"};
  engine::Ref<engine::Button> openEarn{nullptr, "MenuScene.openEarn"};
  engine::Ref<engine::Button> openRate{nullptr, "MenuScene.openRate"};
  engine::Ref<engine::Button> openHouseAds{nullptr, "MenuScene.openHouseAds"};
  engine::Ref<engine::Button> exit{nullptr, "MenuScene.exit"};
  /// The three promotion controls: cross promotion, menu icon ad, entrance ad.
  std::vector<engine::Ref<engine::Button>> promotions;
  /// Shown only with the developer flag.
  engine::Ref<engine::SceneObject> developerControls{nullptr, "MenuScene.developerControls"};
  engine::Ref<engine::Button> unlockNextMission{nullptr, "MenuScene.unlockNextMission"};
  engine::Ref<engine::Button> unlockEverything{nullptr, "MenuScene.unlockEverything"};

  engine::Ref<game::WelcomeBonusPopup> welcome{nullptr, "MenuScene.welcome"};
  engine::Ref<engine::SceneObject> welcomePopup{nullptr, "MenuScene.welcomePopup"};
  engine::Ref<engine::Button> claimWelcome{nullptr, "MenuScene.claimWelcome"};

  engine::Ref<game::DisplayCash> cash{nullptr, "MenuScene.cash"};
  engine::Ref<engine::Text> cashLabel{nullptr, "MenuScene.cashLabel"};

  // The mission selection and the summary of the mission picked.
  engine::Ref<game::LevelsGUI> levels{nullptr, "MenuScene.levels"};
  engine::Ref<engine::SceneObject> levelsPanel{nullptr, "MenuScene.levelsPanel"};
  engine::Ref<engine::Button> nextPage{nullptr, "MenuScene.nextPage"};
  engine::Ref<engine::Button> previousPage{nullptr, "MenuScene.previousPage"};
  engine::Ref<engine::Button> levelsBack{nullptr, "MenuScene.levelsBack"};
  /// One per mission, 0 to 15.
  std::vector<engine::Ref<engine::Button>> missionButtons;
  engine::Ref<game::DisplayMissionSummary> summary{nullptr, "MenuScene.summary"};
  engine::Ref<engine::SceneObject> summaryPanel{nullptr, "MenuScene.summaryPanel"};
  /// On to the garage, plainly or after the video that adds the mission bonus.
  engine::Ref<engine::Button> summaryPlay{nullptr, "MenuScene.summaryPlay"};
  engine::Ref<engine::Button> summaryBonus{nullptr, "MenuScene.summaryBonus"};
  engine::Ref<engine::Button> summaryClose{nullptr, "MenuScene.summaryClose"};

  // The garage.
  engine::Ref<game::GarageGUI> garage{nullptr, "MenuScene.garage"};
  engine::Ref<engine::SceneObject> garagePanel{nullptr, "MenuScene.garagePanel"};
  engine::Ref<engine::Button> nextAircraft{nullptr, "MenuScene.nextAircraft"};
  engine::Ref<engine::Button> previousAircraft{nullptr, "MenuScene.previousAircraft"};
  engine::Ref<engine::Button> buy{nullptr, "MenuScene.buy"};
  engine::Ref<engine::Button> choose{nullptr, "MenuScene.choose"};
  engine::Ref<engine::Button> tryAircraft{nullptr, "MenuScene.tryAircraft"};
  engine::Ref<engine::Button> garageBack{nullptr, "MenuScene.garageBack"};

  SettingsScreen settings;

  // The earn screen: per network, the paying button and the link-only one, in the order
  // Facebook, Twitter, YouTube, LinkedIn, Instagram.
  engine::Ref<game::EarnController> earn{nullptr, "MenuScene.earn"};
  engine::Ref<engine::SceneObject> earnPanel{nullptr, "MenuScene.earnPanel"};
  std::vector<engine::Ref<engine::Button>> earnActive;
  std::vector<engine::Ref<engine::Button>> earnInactive;
  engine::Ref<engine::Button> earnBack{nullptr, "MenuScene.earnBack"};

  // The rate prompt.
  engine::Ref<game::RateManager> rate{nullptr, "MenuScene.rate"};
  engine::Ref<engine::SceneObject> ratePopup{nullptr, "MenuScene.ratePopup"};
  engine::Ref<engine::SceneObject> rateThanks{nullptr, "MenuScene.rateThanks"};
  /// Star n (1 to 5) is `stars[n - 1]`.
  std::vector<engine::Ref<engine::Button>> stars;
  engine::Ref<engine::Button> rateSubmit{nullptr, "MenuScene.rateSubmit"};
  engine::Ref<engine::Button> rateLater{nullptr, "MenuScene.rateLater"};

  // House ads and cross promotion.
  engine::Ref<game::CustomAds> houseAds{nullptr, "MenuScene.houseAds"};
  engine::Ref<engine::SceneObject> houseAdsPanel{nullptr, "MenuScene.houseAdsPanel"};
  /// The house-ad panel's full-screen picture, one of two games' each time it opens.
  engine::Ref<game::FullScreenAds> fullScreenAds{nullptr, "MenuScene.fullScreenAds"};
  /// The three slots of the house-ad page.
  std::vector<engine::Ref<engine::Button>> houseAdSlots;
  engine::Ref<engine::Button> houseAdsClose{nullptr, "MenuScene.houseAdsClose"};
  engine::Ref<game::IconAd> iconAd{nullptr, "MenuScene.iconAd"};
  engine::Ref<engine::Button> iconAdButton{nullptr, "MenuScene.iconAdButton"};
  engine::Ref<game::CrossPromotionManager> crossPromotion{nullptr, "MenuScene.crossPromotion"};
  engine::Ref<engine::Button> promotionCard{nullptr, "MenuScene.promotionCard"};
  engine::Ref<engine::Button> whatsNew{nullptr, "MenuScene.whatsNew"};
  engine::Ref<engine::SceneObject> entrancePanel{nullptr, "MenuScene.entrancePanel"};
  engine::Ref<engine::Button> entranceOpen{nullptr, "MenuScene.entranceOpen"};
  engine::Ref<engine::Button> entranceClose{nullptr, "MenuScene.entranceClose"};

  engine::Ref<engine::SceneObject> loading{nullptr, "MenuScene.loading"};
  /// How many times the scene has been built.
  int builds = 0;

  /// Registers "Menu" with `engine`, built from `content`. The returned state is refreshed by
  /// every build.
  static std::shared_ptr<MenuScene> registerWith(engine::Engine& engine, MenuContent content);
};

}  // namespace content
