/*
 * Builds the menu scene in code: the showroom models, the canvas, its screens and the listeners
 * between them. registerWith hands the engine a builder and returns the shared MenuScene, which
 * that builder fills with handles. build runs its steps in a fixed order, because later steps
 * dereference handles stored by earlier ones: the cash bar comes first, then the main menu, the
 * mission selection, the garage and the remaining panels. The showroom models are shared by the
 * menu and the garage and get their scale once the garage exists. The canvas stays inactive until
 * everything is wired and is switched on last.
 */
#include "content/menu/MenuScene.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "content/AircraftModel.h"
#include "content/SceneServices.h"
#include "content/Widgets.h"
#include "content/menu/LevelBar.h"
#include "content/menu/Turntable.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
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
#include "engine/ui/UiRect.h"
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
#include "game/services/FullScreenAds.h"
#include "game/services/IconAd.h"
#include "game/services/RateManager.h"
#include "game/services/bannerDestroyer.h"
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
// kMissionCount has to be a multiple of kMissionsPerPage. The division drops a remainder, yet
// buildLevels wires a listener for each of the kMissionCount missions and indexes missionButtons,
// which holds only kPageCount * kMissionsPerPage entries.
constexpr int kPageCount = kMissionCount / MenuScene::kMissionsPerPage;
constexpr int kStars = 5;

// A control that shows `open` and hides `close`.
void opens(Button& control, SceneObject& open, SceneObject& close) {
  // The listener is bound to `open` and holds `close` by reference, so `close` has to exist for as
  // long as the control can be clicked.
  control.onClick.addListener(open, [&close](SceneObject& o) {
    o.setActive(true);
    close.setActive(false);
  });
}

// A caption over a control: white, left-aligned with it.
void styledCaption(engine::Text& text) {
  text.setFontSize(style::kBodySize);
  text.setColor(style::kText);
  text.setAlignment(engine::UiAlignment::Left);
}

// A control that hides `panel`.
void closes(Button& control, SceneObject& panel) {
  control.onClick.addListener(panel, [](SceneObject& o) { o.setActive(false); });
}

// The showroom: one display model per aircraft, all switched off; the menu and the garage
// each show one, turning slowly on a floor. The camera rig stands behind the one on show at
// the distance the garage's table gives it, so each model is scaled to fill about the same
// part of the screen from there.
struct Showroom {
  // Points into the scene and owns nothing; the struct itself lives only while build runs, and the
  // components take handles of their own.
  SceneObject* rig = nullptr;
  // In the order of content.aircraft: fitShowroom pairs the two by index, and the garage's names
  // and prices follow the same order.
  std::vector<SceneObject*> models;
};

// The models come back at their natural size and with a floor of unit width; fitShowroom has to
// run afterwards to scale both.
Showroom buildShowroom(engine::Engine& e, const MenuContent& content) {
  Showroom out;
  SceneObject& showroom = e.createObject("Showroom");
  // The rig is the object that the menu and the garage receive as their CameraObject. The downward
  // tilt sits on the child camera, so placing the rig does not disturb it.
  out.rig = &showroom.createChild("CameraRig");
  SceneObject& eye = out.rig->createChild("Camera");
  // Looking a little down at the model from just above it.
  eye.transform().setLocalEulerAngles({9, 0, 0});
  auto& camera = eye.addComponent<engine::Camera>();
  camera.fieldOfView = 50;
  camera.nearClip = 0.1f;
  camera.farClip = 200;
  camera.background = {0.2f, 0.3f, 0.45f, 1};
  eye.addComponent<engine::AudioListener>();
  for (size_t i = 0; i < content.aircraft.size(); ++i) {
    SceneObject& model = showroom.createChild(fmt::format("Aircraft{:02}", i));
    // Floor and turntable are siblings, so turning the turntable leaves the floor still.
    // fitShowroom finds both by name, so a renamed child has to be renamed there as well.
    SceneObject& floor = model.createChild("Floor");
    auto& floorShape = floor.addComponent<engine::RenderShape>();
    floorShape.kind = engine::RenderShape::Kind::Cylinder;
    floorShape.size = {1, 0.04f, 0};
    floorShape.color = {0.32f, 0.36f, 0.42f, 1};
    SceneObject& turned = model.createChild("Turntable");
    turned.addComponent<Turntable>();
    AircraftModel::buildDisplay(turned.createChild("Model"), content.aircraft[i].look);
    model.setActive(false);
    out.models.push_back(&model);
  }
  return out;
}

// Scales each display model to fill about the same part of the screen from the distance the
// camera table puts the camera at, standing on its floor.
template <size_t N>
void fitShowroom(const Showroom& showroom, const MenuContent& content,
                 const std::array<float, N>& cameraDistances) {
  // The wheels' lowest point below the model's centre, in the model's own metres.
  constexpr float kGearDepth = 1.3f;
  for (size_t i = 0; i < showroom.models.size(); ++i) {
    const AircraftLook& look = content.aircraft[i].look;
    // The table holds the camera's z offsets, which are negative when it stands behind the model,
    // hence the minus sign. An aircraft beyond the end of the table is fitted for a distance of
    // 1.2.
    float distance = i < N ? -cameraDistances[i] : 1.2f;
    // The longer of length and span becomes 0.72 times the camera distance. A model 12 long seen
    // from 6 away gets 0.72 * 6 / 12 = 0.36 and ends up 4.32 long. Length and span must not both
    // be zero, as their maximum is the divisor.
    float scale = 0.72f * distance / std::max(look.length, look.span);
    SceneObject& model = *showroom.models[i];
    // Only the innermost object is scaled. The floor hangs beside it under the unscaled root,
    // which is why the wheel depth below is multiplied by the scale by hand.
    model.find("Turntable/Model")->transform().setLocalScale(engine::Vector3::one() * scale);
    SceneObject& floor = *model.findChild("Floor");
    // The extra 0.02 is half the floor's thickness of 0.04, so that its top face and not its
    // middle meets the wheels.
    floor.transform().setLocalPosition({0, -kGearDepth * scale - 0.02f, 0});
    // Five percent wider than the scaled model's longer side: for the 4.32 of the example above,
    // about 4.54. The height keeps a factor of 1, so the thickness stays 0.04 for every aircraft.
    float across = 1.05f * std::max(look.length, look.span) * scale;
    floor.transform().setLocalScale({across, 1, across});
  }
}

