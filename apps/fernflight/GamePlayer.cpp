#include "apps/fernflight/GamePlayer.h"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <iostream>

#include "apps/fernflight/MissionName.h"
#include "apps/fernflight/TerminalLine.h"
#include "content/game/GameScene.h"
#include "content/menu/MenuScene.h"
#include "content/splash/SplashSceneBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/flight/AeroplaneController.h"
#include "game/frontend/GarageGUI.h"
#include "game/frontend/LevelsGUI.h"
#include "game/frontend/MainMenuGUI.h"
#include "game/missions/GameManager.h"
#include "game/missions/MissionData.h"
#include "game/missions/MissionPath.h"
#include "game/missions/TimerController.h"
#include "game/progress/GameData.h"

namespace app {
namespace {

using content::GameHud;
using content::GameScene;
using content::MenuScene;

constexpr int kTutorialMission = game::MissionData::kTutorialMission;
// Real time for the splash, and for a scene change behind the loading panel after its ad.
constexpr double kSceneChangeLimit = 30;
// How long a player gives a control to become pressable, and a video to pay.
constexpr double kTapLimit = 10;
constexpr double kVideoLimit = 10;
// A player's look at the menu before touching it, and at a result panel before leaving it.
constexpr double kLookSeconds = 2;
// The double-reward offer appears 1 s after the panel; the ad that pays it lasts seconds.
constexpr double kOfferLimit = 10;
constexpr double kRewardLimit = 30;
// The progress line is refreshed twice a second of real time.
constexpr int kProgressFrames = 30;

int numberIn(const engine::Text& text) {
  int value = 0;
  const std::string& s = text.text();
  std::from_chars(s.data(), s.data() + s.size(), value);
  return value;
}

bool shown(const engine::SceneObject* object) {
  return object && object->activeInHierarchy();
}

template <class T>
bool shown(const engine::Ref<T>& ref) {
  if constexpr (std::is_same_v<T, engine::SceneObject>)
    return shown(ref.get());
  else
    return ref.get() && shown(&ref->object());
}

// A player reads the controls lesson the first mission opens with, then closes it to see the
// way ahead.
void closeLessons(const GameHud& hud) {
  for (size_t i = 0; i < hud.lessons.size(); ++i)
    if (shown(hud.lessons[i]) && hud.lessonBack[i].get()) HeadlessHost::press(*hud.lessonBack[i]);
}

// The one line on a terminal that follows the player, rewritten in place and never wider than
// the terminal so that no redraw wraps onto a second row.
void showLine(std::string_view line) {
  std::cout << "\r\033[K" << fitToColumns(line, terminalColumns()) << std::flush;
}

void showProgress(const GameScene& scene) {
  const game::AeroplaneController* plane = scene.plane.get();
  const game::MissionPath* path = scene.path.get();
  const GameHud& hud = scene.hud;
  if (!plane || !path || !hud.clock.get()) return;
  size_t count = path->Checkpoints.size();
  size_t at = std::min(static_cast<size_t>(std::max(path->index, 0)) + 1, count);
  std::string instruction = hud.instruction.get() ? hud.instruction->text() : std::string{};
  std::string line = fmt::format("{}  speed {:5.1f}  altitude {:6.1f}  checkpoint {} of {}  {}",
                                 hud.clock->TimerText->text(), plane->ForwardSpeed(),
                                 plane->Altitude(), at, count, instruction);
  showLine(line);
}

}  // namespace

GamePlayer::GamePlayer(engine::Engine& engine, bool realtime, std::shared_ptr<MenuScene> menu,
                       std::shared_ptr<GameScene> game)
    : engine_(engine),
      headless_(std::make_unique<HeadlessHost>(engine, realtime)),
      host_(*headless_),
      menu_(std::move(menu)),
      game_(std::move(game)),
      terminal_(isatty(STDOUT_FILENO) == 1) {}

GamePlayer::GamePlayer(engine::Engine& engine, FrameSource& frames, std::shared_ptr<MenuScene> menu,
                       std::shared_ptr<GameScene> game)
    : engine_(engine),
      host_(frames),
      menu_(std::move(menu)),
      game_(std::move(game)),
      terminal_(isatty(STDOUT_FILENO) == 1) {}

void GamePlayer::narrate(std::string_view step) {
  if (terminal_) showLine(step);
}

bool GamePlayer::fail(std::string message) {
  // The line is cleared for the error that follows on standard error.
  if (terminal_) std::cout << "\r\033[K" << std::flush;
  error_ = std::move(message);
  return false;
}

bool GamePlayer::tap(const char* what, engine::Button* button) {
  if (!button) return fail(fmt::format("the {} control is missing", what));
  if (!host_.runUntil([&] { return button->isPressable(); }, kTapLimit) ||
      !HeadlessHost::press(*button))
    return fail(fmt::format("the {} control could not be pressed", what));
  return true;
}

bool GamePlayer::waitForMenu(int builds) {
  bool opened = host_.runUntil(
      [&] { return menu_->builds != builds && engine_.scene().name() == MenuScene::kSceneName; },
      kSceneChangeLimit);
  if (!opened) return fail("the menu did not open");
  // Its first frame runs every start of the menu.
  host_.frame();
  return true;
}

bool GamePlayer::waitForFlight(int builds) {
  narrate("flight: loading…");
  bool opened = host_.runUntil(
      [&] { return game_->builds != builds && engine_.scene().name() == GameScene::kSceneName; },
      kSceneChangeLimit);
  return opened || fail("the flight did not open");
}

bool GamePlayer::boot() {
  int builds = menu_->builds;
  narrate("splash…");
  engine_.loadSceneNow(content::SplashSceneBuilder::kSceneName);
  return waitForMenu(builds);
}

GamePlayer::Greeting GamePlayer::greet() {
  Greeting paid;
  narrate("main menu…");
  host_.runFor(kLookSeconds);
  if (shown(menu_->welcomePopup)) {
    narrate("main menu: claiming the welcome bonus");
    int before = game::GameData::GetTotalCash();
    if (tap("welcome bonus", menu_->claimWelcome.get())) host_.frame();
    paid.welcomeBonus = game::GameData::GetTotalCash() - before;
  }
  engine::Button* daily = menu_->dailyReward.get();
  if (daily && daily->isPressable() && HeadlessHost::press(*daily)) {
    narrate("main menu: watching the daily reward video");
    // The video plays and, once it has paid, the control is withdrawn; without a video to show
    // nothing happens and the player moves on.
    int before = game::GameData::GetTotalCash();
    host_.runUntil([&] { return !daily->interactable(); }, kVideoLimit);
    host_.runFor(kLookSeconds);
    paid.dailyReward = game::GameData::GetTotalCash() - before;
  }
  return paid;
}

bool GamePlayer::unlockWithDeveloperControls(int mission) {
  if (shown(menu_->levelsPanel) && !tap("back", menu_->levelsBack.get())) return false;
  narrate("main menu: unlocking missions with the developer controls");
  // Each press opens the lowest locked mission.
  for (int i = 0; i <= mission && game::GameData::GetMissionUnlocked(mission) != 1; ++i) {
    if (!tap("unlock one level", menu_->unlockNextMission.get())) return false;
  }
  return true;
}

bool GamePlayer::openMission(int mission) {
  if (!shown(menu_->levelsPanel)) return fail("the mission selection did not open");
  narrate(fmt::format("mission selection: {}", missionName(mission)));
  // It opens on the page of the furthest mission; a player pages on to the chosen one.
  int page = mission / MenuScene::kMissionsPerPage;
  for (int i = 0; i < 8 && menu_->levels->MissionPageIndex != page; ++i) {
    if (!tap("next page", menu_->nextPage.get())) return false;
  }
  engine::Button* button = menu_->missionButtons.at(static_cast<size_t>(mission)).get();
  if (!button || !button->isPressable()) {
    return fail(
        "it is locked on this save: fly the missions before it, or start with --developer to "
        "unlock it");
  }
  if (!tap("mission", button) || !tap("play", menu_->summaryPlay.get())) return false;
  host_.frame();
  return shown(menu_->garagePanel) || fail("the garage did not open");
}

bool GamePlayer::chooseAircraft(const Choice& choice) {
  game::GarageGUI& garage = *menu_->garage;
  auto count = static_cast<int>(garage.mAircrafts.size());
  narrate("garage: choosing the aircraft");
  auto browseTo = [&](int index) {
    for (int i = 0; i < count && garage.CurrentIndex != index; ++i) {
      if (!tap("next aircraft", menu_->nextAircraft.get())) return false;
    }
    return garage.CurrentIndex == index ||
           fail(fmt::format("the garage has no aircraft {}", index));
  };
  if (choice.buy) {
    int a = *choice.buy;
    if (!browseTo(a)) return false;
    int price = garage.mAircraftPrice.at(static_cast<size_t>(a));
    if (game::GameData::GetAircraftUnlocked(a) != 1 && game::GameData::GetTotalCash() >= price &&
        tap("buy", menu_->buy.get()))
      garage_.bought = game::GameData::GetAircraftUnlocked(a) == 1;
  }
  std::optional<int> wanted = choice.aircraft ? choice.aircraft : choice.buy;
  if (wanted && !browseTo(*wanted)) return false;
  if (!shown(menu_->choose)) {
    // Locked: a player may fly it for this visit after a video.
    if (!tap("try aircraft", menu_->tryAircraft.get())) return false;
    host_.runUntil([&] { return shown(menu_->choose); }, kVideoLimit);
    garage_.tried = shown(menu_->choose);
    if (!shown(menu_->choose)) {
      return fail(fmt::format(
          "aircraft {} is locked and no trial video paid: buy it with --buy {} when the cash "
          "covers its price",
          garage.CurrentIndex, garage.CurrentIndex));
    }
  }
  garage_.aircraft = garage.CurrentIndex;
  narrate(fmt::format("garage: aircraft {} chosen", garage.CurrentIndex));
  return tap("choose", menu_->choose.get());
}

GamePlayer::Start GamePlayer::start(const Choice& choice) {
  error_.clear();
  garage_ = {};
  int builds = game_->builds;
  if (choice.mission == kTutorialMission) {
    // The tutorial flight is replayed from the settings screen.
    narrate("settings: playing the tutorial flight");
    if (!tap("settings", menu_->openSettings.get()) ||
        !tap("play tutorial", menu_->settings.playTutorial.get()))
      return Start::Failed;
    return waitForFlight(builds) ? Start::Tutorial : Start::Failed;
  }
  if (choice.developer && game::GameData::GetMissionUnlocked(choice.mission) != 1 &&
      !unlockWithDeveloperControls(choice.mission))
    return Start::Failed;
  if (!shown(menu_->levelsPanel)) {
    if (!tap("touch to start", menu_->touchToStart.get())) return Start::Failed;
    host_.frame();
    // With the tutorial flag at 0, touch to start flies the tutorial.
    if (menu_->menu.get() && menu_->menu->TutorialNumber == 0)
      return waitForFlight(builds) ? Start::Tutorial : Start::Failed;
  }
  if (!openMission(choice.mission) || !chooseAircraft(choice)) return Start::Failed;
  // The interstitial before the flight plays, or is skipped, and the garage's play follows.
  return waitForFlight(builds) ? Start::Mission : Start::Failed;
}

bool GamePlayer::openGarage(const Choice& choice) {
  error_.clear();
  if (choice.mission == kTutorialMission)
    return fail("the tutorial flight has no garage: it starts from the settings screen");
  if (choice.developer && game::GameData::GetMissionUnlocked(choice.mission) != 1 &&
      !unlockWithDeveloperControls(choice.mission))
    return false;
  if (!shown(menu_->levelsPanel)) {
    if (!tap("touch to start", menu_->touchToStart.get())) return false;
    host_.frame();
    if (menu_->menu.get() && menu_->menu->TutorialNumber == 0)
      return fail("touch to start opened the controls tutorial (this save's tutorial flag is 0)");
  }
  return openMission(choice.mission);
}

std::optional<FlightResult> GamePlayer::fly() {
  const GameHud& hud = game_->hud;
  int cashBefore = game::GameData::GetTotalCash();
  bool ended = host_.runUntil(
      [&] {
        if (terminal_ && ++frames_ % kProgressFrames == 0) showProgress(*game_);
        if (watcher_) watcher_();
        closeLessons(hud);
        return shown(hud.completedPanel) || shown(hud.failedPanel);
      },
      kMissionLimit);
  if (terminal_) std::cout << "\r\033[K" << std::flush;
  if (!ended) return std::nullopt;
  FlightResult r;
  r.mission = game::GameData::CurrentMission;
  r.completed = shown(hud.completedPanel);
  const GameHud::ResultTexts& texts = r.completed ? hud.completed : hud.failed;
  r.title = texts.title->text();
  r.number = texts.number->text();
  r.reward = numberIn(*texts.reward);
  r.bonus = numberIn(*texts.bonus);
  r.time = texts.time->text();
  r.cashBefore = cashBefore;
  r.garage = garage_;
  return r;
}

std::optional<FlightResult> GamePlayer::flyTutorial() {
  engine::SceneObject* done = engine_.find("Canvas/TutorialMissionCompleted");
  engine::SceneObject* failed = engine_.find("Canvas/TutorialMissionFailed");
  if (!done || !failed) return std::nullopt;
  int cashBefore = game::GameData::GetTotalCash();
  bool ended = host_.runUntil(
      [&] {
        if (terminal_ && ++frames_ % kProgressFrames == 0) showProgress(*game_);
        if (watcher_) watcher_();
        return done->activeInHierarchy() || failed->activeInHierarchy();
      },
      kMissionLimit);
  if (terminal_) std::cout << "\r\033[K" << std::flush;
  if (!ended) return std::nullopt;
  FlightResult r;
  r.mission = kTutorialMission;
  r.title = "Tutorial";
  r.number = "Tutorial flight";
  r.completed = done->activeInHierarchy();
  r.time = game_->hud.clock->TimerText->text();
  r.cashBefore = cashBefore;
  if (r.completed) {
    // A completed tutorial opens the mission list by itself.
    int builds = menu_->builds;
    if (!waitForMenu(builds)) r.completed = false;
  }
  r.cashAfter = game::GameData::GetTotalCash();
  return r;
}

void GamePlayer::takeDoubleReward(FlightResult& r) {
  const GameHud& hud = game_->hud;
  if (!host_.runUntil([&] { return shown(hud.doubleOffer); }, kOfferLimit)) return;
  int before = numberIn(*hud.completed.bonus);
  host_.runUntil([&] { return numberIn(*hud.completed.bonus) != before; }, kRewardLimit);
  r.bonus = numberIn(*hud.completed.bonus);
}

bool GamePlayer::leaveForMenu(const FlightResult& r) {
  host_.runFor(kLookSeconds);
  const GameHud& hud = game_->hud;
  int builds = menu_->builds;
  engine::Button* home = r.completed ? hud.completedHome.get() : hud.failedHome.get();
  // The home button's interstitial plays, or is skipped, and the way home follows.
  if (!tap("home", home) || !waitForMenu(builds)) return false;
  host_.runFor(kLookSeconds);
  return true;
}

}  // namespace app
