#include "content/menu/MenuScene.h"

#include <fmt/format.h>

#include <array>
#include <utility>

#include "content/SceneServices.h"
#include "content/Widgets.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/RenderShape.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Texture.h"
#include "engine/ui/UiCanvas.h"
#include "game/frontend/DisplayCash.h"
#include "game/frontend/EarnController.h"
#include "game/frontend/GarageGUI.h"
#include "game/frontend/LevelsGUI.h"
#include "game/frontend/MainMenuGUI.h"
#include "game/frontend/WelcomeBonusPopup.h"
#include "game/missions/DisplayMissionSummary.h"
#include "game/missions/MissionData.h"
#include "game/services/CrossPromotionManager.h"
#include "game/services/CustomAds.h"
#include "game/services/CustomEventManager.h"
#include "game/services/FirebaseInit.h"
#include "game/services/IconAd.h"
#include "game/services/RateManager.h"
#include "game/ui/DelayInteractable.h"
#include "game/ui/SafeArea.h"
#include "game/ui/ShowFps.h"
#include "game/ui/TextAlignIcon.h"

namespace content {
namespace {

using engine::Button;
using engine::SceneObject;
using engine::Vector2;

constexpr int kMissionCount = game::MissionData::kMissionCount;
constexpr int kPageCount = kMissionCount / MenuScene::kMissionsPerPage;
constexpr int kStars = 5;
// The rewarded videos the menu asks for, by what they pay.
constexpr int kFreeCashPurpose = 1;
constexpr int kDailyRewardPurpose = 3;
constexpr int kMissionBonusPurpose = 4;
constexpr int kTrialPurpose = 6;

// A control that shows `open` and hides `close`.
void opens(Button& control, SceneObject& open, SceneObject& close) {
  control.onClick.addListener(open, [&close](SceneObject& o) {
    o.setActive(true);
    close.setActive(false);
  });
}

// A control that hides `panel`.
void closes(Button& control, SceneObject& panel) {
  control.onClick.addListener(panel, [](SceneObject& o) { o.setActive(false); });
}

// The showroom: one display model per aircraft (a fuselage and a wing in the aircraft's
// colours), all switched off; the menu and the garage each show one. The camera rig stands
// behind the one on show.
struct Showroom {
  SceneObject* rig = nullptr;
  std::vector<SceneObject*> models;
};

Showroom buildShowroom(engine::Engine& e, const MenuContent& content) {
  Showroom out;
  SceneObject& showroom = e.createObject("Showroom");
  out.rig = &showroom.createChild("CameraRig");
  out.rig->createChild("Camera");
  for (size_t i = 0; i < content.aircraft.size(); ++i) {
    SceneObject& model = showroom.createChild(fmt::format("Aircraft{:02}", i));
    auto hue = static_cast<float>(i) / static_cast<float>(content.aircraft.size());
    engine::Color colour{0.3f + 0.7f * hue, 0.8f - 0.5f * hue, 0.9f - 0.3f * hue, 1};
    auto& body = model.createChild("Fuselage").addComponent<engine::RenderShape>();
    body.kind = engine::RenderShape::Kind::Box;
    body.size = {0.12f, 0.12f, 0.7f};
    body.color = colour;
    auto& wing = model.createChild("Wing").addComponent<engine::RenderShape>();
    wing.kind = engine::RenderShape::Kind::Box;
    wing.size = {0.9f, 0.02f, 0.15f};
    wing.color = colour;
    model.setActive(false);
    out.models.push_back(&model);
  }
  return out;
}

void buildServices(engine::Engine& e) {
  buildSceneServices(e);
  auto& opened = e.createObject("MenuOpened").addComponent<game::CustomEventManager>();
  opened.eventName = "menu_open";
}

void buildCash(SceneObject& canvas, MenuScene& s) {
  SceneObject& bar = widget(canvas, "CashBar", {0.85f, 0.95f}, {420, 90});
  bar.addComponent<engine::Image>(engine::Sprite{"CashBar"});
  bar.addComponent<engine::HorizontalLayoutGroup>();
  widget(bar, "Coin", Vector2::half(), {70, 70})
      .addComponent<engine::Image>(engine::Sprite{"Coin"});
  s.cashLabel = label(bar, "CashText", Vector2::half());
  auto& cash = bar.addComponent<game::DisplayCash>();
  cash.CashText = *s.cashLabel;
  // The row lays itself out again once its text is in.
  bar.addComponent<game::TextAlignIcon>().X2Text = bar;
  s.cash = cash;
}

void buildMainMenu(SceneObject& canvas, const MenuContent& content, const Showroom& showroom,
                   MenuScene& s) {
  SceneObject& main = panel(canvas, "MainMenu");
  main.setActive(true);
  s.mainMenu = main;
  widget(main, "Title", {0.5f, 0.85f}, {900, 160}).addComponent<engine::Text>("FERNHOLLOW FLIGHT");

  s.touchToStart = button(main, "TouchToStart", {0.5f, 0.3f}, "TOUCH TO START");

  Button& daily = button(main, "DailyReward", {0.1f, 0.6f}, "DAILY REWARD");
  auto& pulse = daily.object().addComponent<engine::Tween>();
  pulse.settings = {.property = engine::TweenProperty::LocalScale,
                    .to = {1.1f, 1.1f, 1},
                    .duration = 0.5f,
                    .loops = -1,
                    .loop = engine::TweenLoop::Yoyo,
                    .realTime = true};
  s.dailyReward = daily;
  s.freeCash = button(main, "FreeCash", {0.1f, 0.45f}, "+500");
  s.openSettings = button(main, "Settings", {0.95f, 0.8f}, "SETTINGS");
  s.openEarn = button(main, "Earn", {0.95f, 0.65f}, "EARN");
  s.openRate = button(main, "Rate", {0.95f, 0.5f}, "RATE US");
  s.openHouseAds = button(main, "HotGames", {0.95f, 0.35f}, "HOT GAMES");
  s.exit = button(main, "Exit", {0.05f, 0.95f}, "EXIT");

  s.promotions.clear();
  SceneObject& promotions = widget(main, "Promotions", {0.5f, 0.08f}, {900, 120});
  for (size_t i = 0; i < content.links.otherGames.size(); ++i) {
    const std::string& name = content.links.otherGames[i].name;
    s.promotions.emplace_back(nullptr, "MenuScene.promotions");
    s.promotions.back() = button(promotions, fmt::format("Promotion{}", i),
                                 {0.2f + 0.3f * static_cast<float>(i), 0.5f}, name);
  }

  SceneObject& developer = widget(main, "DeveloperControls", {0.5f, 0.6f}, {600, 120});
  s.developerControls = developer;
  s.unlockNextMission = button(developer, "UnlockNextMission", {0.25f, 0.5f}, "UNLOCK 1 LEVEL");
  s.unlockEverything = button(developer, "UnlockEverything", {0.75f, 0.5f}, "UNLOCK ALL");

  auto& menu = main.addComponent<game::MainMenuGUI>();
  for (SceneObject* model : showroom.models)
    menu.AirCrafts.add(model);
  menu.CameraObject = showroom.rig;
  menu.DailyRewardsButton = daily.object();
  menu.MainMenu = main;
  menu.DeveloperControls = developer;
  menu.DeveloperMode = content.developer;
  const auto& games = content.links.otherGames;
  if (games.size() > 0) menu.CrossPromotionLink = games[0].android;
  if (games.size() > 1) menu.MenuIconAdLink = games[1].android;
  if (games.size() > 2) menu.EntranceAdLink = games[2].android;
  s.menu = menu;

  daily.onClick.addListener(*s.cash,
                            [](game::DisplayCash& c) { c.ShowRewardedAd(kDailyRewardPurpose); });
  s.freeCash->onClick.addListener(*s.cash,
                                  [](game::DisplayCash& c) { c.ShowRewardedAd(kFreeCashPurpose); });
  s.touchToStart->onClick.addListener(menu, &game::MainMenuGUI::TouchToStartGame);
  s.exit->onClick.addListener(menu, &game::MainMenuGUI::OnExit);
  s.unlockNextMission->onClick.addListener(menu, &game::MainMenuGUI::unlock1lvl);
  s.unlockEverything->onClick.addListener(menu, &game::MainMenuGUI::Unlockalll);
  constexpr std::array promotionLinks{&game::MainMenuGUI::OpenCrossPromotionLink,
                                      &game::MainMenuGUI::OpenURLMenuIconAd,
                                      &game::MainMenuGUI::OpenURLEntranceAd};
  for (size_t i = 0; i < s.promotions.size() && i < promotionLinks.size(); ++i)
    s.promotions[i]->onClick.addListener(menu, promotionLinks[i]);
}

void buildLevels(SceneObject& canvas, MenuScene& s) {
  SceneObject& levelsPanel = panel(canvas, "Levels");
  s.levelsPanel = levelsPanel;
  auto& levels = levelsPanel.addComponent<game::LevelsGUI>();
  s.levels = levels;
  SceneObject& bg = panel(canvas, "LevelsBG");
  bg.addComponent<engine::Image>().setColor({0, 0, 0, 0.6f});
  levels.BG = bg;
  levels.PageHeaderText = label(levelsPanel, "PageHeader", {0.5f, 0.9f});

  s.missionButtons.clear();
  for (int page = 0; page < kPageCount; ++page) {
    SceneObject& pageObject = panel(levelsPanel, fmt::format("Page{}", page));
    levels.MissionPages.add(pageObject);
    levels.MissionPageIndicator.add(widget(levelsPanel, fmt::format("PageDot{}", page),
                                           {0.44f + 0.04f * static_cast<float>(page), 0.1f},
                                           {24, 24}, false));
    for (int slot = 0; slot < MenuScene::kMissionsPerPage; ++slot) {
      int mission = page * MenuScene::kMissionsPerPage + slot;
      Button& b = button(pageObject, fmt::format("Mission{:02}", mission + 1),
                         {0.2f + 0.2f * static_cast<float>(slot), 0.5f},
                         fmt::format("MISSION {:02}", mission + 1));
      levels.MissionButtons.add(b.object());
      levels.MissionLocks.add(widget(b.object(), "Lock", Vector2::half(), {120, 120}, false));
      levels.MissionPrice.add(label(b.object(), "Reward", {0.5f, 0.15f}));
      levels.MissionPhotos.push_back({fmt::format("Mission{:02}", mission + 1)});
      s.missionButtons.emplace_back(nullptr, "MenuScene.missionButtons");
      s.missionButtons.back() = b;
    }
  }
  s.nextPage = button(levelsPanel, "NextPage", {0.95f, 0.5f}, ">");
  s.previousPage = button(levelsPanel, "PreviousPage", {0.05f, 0.5f}, "<");
  s.levelsBack = button(levelsPanel, "Back", {0.05f, 0.95f}, "BACK");
  s.nextPage->onClick.addListener(levels, &game::LevelsGUI::NextMissionPage);
  s.previousPage->onClick.addListener(levels, &game::LevelsGUI::PreviousMissionPage);
  opens(*s.levelsBack, *s.mainMenu, levelsPanel);

  // The summary of the mission picked, over the pages.
  SceneObject& summaryPanel = panel(levelsPanel, "MissionSummary");
  summaryPanel.addComponent<engine::Image>().setColor({0, 0, 0, 0.8f});
  auto& summary = summaryPanel.addComponent<game::DisplayMissionSummary>();
  summary.MissionHeaderText = label(summaryPanel, "Header", {0.5f, 0.85f});
  summary.MissionInfoText = label(summaryPanel, "Info", {0.6f, 0.6f});
  summary.MissionRewardText = label(summaryPanel, "Reward", {0.6f, 0.4f});
  summary.MissionSprite =
      widget(summaryPanel, "Photo", {0.25f, 0.55f}, {480, 320}).addComponent<engine::Image>();
  summary.mLevelsGUI = levels;
  s.summary = summary;
  s.summaryPanel = summaryPanel;
  for (int mission = 0; mission < kMissionCount; ++mission) {
    // The summary is switched on first so that, at its first activation, it publishes itself
    // before the button fills it.
    s.missionButtons[static_cast<size_t>(mission)]->onClick.addListener(
        summaryPanel, [mission](SceneObject& p) {
          p.setActive(true);
          game::DisplayMissionSummary::Agent->UpdateMissionSummary(mission);
        });
  }
  s.summaryPlay = button(summaryPanel, "Play", {0.65f, 0.15f}, "PLAY");
  s.summaryBonus = button(summaryPanel, "Bonus", {0.35f, 0.15f}, "WATCH AD +20%");
  s.summaryClose = button(summaryPanel, "Close", {0.95f, 0.95f}, "X");
  closes(*s.summaryClose, summaryPanel);
  // Leaving the selection closes the summary too, so that it opens on its pages again.
  closes(*s.levelsBack, summaryPanel);
  s.summaryBonus->onClick.addListener(
      *s.cash, [](game::DisplayCash& c) { c.ShowRewardedAd(kMissionBonusPurpose); });
}

void buildGarage(SceneObject& canvas, const MenuContent& content, const Showroom& showroom,
                 MenuScene& s) {
  SceneObject& hangar = panel(canvas, "Hangar");
  s.garagePanel = hangar;
  auto& garage = hangar.addComponent<game::GarageGUI>();
  s.garage = garage;
  garage.CameraObject = showroom.rig;
  for (SceneObject* model : showroom.models)
    garage.mAircrafts.add(model);
  garage.mAircraftNames.clear();
  garage.mAircraftPrice.clear();
  for (const MenuContent::Aircraft& a : content.aircraft) {
    garage.mAircraftNames.push_back(a.name);
    garage.mAircraftPrice.push_back(a.price);
  }
  garage.AircraftNameText = label(hangar, "Name", {0.5f, 0.9f});
  garage.AircraftPriceText = label(hangar, "Price", {0.5f, 0.2f});
  const std::array<const char*, 3> bars{"MaxSpeed", "Handling", "EnginePower"};
  const std::array<engine::Ref<engine::Slider>*, 3> fields{
      &garage.MaxSpeedSlider, &garage.HandlingSlider, &garage.EnginePowerSlider};
  for (size_t i = 0; i < bars.size(); ++i) {
    SceneObject& bar =
        widget(hangar, bars[i], {0.15f, 0.7f - 0.08f * static_cast<float>(i)}, {300, 30});
    label(bar, "Label", {-0.6f, 0.5f}, bars[i]);
    *fields[i] = bar.addComponent<engine::Slider>();
    bar.getComponent<engine::Slider>()->setInteractable(false);
  }
  s.buy = button(hangar, "Buy", {0.5f, 0.1f}, "BUY");
  s.choose = button(hangar, "Choose", {0.5f, 0.1f}, "CHOOSE");
  garage.Button_Buy = s.buy->object();
  garage.Button_Choose = s.choose->object();

  // The try control: its first child an icon, its second the caption the garage writes.
  SceneObject& tryObject = widget(hangar, "WatchVideoToUnlock", {0.8f, 0.1f}, {420, 110});
  tryObject.addComponent<engine::Image>(engine::Sprite{"Button"});
  s.tryAircraft = tryObject.addComponent<Button>();
  auto& tryPulse = tryObject.addComponent<engine::Tween>();
  tryPulse.settings = {.property = engine::TweenProperty::LocalScale,
                       .to = {1.05f, 1.05f, 1},
                       .duration = 0.6f,
                       .loops = -1,
                       .loop = engine::TweenLoop::Yoyo,
                       .realTime = true};
  widget(tryObject, "VideoIcon", {0.1f, 0.5f}, {60, 60})
      .addComponent<engine::Image>(engine::Sprite{"Video"});
  label(tryObject, "Caption", {0.6f, 0.5f}, "TRY AIRCRAFT");
  garage.WatchVideoToUnlockButton = tryObject;
  SceneObject& owned = widget(hangar, "WatchAd100", {0.8f, 0.1f}, {300, 80});
  owned.addComponent<engine::Text>("READY TO FLY");
  garage.WatchAd100 = owned;

  s.nextAircraft = button(hangar, "NextAircraft", {0.95f, 0.5f}, ">");
  s.previousAircraft = button(hangar, "PreviousAircraft", {0.05f, 0.5f}, "<");
  s.garageBack = button(hangar, "Back", {0.05f, 0.95f}, "BACK");
  s.nextAircraft->onClick.addListener(garage, &game::GarageGUI::NextAircraft);
  s.previousAircraft->onClick.addListener(garage, &game::GarageGUI::PreviousAircraft);
  s.buy->onClick.addListener(garage, &game::GarageGUI::OnBuyAircraft);
  s.choose->onClick.addListener(garage, &game::GarageGUI::OnChooseAircraft);
  s.tryAircraft->onClick.addListener(*s.cash,
                                     [](game::DisplayCash& c) { c.ShowRewardedAd(kTrialPurpose); });
  // Back to the mission selection, its summary closed.
  s.garageBack->onClick.addListener(
      hangar, [&levels = *s.levelsPanel, &summary = *s.summaryPanel](SceneObject& h) {
        summary.setActive(false);
        levels.setActive(true);
        h.setActive(false);
      });
  // On from the summary: the garage opens and the selection closes; the bonus video does the
  // same once it has paid.
  opens(*s.summaryPlay, hangar, *s.levelsPanel);
  s.levels->HangarHUD = hangar;
}

void buildEarn(SceneObject& canvas, const GameLinks& links, MenuScene& s) {
  SceneObject& earnPanel = panel(canvas, "Earn");
  s.earnPanel = earnPanel;
  auto& earn = earnPanel.addComponent<game::EarnController>();
  for (auto [link, from] : {std::pair{&earn.FacebookLink, &links.facebook},
                            {&earn.TwitterLink, &links.twitter},
                            {&earn.YoutubeLink, &links.youtube},
                            {&earn.LinkedInLink, &links.linkedIn},
                            {&earn.InstagramLink, &links.instagram}}) {
    if (!from->empty()) *link = *from;
  }
  s.earn = earn;
  SceneObject& bg = panel(canvas, "EarnBG");
  bg.addComponent<engine::Image>().setColor({0, 0, 0, 0.6f});
  earn.BG = bg;

  using Pay = void (game::EarnController::*)();
  struct Network {
    const char* name;
    engine::Ref<SceneObject> game::EarnController::*active;
    engine::Ref<SceneObject> game::EarnController::*inactive;
    Pay pay;
    Pay visit;
  };
  using E = game::EarnController;
  const std::array<Network, 5> networks{{
      {"Facebook", &E::FacebookLikeButton_Active, &E::FacebookLikeButton_Inactive,
       &E::OnFacebookLink_Active, &E::OnFacebookLink_Inactive},
      {"Twitter", &E::TwitterFollowButton_Active, &E::TwitterFollowButton_Inactive,
       &E::OnTwitterLink_Active, &E::OnTwitterLink_Inactive},
      {"Youtube", &E::YoutubeSubscribeButton_Active, &E::YoutubeSubscribeButton_Inactive,
       &E::OnYoutubeLink_Active, &E::OnYoutubeLink_Inactive},
      {"LinkedIn", &E::LinkedInFollowButton_Active, &E::LinkedInFollowButton_Inactive,
       &E::OnLinkedInLink_Active, &E::OnLinkedInLink_Inactive},
      {"Instagram", &E::InstagramFollowButton_Active, &E::InstagramFollowButton_Inactive,
       &E::OnInstagramLink_Active, &E::OnInstagram_Inactive},
  }};
  s.earnActive.clear();
  s.earnInactive.clear();
  for (size_t i = 0; i < networks.size(); ++i) {
    const Network& n = networks[i];
    Vector2 at{0.5f, 0.75f - 0.12f * static_cast<float>(i)};
    Button& active = button(earnPanel, fmt::format("{}_Active", n.name), at, "+100");
    Button& inactive = button(earnPanel, fmt::format("{}_Inactive", n.name), at, "VISIT");
    inactive.object().setActive(false);
    earn.*n.active = active.object();
    earn.*n.inactive = inactive.object();
    active.onClick.addListener(earn, n.pay);
    inactive.onClick.addListener(earn, n.visit);
    s.earnActive.emplace_back(nullptr, "MenuScene.earnActive");
    s.earnActive.back() = active;
    s.earnInactive.emplace_back(nullptr, "MenuScene.earnInactive");
    s.earnInactive.back() = inactive;
  }
  s.earnBack = button(earnPanel, "Back", {0.05f, 0.95f}, "BACK");
  closes(*s.earnBack, earnPanel);
  s.openEarn->onClick.addListener(earnPanel, [](SceneObject& p) { p.setActive(true); });
}

void buildRate(SceneObject& canvas, const GameLinks& links, MenuScene& s) {
  SceneObject& popup = panel(canvas, "RatePopup");
  s.ratePopup = popup;
  auto& rate = popup.addComponent<game::RateManager>();
  rate.RatePopup = popup;
  if (!links.storeAndroid.empty()) rate.StorePageUrl = links.storeAndroid;
  s.rate = rate;
  s.stars.clear();
  for (int n = 1; n <= kStars; ++n) {
    Button& star = button(popup, fmt::format("Star{}", n),
                          {0.3f + 0.1f * static_cast<float>(n - 1), 0.55f}, "*");
    SceneObject& lit = widget(star.object(), "Lit", Vector2::half(), {90, 90}, false);
    lit.addComponent<engine::Image>(engine::Sprite{"StarLit"});
    rate.mRateStars.add(lit);
    star.onClick.addListener(rate, [n](game::RateManager& r) { r.OnRateStarTap(n); });
    s.stars.emplace_back(nullptr, "MenuScene.stars");
    s.stars.back() = star;
  }
  s.rateSubmit = button(popup, "RateButton", {0.6f, 0.3f}, "RATE");
  rate.RateButton = *s.rateSubmit;
  s.rateSubmit->onClick.addListener(rate, &game::RateManager::OnRateSubmit);
  s.rateLater = button(popup, "Later", {0.4f, 0.3f}, "LATER");
  closes(*s.rateLater, popup);
  SceneObject& thanks = panel(popup, "ReviewSubmitted");
  label(thanks, "Thanks", Vector2::half(), "THANK YOU FOR YOUR FEEDBACK!");
  rate.FakeSubmissionPopup = thanks;
  s.rateThanks = thanks;
  s.openRate->onClick.addListener(popup, [](SceneObject& p) { p.setActive(true); });
}

void buildHouseAds(SceneObject& canvas, const GameLinks& links, MenuScene& s) {
  SceneObject& houseAds = panel(canvas, "HouseAds");
  s.houseAdsPanel = houseAds;
  auto& ads = houseAds.addComponent<game::CustomAds>();
  s.houseAds = ads;
  SceneObject& page = panel(houseAds, "Page0");
  ads.Customads.add(page);
  std::array<std::string*, 3> android{&ads.URL_C1_And, &ads.URL_C2_And, &ads.URL_C3_And};
  std::array<std::string*, 3> ios{&ads.URL_C1_ios, &ads.URL_C2_ios, &ads.URL_C3_ios};
  s.houseAdSlots.clear();
  for (int slot = 0; slot < 3; ++slot) {
    auto i = static_cast<size_t>(slot);
    std::string name = i < links.otherGames.size() ? links.otherGames[i].name : "";
    if (i < links.otherGames.size()) {
      *android[i] = links.otherGames[i].android;
      *ios[i] = links.otherGames[i].ios;
    }
    Button& b = button(page, fmt::format("Slot{}", slot),
                       {0.25f + 0.25f * static_cast<float>(slot), 0.5f}, name);
    b.onClick.addListener(ads, [slot](game::CustomAds& c) { c._openUrl(slot); });
    s.houseAdSlots.emplace_back(nullptr, "MenuScene.houseAdSlots");
    s.houseAdSlots.back() = b;
  }

  // The icon ad, whose picture comes from the web when the panel opens.
  SceneObject& icon = widget(houseAds, "IconAd", {0.5f, 0.2f}, {200, 240});
  auto& picture =
      widget(icon, "Picture", {0.5f, 0.6f}, {160, 160}).addComponent<engine::RawImage>();
  auto& title = label(icon, "Title", {0.5f, 0.1f});
  s.iconAdButton = icon.addComponent<Button>();
  SceneObject& loader = houseAds.createChild("IconAdLoader");
  auto& iconAd = loader.addComponent<game::IconAd>();
  iconAd.IconAd_RawImage = picture;
  iconAd.IconAd_Title = title;
  iconAd._imageUrl = links.iconAdImage;
  iconAd._xmlURL = links.iconAdDocument;
  iconAd._iconTitleLink = links.iconAdTitle;
  iconAd._buttonLink = links.iconAdLink;
  s.iconAd = iconAd;
  s.iconAdButton->onClick.addListener(iconAd, &game::IconAd::OnIconAdClick);
  s.iconAdButton->onClick.addListener([] { game::FirebaseInit::Agent->IconAdClicked(); });

  // Once closed, the panel is gone for this visit of the menu, and so is its opener.
  s.houseAdsClose = button(houseAds, "Close", {0.95f, 0.95f}, "X");
  s.houseAdsClose->onClick.addListener(ads, &game::CustomAds::closeBtn);
  s.houseAdsClose->onClick.addListener(s.openHouseAds->object(),
                                       [](SceneObject& opener) { opener.setActive(false); });
  s.openHouseAds->onClick.addListener(houseAds, [](SceneObject& p) { p.setActive(true); });
  s.openHouseAds->onClick.addListener(iconAd, &game::IconAd::GenerateImage);
}

// A picture for each promoted game: its name is its sprite, and a small solid texture stands
// in for the downloaded entrance picture.
std::shared_ptr<const engine::Texture> entrancePicture(const std::string& name, size_t index) {
  auto texture = std::make_shared<engine::Texture>();
  texture->name = name;
  texture->width = 2;
  texture->height = 2;
  auto shade = static_cast<uint8_t>(64 + 48 * index);
  for (int p = 0; p < 4; ++p)
    texture->rgba.insert(texture->rgba.end(), {shade, 128, 200, 255});
  return texture;
}

void buildCrossPromotion(SceneObject& canvas, const GameLinks& links, MenuScene& s) {
  SceneObject& card = widget(*s.mainMenu, "CrossPromotion", {0.9f, 0.15f}, {260, 300});
  auto& promotion = card.addComponent<game::CrossPromotionManager>();
  s.crossPromotion = promotion;
  promotion.GameImage =
      widget(card, "Picture", {0.5f, 0.6f}, {200, 200}).addComponent<engine::Image>();
  promotion.GameNameText = label(card, "Name", {0.5f, 0.1f});
  s.promotionCard = card.addComponent<Button>();
  s.promotionCard->onClick.addListener(promotion, &game::CrossPromotionManager::openLink);
  // This game is on the lists too, as it is in every game of the maker; it is never shown.
  promotion.CP.push_back({.gameName_iOS = "Fernhollow Flight",
                          .gameName_Android = "Fernhollow Flight",
                          .gameImage_Android = {"Promo_FernhollowFlight"},
                          .game_iOS_Link = links.storeIos,
                          .game_Android_Link = links.storeAndroid,
                          .ShowThisAd = true,
                          .currentGame = true});
  promotion.EA.push_back({.gameName = "Fernhollow Flight",
                          .game_iOS_Link = links.storeIos,
                          .game_Android_Link = links.storeAndroid,
                          .ShowThisAd = true,
                          .currentGame = true});
  for (size_t i = 0; i < links.otherGames.size(); ++i) {
    const GameLinks::OtherGame& g = links.otherGames[i];
    engine::Sprite picture{"Promo_" + g.name};
    promotion.CP.push_back({.gameName_iOS = g.name,
                            .gameName_Android = g.name,
                            .gameImage_iOS = picture,
                            .gameImage_Android = picture,
                            .game_iOS_Link = g.ios,
                            .game_Android_Link = g.android,
                            .ShowThisAd = true});
    promotion.EA.push_back({.gameName = g.name,
                            .gameImage = entrancePicture(g.name, i),
                            .game_iOS_Link = g.ios,
                            .game_Android_Link = g.android,
                            .ShowThisAd = true});
  }
  s.promotionCard->onClick.addListener(promotion,
                                       &game::CrossPromotionManager::RefreshCrossPromotionAd);

  // The entrance promotion: "what's new" draws a game and shows its picture full screen.
  SceneObject& entrance = panel(canvas, "EntranceAd");
  s.entrancePanel = entrance;
  promotion.EAGameImage =
      widget(entrance, "Picture", Vector2::half(), {1200, 700}).addComponent<engine::RawImage>();
  s.entranceOpen = button(entrance, "Open", {0.5f, 0.12f}, "GET IT");
  s.entranceOpen->onClick.addListener(promotion, &game::CrossPromotionManager::openEntranceAdUrl);
  s.entranceClose = button(entrance, "Close", {0.95f, 0.95f}, "X");
  closes(*s.entranceClose, entrance);
  s.whatsNew = button(*s.mainMenu, "WhatsNew", {0.95f, 0.2f}, "WHAT'S NEW");
  s.whatsNew->onClick.addListener(promotion, &game::CrossPromotionManager::whatsNewButton);
  s.whatsNew->onClick.addListener(entrance, [](SceneObject& p) { p.setActive(true); });
}

void buildWelcome(SceneObject& canvas, SceneObject& screens, MenuScene& s) {
  SceneObject& popup = panel(screens, "WelcomeBonus");
  popup.addComponent<engine::Image>().setColor({0, 0, 0, 0.8f});
  label(popup, "Text", {0.5f, 0.6f}, "WELCOME, PILOT! HERE IS 500 TO START YOUR HANGAR.");
  s.claimWelcome = button(popup, "Claim", {0.5f, 0.3f}, "CLAIM");
  // Not pressable for its first 2 s on screen, so that a tap meant for the menu misses it.
  s.claimWelcome->object().addComponent<game::DelayInteractable>();
  auto& welcome = canvas.addComponent<game::WelcomeBonusPopup>();
  welcome.Popup = popup;
  s.claimWelcome->onClick.addListener(welcome, &game::WelcomeBonusPopup::OnClaimWelcomeBonus);
  s.welcome = welcome;
  s.welcomePopup = popup;
}

void build(engine::Engine& e, const MenuContent& content, MenuScene& s) {
  buildServices(e);
  Showroom showroom = buildShowroom(e, content);

  SceneObject& canvas = e.createObject("Canvas");
  canvas.addComponent<engine::UiCanvas>();
  canvas.addComponent<game::SafeArea>();
  canvas.addComponent<game::ShowFps>();
  // The canvas is put together switched off, so that every panel's first start sees the whole
  // scene in place.
  canvas.setActive(false);
  // Every screen sits under one root, and the loading panel after it, over everything.
  SceneObject& screens = panel(canvas, "Screens");
  screens.setActive(true);
  SceneObject& loading = panel(canvas, "LoadingGUI");
  loading.addComponent<engine::Image>(engine::Sprite{"Loading"});
  s.loading = loading;

  buildCash(screens, s);
  buildMainMenu(screens, content, showroom, s);
  buildLevels(screens, s);
  buildGarage(screens, content, showroom, s);
  s.menu->Levels = *s.levelsPanel;
  s.menu->MissionPanel = *s.levelsPanel;
  s.menu->LoadingGUI = loading;
  s.garage->LoadingGUI = loading;

  SceneObject& settingsBG = panel(screens, "SettingsBG");
  settingsBG.addComponent<engine::Image>().setColor({0, 0, 0, 0.6f});
  s.settings = SettingsScreen::build(screens, {.back = SettingsScreen::Back::AfterInterstitial,
                                               .background = &settingsBG,
                                               .playMissionPanel = s.levelsPanel.get(),
                                               .loadingPanel = &loading,
                                               .cash = s.cash.get(),
                                               .links = &content.links});
  s.openSettings->onClick.addListener(*s.settings.panel, [](SceneObject& p) { p.setActive(true); });

  buildEarn(screens, content.links, s);
  buildRate(screens, content.links, s);
  buildHouseAds(screens, content.links, s);
  buildCrossPromotion(screens, content.links, s);
  buildWelcome(canvas, screens, s);
  canvas.setActive(true);
}

}  // namespace

std::shared_ptr<MenuScene> MenuScene::registerWith(engine::Engine& engine, MenuContent content) {
  auto state = std::make_shared<MenuScene>();
  engine.registerScene(kSceneName, [state, content = std::move(content)](engine::Engine& e) {
    ++state->builds;
    build(e, content, *state);
  });
  return state;
}

}  // namespace content