void buildServices(engine::Engine& e) {
  buildSceneServices(e);
  auto& opened = e.createObject("MenuOpened").addComponent<game::CustomEventManager>();
  opened.eventName = "menu_open";
}

// Has to run before the main menu, the mission selection and the garage are built: their reward
// buttons dereference s.cash while they bind their listeners, and it is set at the end of this
// function.
void buildCash(SceneObject& canvas, MenuScene& s) {
  SceneObject& bar =
      pinned(canvas, "CashBar", kTopRight, {-style::kMargin, -style::kMargin}, {420, 90});
  bar.addComponent<engine::Image>(engine::Sprite{"CashBar"}).setColor(style::kPlate);
  bar.addComponent<engine::HorizontalLayoutGroup>().setChildAlignment(engine::UiAlignment::Center);
  widget(bar, "Coin", Vector2::half(), {70, 70})
      .addComponent<engine::Image>(engine::Sprite{"Coin"});
  s.cashLabel = label(bar, "CashText", Vector2::half(), {300, 70}, {}, style::kHeadingSize);
  s.cashLabel->setColor(style::kAccentText);
  auto& cash = bar.addComponent<game::DisplayCash>();
  cash.CashText = *s.cashLabel;
  // The row lays itself out again once its text is in.
  bar.addComponent<game::TextAlignIcon>().X2Text = bar;
  s.cash = cash;
}

void buildMainMenu(SceneObject& canvas, const MenuContent& content, const Showroom& showroom,
                   MenuScene& s) {
  SceneObject& main = panel(canvas, "MainMenu");
  // Switched on explicitly, so that this screen is showing when build activates the canvas.
  main.setActive(true);
  s.mainMenu = main;
  pin(label(main, "Title", kTop, {960, 130}, "FERNHOLLOW FLIGHT", style::kTitleSize).object(), kTop,
      {0, -150});

  // The aircraft on show stands in the middle; the start control under it.
  s.touchToStart = button(main, "TouchToStart", Vector2::half(), "TOUCH TO START", {460, 120});
  // button takes an anchor but no offset, so pin follows to move the control, here 250 units below
  // the centre. The same pair of calls places most of the other buttons.
  pin(s.touchToStart->object(), Vector2::half(), {0, -250});
  s.touchToStart->object().findChild("Label")->getComponent<engine::Text>()->setFontSize(
      style::kHeadingSize);

  // Rewards down the left edge, the other screens down the right.
  auto side = [&main](Vector2 edge, float y, const char* name, const char* caption) -> Button& {
    Button& b = button(main, name, edge, caption, {300, 100});
    // Offsets count to the right and upwards, so a control on the left edge is moved inwards by a
    // positive margin and one on the right edge by a negative one. y is measured from the middle
    // of the edge.
    pin(b.object(), edge, {edge.x == 0 ? style::kMargin : -style::kMargin, y});
    return b;
  };
  Button& daily = side(kLeft, 130, "DailyReward", "DAILY REWARD");
  auto& pulse = daily.object().addComponent<engine::Tween>();
  // Yoyo runs the scale up to 1.1 and back at 0.5 s each way, so a full pulse takes 1 s. Real time
  // keeps it going at that pace whatever the time scale is.
  pulse.settings = {.property = engine::TweenProperty::LocalScale,
                    .to = {1.1f, 1.1f, 1},
                    .duration = 0.5f,
                    .loops = -1,
                    .loop = engine::TweenLoop::Yoyo,
                    .realTime = true};
  s.dailyReward = daily;
  s.freeCash = side(kLeft, 10, "FreeCash", "+500");
  s.openSettings = side(kRight, 250, "Settings", "SETTINGS");
  s.openEarn = side(kRight, 130, "Earn", "EARN");
  s.openRate = side(kRight, 10, "Rate", "RATE US");
  s.openHouseAds = side(kRight, -110, "HotGames", "HOT GAMES");
  s.exit = button(main, "Exit", kTopLeft, "EXIT");
  pin(s.exit->object(), kTopLeft, {style::kMargin, -style::kMargin});

  // The MenuScene outlives a single build, so its lists are emptied before they are filled.
  // Otherwise a second build would append to the handles of the previous scene and every index
  // would be off.
  s.promotions.clear();
  SceneObject& promotions = pinned(main, "Promotions", kBottom, {60, style::kMargin}, {940, 100});
  for (size_t i = 0; i < content.links.otherGames.size(); ++i) {
    const std::string& name = content.links.otherGames[i].name;
    // The handle is added empty, with its name, and pointed at the button once that exists. The
    // other handle lists of this scene are filled in the same two steps.
    s.promotions.emplace_back(nullptr, "MenuScene.promotions");
    // Each game's name on two lines if it must, so that the three fit side by side.
    Button& promotion = button(promotions, fmt::format("Promotion{}", i),
                               {0.17f + 0.33f * static_cast<float>(i), 0.5f}, name);
    // The centres lie 0.33 * 940 = 310 units apart, so a width of 290 leaves about 20 between
    // neighbours. A fourth game would have its centre at 1.16 of the row's width, outside the row.
    promotion.object().getComponent<engine::UiRect>()->setSize({290, 100});
    promotion.object().findChild("Label")->getComponent<engine::Text>()->setFontSize(
        style::kSmallSize);
    s.promotions.back() = promotion;
  }

  SceneObject& developer = pinned(main, "DeveloperControls", kTop, {0, -290}, {860, 100});
  // Built whether or not developer mode is on; the menu component gets this panel together with
  // the content's developer flag further down.
  s.developerControls = developer;
  s.unlockNextMission = button(developer, "UnlockNextMission", {0.3f, 0.5f}, "UNLOCK 1 LEVEL");
  s.unlockEverything = button(developer, "UnlockEverything", {0.78f, 0.5f}, "UNLOCK ALL");

  auto& menu = main.addComponent<game::MainMenuGUI>();
  // Added in the order of content.aircraft, so an index into AirCrafts means the same aircraft as
  // in the garage's lists.
  for (SceneObject* model : showroom.models)
    menu.AirCrafts.add(model);
  menu.CameraObject = showroom.rig;
  menu.DailyRewardsButton = daily.object();
  menu.MainMenu = main;
  menu.DeveloperControls = developer;
  menu.DeveloperMode = content.developer;
  const auto& games = content.links.otherGames;
  // The first three games go to three separate fields, in the order in which promotionLinks lists
  // the handlers below, so that button and link keep the same number. With fewer games the
  // remaining fields keep the values they had.
  if (games.size() > 0) menu.CrossPromotionLink = games[0].android;
  if (games.size() > 1) menu.MenuIconAdLink = games[1].android;
  if (games.size() > 2) menu.EntranceAdLink = games[2].android;
  s.menu = menu;

  daily.onClick.addListener(
      *s.cash, [](game::DisplayCash& c) { c.ShowRewardedAd(game::RewardedPurpose::DailyReward); });
  // The reward buttons share one entry point and differ only in the purpose they pass. The mission
  // bonus and the aircraft trial are wired the same way in later steps.
  s.freeCash->onClick.addListener(
      *s.cash, [](game::DisplayCash& c) { c.ShowRewardedAd(game::RewardedPurpose::Cash); });
  s.touchToStart->onClick.addListener(menu, &game::MainMenuGUI::TouchToStartGame);
  s.exit->onClick.addListener(menu, &game::MainMenuGUI::OnExit);
  s.unlockNextMission->onClick.addListener(menu, &game::MainMenuGUI::unlock1lvl);
  s.unlockEverything->onClick.addListener(menu, &game::MainMenuGUI::Unlockalll);
  constexpr std::array promotionLinks{&game::MainMenuGUI::OpenCrossPromotionLink,
                                      &game::MainMenuGUI::OpenURLMenuIconAd,
                                      &game::MainMenuGUI::OpenURLEntranceAd};
  // Bounded by both lengths: fewer than three games leave the last handlers unused, and a fourth
  // button would get no listener instead of reading past the array.
  for (size_t i = 0; i < s.promotions.size() && i < promotionLinks.size(); ++i)
    s.promotions[i]->onClick.addListener(menu, promotionLinks[i]);
}

void buildLevels(SceneObject& canvas, MenuScene& s) {
  // The dimming goes before the panel, so that it is drawn under it.
  SceneObject& bg = panel(canvas, "LevelsBG");
  bg.addComponent<engine::Image>().setColor({0, 0, 0, 0.6f});
  SceneObject& levelsPanel = panel(canvas, "Levels");
  s.levelsPanel = levelsPanel;
  auto& levels = levelsPanel.addComponent<game::LevelsGUI>();
  s.levels = levels;
  // The dimming is a sibling of the panel, so switching the panel on or off does not carry it
  // along; LevelsGUI holds a handle to it instead.
  levels.BG = bg;
  levels.PageHeaderText = label(levelsPanel, "PageHeader", kTop, {700, 90}, {}, style::kTitleSize);
  pin(levels.PageHeaderText->object(), kTop, {0, -style::kMargin});

  s.missionButtons.clear();
  for (int page = 0; page < kPageCount; ++page) {
    SceneObject& pageObject = panel(levelsPanel, fmt::format("Page{}", page));
    levels.MissionPages.add(pageObject);
    // The dots hang on the levels panel and not on their page, so they stay visible when a page is
    // hidden. Page 0 has its dot at 0.44 of the width, page 1 at 0.48, and so on.
    SceneObject& dot = widget(levelsPanel, fmt::format("PageDot{}", page),
                              {0.44f + 0.04f * static_cast<float>(page), 0.12f}, {24, 24}, false);
    dot.addComponent<engine::Image>().setColor(style::kText);
    levels.MissionPageIndicator.add(dot);
    for (int slot = 0; slot < MenuScene::kMissionsPerPage; ++slot) {
      // Counts from 0 across all pages, while object names, captions and photo names count from 1.
      // With 4 missions a page, slot 1 of page 2 is mission 9 and reads MISSION 10. The buttons,
      // locks, prices, photos and handles are all appended in this order, so one index fits all
      // five lists.
      int mission = page * MenuScene::kMissionsPerPage + slot;
      Button& b = button(pageObject, fmt::format("Mission{:02}", mission + 1),
                         {0.2f + 0.2f * static_cast<float>(slot), 0.5f},
                         fmt::format("MISSION {:02}", mission + 1), {300, 260});
      // The card's name along its top, its reward at its foot and the lock over its middle.
      b.object().findChild("Label")->getComponent<engine::UiRect>()->setSettings(
          {.anchorMin = {0, 0.7f}, .anchorMax = {1, 0.95f}, .size = {}});
      levels.MissionButtons.add(b.object());
      SceneObject& lock = widget(b.object(), "Lock", Vector2::half(), {110, 110}, false);
      // The lock covers the middle of the card; without raycasts it lets a tap there through to
      // the mission button.
      lock.addComponent<engine::Image>(engine::Sprite{"Lock"}).setRaycastTarget(false);
      levels.MissionLocks.add(lock);
      engine::Text& reward =
          label(b.object(), "Reward", {0.5f, 0.15f}, {280, 60}, {}, style::kSmallSize);
      reward.setColor(style::kAccentText);
      levels.MissionPrice.add(reward);
      levels.MissionPhotos.push_back({fmt::format("Mission{:02}", mission + 1)});
      s.missionButtons.emplace_back(nullptr, "MenuScene.missionButtons");
      s.missionButtons.back() = b;
    }
  }
  s.nextPage = button(levelsPanel, "NextPage", kRight, ">", {110, 140});
  pin(s.nextPage->object(), kRight, {-style::kMargin, 0});
  s.previousPage = button(levelsPanel, "PreviousPage", kLeft, "<", {110, 140});
  pin(s.previousPage->object(), kLeft, {style::kMargin, 0});
  s.levelsBack = button(levelsPanel, "Back", kTopLeft, "BACK");
  pin(s.levelsBack->object(), kTopLeft, {style::kMargin, -style::kMargin});
  s.nextPage->onClick.addListener(levels, &game::LevelsGUI::NextMissionPage);
  s.previousPage->onClick.addListener(levels, &game::LevelsGUI::PreviousMissionPage);
  // Dereferences s.mainMenu, so the main menu has to be built before this screen. Back gets a
  // second listener further down, which closes the summary.
  opens(*s.levelsBack, *s.mainMenu, levelsPanel);

  // The summary of the mission picked, over the pages.
  SceneObject& summaryPanel = panel(levelsPanel, "MissionSummary");
  // Opaque: the pages beneath would show through their names.
  summaryPanel.addComponent<engine::Image>().setColor(style::kPanel.withAlpha(1));
  auto& summary = summaryPanel.addComponent<game::DisplayMissionSummary>();
  summary.MissionHeaderText =
      label(summaryPanel, "Header", {0.5f, 0.82f}, {900, 100}, {}, style::kTitleSize);
  summary.MissionInfoText = label(summaryPanel, "Info", {0.64f, 0.56f}, {760, 260}, {});
  summary.MissionRewardText =
      label(summaryPanel, "Reward", {0.64f, 0.33f}, {760, 70}, {}, style::kHeadingSize);
  summary.MissionRewardText->setColor(style::kAccentText);
  summary.MissionSprite =
      widget(summaryPanel, "Photo", {0.24f, 0.5f}, {480, 320}).addComponent<engine::Image>();
  summary.mLevelsGUI = levels;
  s.summary = summary;
  s.summaryPanel = summaryPanel;
  // All missions share one summary panel, which is filled anew on each click. The number is
  // captured by value, so each button keeps its own after the loop has moved on.
  for (int mission = 0; mission < kMissionCount; ++mission) {
    // The summary is switched on first so that, at its first activation, it publishes itself
    // before the button fills it.
    s.missionButtons[static_cast<size_t>(mission)]->onClick.addListener(
        summaryPanel, [mission](SceneObject& p) {
          p.setActive(true);
          game::DisplayMissionSummary::Agent->UpdateMissionSummary(mission);
        });
  }
  s.summaryPlay = button(summaryPanel, "Play", {0.65f, 0.14f}, "PLAY", {300, 110});
  s.summaryBonus = button(summaryPanel, "Bonus", {0.35f, 0.14f}, "WATCH AD +20%", {300, 110});
  s.summaryClose = button(summaryPanel, "Close", kTopRight, "X", {110, 110});
  // The cash bar takes the top right corner, 90 high below the margin, so this control is set 160
  // down to stay clear of it.
  pin(s.summaryClose->object(), kTopRight, {-style::kMargin, -160});
  closes(*s.summaryClose, summaryPanel);
  // Leaving the selection closes the summary too, so that it opens on its pages again.
  closes(*s.levelsBack, summaryPanel);
  s.summaryBonus->onClick.addListener(
      *s.cash, [](game::DisplayCash& c) { c.ShowRewardedAd(game::RewardedPurpose::MissionBonus); });
}

void buildGarage(SceneObject& canvas, const MenuContent& content, const Showroom& showroom,
                 MenuScene& s) {
  SceneObject& hangar = panel(canvas, "Hangar");
  s.garagePanel = hangar;
  auto& garage = hangar.addComponent<game::GarageGUI>();
  s.garage = garage;
  garage.CameraObject = showroom.rig;
  // These are the objects the main menu holds, not copies, so a model switched on or off by one of
  // the two components changes for the other as well.
  for (SceneObject* model : showroom.models)
    garage.mAircrafts.add(model);
  // Names and prices that the component starts with are dropped first, so that entry i of both
  // lists belongs to content.aircraft[i] and to the model at the same index.
  garage.mAircraftNames.clear();
  garage.mAircraftPrice.clear();
  for (const MenuContent::Aircraft& a : content.aircraft) {
    garage.mAircraftNames.push_back(a.name);
    garage.mAircraftPrice.push_back(a.price);
  }
  // The aircraft on show fills the middle: its name above it, its price and the buy or choose
  // control below, its figures down the left.
  garage.AircraftNameText = label(hangar, "Name", kTop, {700, 100}, {}, style::kTitleSize);
  pin(garage.AircraftNameText->object(), kTop, {0, -style::kMargin});
  garage.AircraftPriceText = label(hangar, "Price", kBottom, {600, 60}, {}, style::kHeadingSize);
  pin(garage.AircraftPriceText->object(), kBottom, {0, 170});
  garage.AircraftPriceText->setColor(style::kAccentText);
  const std::array<const char*, 3> bars{"MaxSpeed", "Handling", "EnginePower"};
  const std::array<const char*, 3> barCaptions{"MAX SPEED", "HANDLING", "ENGINE POWER"};
  // Pointers to the garage's slider handles, index for index with the names and captions above, so
  // that one loop can build each bar and bind it to its field. The three arrays have to keep the
  // same order.
  const std::array<engine::Ref<engine::Slider>*, 3> fields{
      &garage.MaxSpeedSlider, &garage.HandlingSlider, &garage.EnginePowerSlider};
  for (size_t i = 0; i < bars.size(); ++i) {
    // The bars lie at 250, 150 and 50 above the middle of the left edge, each with its caption 45
    // higher.
    float y = 250 - 100 * static_cast<float>(i);
    SceneObject& bar = pinned(hangar, bars[i], kLeft, {style::kMargin, y}, {320, 30});
    SceneObject& caption = pinned(hangar, std::string(bars[i]) + "Caption", kLeft,
                                  {style::kMargin, y + 45}, {320, 50});
    styledCaption(caption.addComponent<engine::Text>(barCaptions[i]));
    bar.addComponent<engine::Image>().setColor(style::kPlate);
    auto& level = bar.addComponent<engine::Slider>();
    // The slider only displays a figure; if it were interactable, a drag would change it.
    level.setInteractable(false);
    *fields[i] = level;
    // Has no size of its own: its extent comes from the anchors that LevelBar sets from the
    // slider. At a level of 0.6 it covers 192 of the bar's 320 units.
    SceneObject& fill = widget(bar, "Fill", Vector2::zero(), {});
    fill.addComponent<engine::Image>().setColor(style::kAccentText);
    auto& drawn = bar.addComponent<LevelBar>();
    drawn.slider = level;
    drawn.fill = *fill.getComponent<engine::UiRect>();
  }
  s.buy = button(hangar, "Buy", kBottom, "BUY", {300, 110});
  pin(s.buy->object(), kBottom, {0, style::kMargin});
  s.choose = button(hangar, "Choose", kBottom, "CHOOSE", {300, 110});
  // Buy and Choose occupy the same spot, so at most one of them may be active at a time. The
  // garage gets both objects below.
  pin(s.choose->object(), kBottom, {0, style::kMargin});
  garage.Button_Buy = s.buy->object();
  garage.Button_Choose = s.choose->object();

  // The try control: its first child an icon, its second the caption the garage writes.
  SceneObject& tryObject = pinned(hangar, "WatchVideoToUnlock", kBottomRight,
                                  {-style::kMargin, style::kMargin}, {420, 110});
  tryObject.addComponent<engine::Image>(engine::Sprite{"Button"}).setColor(style::kButton);
  s.tryAircraft = tryObject.addComponent<Button>();
  auto& tryPulse = tryObject.addComponent<engine::Tween>();
  tryPulse.settings = {.property = engine::TweenProperty::LocalScale,
                       .to = {1.05f, 1.05f, 1},
                       .duration = 0.6f,
                       .loops = -1,
                       .loop = engine::TweenLoop::Yoyo,
                       .realTime = true};
  widget(tryObject, "VideoIcon", {0.12f, 0.5f}, {60, 60})
      .addComponent<engine::Image>(engine::Sprite{"Video"});
  label(tryObject, "Caption", {0.6f, 0.5f}, {320, 90}, "TRY AIRCRAFT");
  garage.WatchVideoToUnlockButton = tryObject;
  // Takes the same corner and the same size as the try control, so these two must not show
  // together either.
  engine::Text& owned =
      label(hangar, "WatchAd100", kBottomRight, {420, 110}, "READY TO FLY", style::kHeadingSize);
  pin(owned.object(), kBottomRight, {-style::kMargin, style::kMargin});
  owned.setColor(style::kAccentText);
  garage.WatchAd100 = owned.object();

  s.nextAircraft = button(hangar, "NextAircraft", kRight, ">", {110, 140});
  pin(s.nextAircraft->object(), kRight, {-style::kMargin, -120});
  s.previousAircraft = button(hangar, "PreviousAircraft", kLeft, "<", {110, 140});
  // Set 120 below the middle to clear the level bars on this edge: the lowest of them is centred
  // at 50, and the arrow, 140 high, reaches up to -50.
  pin(s.previousAircraft->object(), kLeft, {style::kMargin, -120});
  s.garageBack = button(hangar, "Back", kTopLeft, "BACK");
  pin(s.garageBack->object(), kTopLeft, {style::kMargin, -style::kMargin});
  s.nextAircraft->onClick.addListener(garage, &game::GarageGUI::NextAircraft);
  s.previousAircraft->onClick.addListener(garage, &game::GarageGUI::PreviousAircraft);
  s.buy->onClick.addListener(garage, &game::GarageGUI::OnBuyAircraft);
  s.choose->onClick.addListener(garage, &game::GarageGUI::OnChooseAircraft);
  s.tryAircraft->onClick.addListener(*s.cash, [](game::DisplayCash& c) {
    c.ShowRewardedAd(game::RewardedPurpose::AircraftTrial);
  });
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
  // Set here and not in buildLevels, because the hangar is built after the selection.
  s.levels->HangarHUD = hangar;
}

void buildEarn(SceneObject& canvas, const GameLinks& links, MenuScene& s) {
  SceneObject& bg = panel(canvas, "EarnBG");  // under the panel
  bg.addComponent<engine::Image>().setColor(style::kPanel);
  SceneObject& earnPanel = panel(canvas, "Earn");
  s.earnPanel = earnPanel;
  auto& earn = earnPanel.addComponent<game::EarnController>();
  for (auto [link, from] : {std::pair{&earn.FacebookLink, &links.facebook},
                            {&earn.TwitterLink, &links.twitter},
                            {&earn.YoutubeLink, &links.youtube},
                            {&earn.LinkedInLink, &links.linkedIn},
                            {&earn.InstagramLink, &links.instagram}}) {
    // An empty link in the content is skipped, so the field keeps the value the component gave it.
    if (!from->empty()) *link = *from;
  }
  s.earn = earn;
  earn.BG = bg;

  using Pay = void (game::EarnController::*)();
  // One row for each network. Member pointers let a single loop bind fields and handlers that have
  // separate names in EarnController: the active button calls `pay`, the inactive one `visit`.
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
    // Rows go down the panel in steps of 0.12: 0.72, 0.60, 0.48, 0.36 and 0.24 for the five
    // networks.
    Vector2 at{0.58f, 0.72f - 0.12f * static_cast<float>(i)};
    engine::Text& networkName =
        label(earnPanel, fmt::format("{}Name", n.name), at, {360, 70}, n.name, style::kHeadingSize);
    pin(networkName.object(), kRight, {-140, 0});
    networkName.setAlignment(engine::UiAlignment::Right);
    Button& active = button(earnPanel, fmt::format("{}_Active", n.name), at, "+100", {220, 100});
    Button& inactive =
        button(earnPanel, fmt::format("{}_Inactive", n.name), at, "VISIT", {220, 100});
    // Both buttons of a network stand at the same point, so one of them has to start hidden; the
    // paying one shows first.
    inactive.object().setActive(false);
    // Binds the field that the row names, in the first pass FacebookLikeButton_Active.
    earn.*n.active = active.object();
    earn.*n.inactive = inactive.object();
    active.onClick.addListener(earn, n.pay);
    inactive.onClick.addListener(earn, n.visit);
    s.earnActive.emplace_back(nullptr, "MenuScene.earnActive");
    s.earnActive.back() = active;
    s.earnInactive.emplace_back(nullptr, "MenuScene.earnInactive");
    s.earnInactive.back() = inactive;
  }
  pin(label(earnPanel, "Title", kTop, {900, 100}, "EARN FREE CASH", style::kTitleSize).object(),
      kTop, {0, -style::kMargin});
  s.earnBack = button(earnPanel, "Back", kTopLeft, "BACK");
  pin(s.earnBack->object(), kTopLeft, {style::kMargin, -style::kMargin});
  // The panel opens over the main menu, which stays active beneath it, so going back only has to
  // hide this panel.
  closes(*s.earnBack, earnPanel);
  s.openEarn->onClick.addListener(earnPanel, [](SceneObject& p) { p.setActive(true); });
}

void buildRate(SceneObject& canvas, const GameLinks& links, MenuScene& s) {
  SceneObject& popup = panel(canvas, "RatePopup");
  s.ratePopup = popup;
  popup.addComponent<engine::Image>().setColor(style::kPanel);
  pin(label(popup, "Title", kTop, {1100, 100}, "ENJOYING THE GAME?", style::kTitleSize).object(),
      kTop, {0, -200});
  auto& rate = popup.addComponent<game::RateManager>();
  rate.RatePopup = popup;
  // Without a store link in the content, the component keeps the page address it already has.
  if (!links.storeAndroid.empty()) rate.StorePageUrl = links.storeAndroid;
  s.rate = rate;
  s.stars.clear();
  for (int n = 1; n <= kStars; ++n) {
    Button& star = button(popup, fmt::format("Star{}", n),
                          {0.3f + 0.1f * static_cast<float>(n - 1), 0.55f}, "*", {130, 130});
    SceneObject& lit = widget(star.object(), "Lit", Vector2::half(), {90, 90}, false);
    lit.addComponent<engine::Image>(engine::Sprite{"StarLit"});
    // The list counts from 0 while OnRateStarTap is given 1 to 5, so the picture of star n is
    // entry n - 1.
    rate.mRateStars.add(lit);
    star.onClick.addListener(rate, [n](game::RateManager& r) { r.OnRateStarTap(n); });
    s.stars.emplace_back(nullptr, "MenuScene.stars");
    s.stars.back() = star;
  }
  s.rateSubmit = button(popup, "RateButton", {0.6f, 0.3f}, "RATE", {260, 110});
  rate.RateButton = *s.rateSubmit;
  s.rateSubmit->onClick.addListener(rate, &game::RateManager::OnRateSubmit);
  s.rateLater = button(popup, "Later", {0.4f, 0.3f}, "LATER", {260, 110});
  closes(*s.rateLater, popup);
  // A child of the popup, so it disappears with it, and created last, so that it is drawn over the
  // stars and the buttons.
  SceneObject& thanks = panel(popup, "ReviewSubmitted");
  thanks.addComponent<engine::Image>().setColor(style::kPanel);
  label(thanks, "Thanks", Vector2::half(), {1400, 100}, "THANK YOU FOR YOUR FEEDBACK!",
        style::kHeadingSize);
  rate.FakeSubmissionPopup = thanks;
  s.rateThanks = thanks;
  s.openRate->onClick.addListener(popup, [](SceneObject& p) { p.setActive(true); });
}

void buildHouseAds(SceneObject& canvas, const GameLinks& links, MenuScene& s) {
  SceneObject& houseAds = panel(canvas, "HouseAds");
  s.houseAdsPanel = houseAds;
  auto& ads = houseAds.addComponent<game::CustomAds>();
  s.houseAds = ads;
  houseAds.addComponent<engine::Image>().setColor(style::kPanel);
  // Behind the slots, a full-screen picture of one of two of the maker's games, drawn afresh
  // each time the panel opens.
  SceneObject& backdrop = houseAds.createChild("FullScreenAd");
  // Inside the panel's frame.
  backdrop.addComponent<engine::UiRect>().setSettings(
      {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {-60, -60}});
  auto& backdropImage = backdrop.addComponent<engine::Image>();
  backdropImage.setRaycastTarget(false);
  auto& fullScreen = houseAds.addComponent<game::FullScreenAds>();
  fullScreen.Img = backdropImage;
  // Falls back to a numbered picture when the list of games is too short: with a single game,
  // index 1 gives Promo_HouseAd2.
  auto promoted = [&links](size_t i) {
    return engine::Sprite{"Promo_" + (i < links.otherGames.size()
                                          ? links.otherGames[i].name
                                          : fmt::format("HouseAd{}", i + 1))};
  };
  fullScreen.EntranceAdImage1 = promoted(0);
  fullScreen.EntranceAdImage2 = promoted(1);
  s.fullScreenAds = fullScreen;
  SceneObject& page = panel(houseAds, "Page0");
  ads.Customads.add(page);
  // CustomAds has a separate field for each slot and platform; the two arrays of pointers let the
  // loop reach them by slot number.
  std::array<std::string*, 3> android{&ads.URL_C1_And, &ads.URL_C2_And, &ads.URL_C3_And};
  std::array<std::string*, 3> ios{&ads.URL_C1_ios, &ads.URL_C2_ios, &ads.URL_C3_ios};
  s.houseAdSlots.clear();
  for (int slot = 0; slot < 3; ++slot) {
    auto i = static_cast<size_t>(slot);
    // There are always three slots. One without a game gets an empty caption and leaves its two
    // addresses as the component had them.
    std::string name = i < links.otherGames.size() ? links.otherGames[i].name : "";
    if (i < links.otherGames.size()) {
      *android[i] = links.otherGames[i].android;
      *ios[i] = links.otherGames[i].ios;
    }
    Button& b = button(page, fmt::format("Slot{}", slot),
                       {0.25f + 0.25f * static_cast<float>(slot), 0.55f}, name, {340, 200});
    b.onClick.addListener(ads, [slot](game::CustomAds& c) { c._openUrl(slot); });
    s.houseAdSlots.emplace_back(nullptr, "MenuScene.houseAdSlots");
    s.houseAdSlots.back() = b;
  }

  // The icon ad, whose picture comes from the web when the panel opens.
  SceneObject& icon = pinned(houseAds, "IconAd", kBottom, {0, style::kMargin}, {360, 250});
  auto& picture =
      widget(icon, "Picture", {0.5f, 0.62f}, {160, 160}).addComponent<engine::RawImage>();
  auto& title = label(icon, "Title", {0.5f, 0.13f}, {340, 60}, {});
  s.iconAdButton = icon.addComponent<Button>();
  // The loader hangs on the house ads panel, beside the icon it fills, so it is active only while
  // that panel is open.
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
  // Agent is read when the click comes, not while the scene is built, so the service has to have
  // published itself by then. Unlike the other listeners here, this one is bound to no object.
  s.iconAdButton->onClick.addListener([] { game::FirebaseInit::Agent->IconAdClicked(); });

  // Once closed, the panel is gone for this visit of the menu, and so is its opener.
  s.houseAdsClose = button(houseAds, "Close", kTopRight, "X", {110, 110});
  pin(s.houseAdsClose->object(), kTopRight, {-style::kMargin, -160});
  s.houseAdsClose->onClick.addListener(ads, &game::CustomAds::closeBtn);
  s.houseAdsClose->onClick.addListener(s.openHouseAds->object(),
                                       [](SceneObject& opener) { opener.setActive(false); });
  s.openHouseAds->onClick.addListener(houseAds, [](SceneObject& p) { p.setActive(true); });
  // Added after the listener that opens the panel, so that, taken in this order, the loader is
  // already active when the picture is asked for.
  s.openHouseAds->onClick.addListener(iconAd, &game::IconAd::GenerateImage);
}

// A picture for each promoted game: its name is its sprite, and a small solid texture stands
// in for the downloaded entrance picture.
std::shared_ptr<const engine::Texture> entrancePicture(const std::string& name, size_t index) {
  auto texture = std::make_shared<engine::Texture>();
  texture->name = name;
  texture->width = 2;
  texture->height = 2;
  // Red rises by 48 a game, giving 64, 112, 160 and 208, which keeps the pictures distinguishable.
  // Index 4 would come to 256, which the cast wraps to 0.
  auto shade = static_cast<uint8_t>(64 + 48 * index);
  // Four pixels of four bytes make 16 bytes, as the width and height of 2 require; a change of
  // size has to change this loop too.
  for (int p = 0; p < 4; ++p)
    texture->rgba.insert(texture->rgba.end(), {shade, 128, 200, 255});
  return texture;
}

void buildCrossPromotion(SceneObject& canvas, const GameLinks& links, MenuScene& s) {
  // The card is a child of the main menu, so it shows and hides with it, and the main menu has to
  // be built first.
  SceneObject& card = pinned(*s.mainMenu, "CrossPromotion", kBottomLeft,
                             {style::kMargin, style::kMargin}, {300, 300});
  card.addComponent<engine::Image>().setColor(style::kPlate);
  auto& promotion = card.addComponent<game::CrossPromotionManager>();
  s.crossPromotion = promotion;
  promotion.GameImage =
      widget(card, "Picture", {0.5f, 0.6f}, {200, 200}).addComponent<engine::Image>();
  promotion.GameNameText = label(card, "Name", {0.5f, 0.15f}, {290, 80}, {}, style::kSmallSize);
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
  // This game is entry 0 of both lists, so otherGames[i] is entry i + 1 in each. Both lists are
  // filled in the same pass and stay in step.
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
  // Added after openLink, so that in this order the click acts on the game on show before the card
  // is refreshed.
  s.promotionCard->onClick.addListener(promotion,
                                       &game::CrossPromotionManager::RefreshCrossPromotionAd);

  // The entrance promotion: "what's new" draws a game and shows its picture full screen.
  SceneObject& entrance = panel(canvas, "EntranceAd");
  s.entrancePanel = entrance;
  promotion.EAGameImage =
      widget(entrance, "Picture", {0.5f, 0.56f}, {1100, 600}).addComponent<engine::RawImage>();
  entrance.addComponent<engine::Image>().setColor(style::kPanel);
  s.entranceOpen = button(entrance, "Open", {0.5f, 0.12f}, "GET IT", {300, 110});
  s.entranceOpen->onClick.addListener(promotion, &game::CrossPromotionManager::openEntranceAdUrl);
  s.entranceClose = button(entrance, "Close", kTopRight, "X", {110, 110});
  pin(s.entranceClose->object(), kTopRight, {-style::kMargin, -160});
  closes(*s.entranceClose, entrance);
  // Continues the column that buildMainMenu started on the right edge at 250, 130, 10 and -110.
  // The step of 120 leaves 20 between controls 100 high.
  s.whatsNew = button(*s.mainMenu, "WhatsNew", kRight, "WHAT'S NEW", {300, 100});
  pin(s.whatsNew->object(), kRight, {-style::kMargin, -230});
  s.whatsNew->onClick.addListener(promotion, &game::CrossPromotionManager::whatsNewButton);
  s.whatsNew->onClick.addListener(entrance, [](SceneObject& p) { p.setActive(true); });
}

void buildWelcome(SceneObject& canvas, SceneObject& screens, MenuScene& s) {
  // This is the last panel built under the screens' root, so it is drawn over the others but still
  // beneath the loading panel.
  SceneObject& popup = panel(screens, "WelcomeBonus");
  popup.addComponent<engine::Image>().setColor({0, 0, 0, 0.8f});
  // A card of its own, so the claim control stands clear of the menu's controls beneath.
  plate(popup, "Card", {0.5f, 0.52f}, {1100, 480});
  label(popup, "Text", {0.5f, 0.6f}, {1000, 200},
        "WELCOME, PILOT!\nHERE IS 500 TO START YOUR HANGAR.", style::kHeadingSize);
  s.claimWelcome = button(popup, "Claim", {0.5f, 0.41f}, "CLAIM", {300, 110});
  // Not pressable for its first 2 s on screen, so that a tap meant for the menu misses it.
  s.claimWelcome->object().addComponent<game::DelayInteractable>();
  // Sits on the canvas and not on the popup, so that hiding the popup does not switch off the
  // component that controls it.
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
  // The root itself stays on; which screen shows is decided by the panels beneath it.
  screens.setActive(true);
  SceneObject& loading = panel(canvas, "LoadingGUI");
  loading.addComponent<engine::Image>(engine::Sprite{"Loading"});
  // The banner comes down behind this panel on the way to the game.
  loading.addComponent<game::bannerDestroyer>();
  s.loading = loading;

  buildCash(screens, s);
  buildMainMenu(screens, content, showroom, s);
  buildLevels(screens, s);
  buildGarage(screens, content, showroom, s);
  // Waits until here because the camera distances belong to the garage component, which
  // buildGarage has just created.
  fitShowroom(showroom, content, s.garage->AircraftCameraDistanceZ);
  // Both handles mean the same panel in this scene. They are set here because the selection did
  // not exist yet when the menu component was built.
  s.menu->Levels = *s.levelsPanel;
  s.menu->MissionPanel = *s.levelsPanel;
  s.menu->LoadingGUI = loading;
  s.garage->LoadingGUI = loading;

  SceneObject& settingsBG = panel(screens, "SettingsBG");
  settingsBG.addComponent<engine::Image>().setColor({0, 0, 0, 0.6f});
  // Takes the selection and the cash component as plain pointers, so the steps that create them
  // have to come before this one.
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
  // Has to stay the last step: a panel wired after it could start without its handles.
  canvas.setActive(true);
}

}  // namespace

// The returned MenuScene holds no handles until the engine runs the builder. Each later build
// overwrites them, so they refer to the scene built last.
std::shared_ptr<MenuScene> MenuScene::registerWith(engine::Engine& engine, MenuContent content) {
  auto state = std::make_shared<MenuScene>();
  // The builder keeps its own copy of the content and a share of the state. Both therefore last as
  // long as the registration, even if the caller lets its pointer go.
  engine.registerScene(kSceneName, [state, content = std::move(content)](engine::Engine& e) {
    // Counted before the build starts, so a step that reads the number sees the current build
    // included.
    ++state->builds;
    build(e, content, *state);
  });
  return state;
}

}  // namespace content
