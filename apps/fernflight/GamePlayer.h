#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "apps/fernflight/HeadlessHost.h"

namespace engine {
class Engine;
}

namespace content {
struct GameScene;
struct MenuScene;
}  // namespace content

namespace app {

/// What the garage did before a flight: which aircraft flew, and whether it was bought or tried
/// for a video first (neither: it was owned).
struct GarageVisit {
  int aircraft = -1;  // -1: no garage (the tutorial flight)
  bool bought = false;
  bool tried = false;
};

/// What one flight's result panel said, and the balance around it.
struct FlightResult {
  int mission = 0;
  std::string title;
  std::string number;
  bool completed = false;
  int reward = 0;
  int bonus = 0;
  std::string time;
  int cashBefore = 0;
  int cashAfter = 0;
  GarageVisit garage;
};

/// Plays the game headless as a player would, through its screens only: it looks at what is
/// shown and presses what a player can press, and the game does the rest. The flights
/// themselves are flown by the game scene's autopilot.
class GamePlayer {
 public:
  /// The longest a flight may take before the player gives up on it, in seconds of real time on
  /// the host's clock (which is game time while the game runs unpaused).
  static constexpr double kMissionLimit = 1200;

  /// What to fly and with what.
  struct Choice {
    int mission = 0;
    /// The aircraft to fly; none takes what the garage opens on (the best owned).
    std::optional<int> aircraft;
    /// Buys this aircraft first when it is not owned and the balance covers its price.
    std::optional<int> buy;
    /// Opens locked missions with the developer controls (shown with the developer flag).
    bool developer = false;
  };

  /// How the way from the menu to a flight went.
  enum class Start {
    Mission,   // the chosen mission's flight has opened
    Tutorial,  // touch to start flew the controls tutorial instead (tutorial flag 0)
    Failed,    // see `error()`
  };

  /// A player on the headless host.
  GamePlayer(engine::Engine& engine, bool realtime, std::shared_ptr<content::MenuScene> menu,
             std::shared_ptr<content::GameScene> game);
  /// A player whose frames come from `frames` (a window), which must outlive it.
  GamePlayer(engine::Engine& engine, FrameSource& frames, std::shared_ptr<content::MenuScene> menu,
             std::shared_ptr<content::GameScene> game);

  /// Opens the game at its splash and waits for the menu.
  bool boot();
  /// What the main menu paid on arrival.
  struct Greeting {
    int welcomeBonus = 0;
    int dailyReward = 0;
  };
  /// At the main menu: looks at it a moment, claims the welcome bonus when it is offered, and
  /// the daily reward through its video when that is offered.
  Greeting greet();
  /// From the menu into the flight of `choice`: touch to start, the mission's page, its
  /// summary, the garage (buy, browse, try), choose. The tutorial flight (mission 16) starts
  /// from the settings screen.
  Start start(const Choice& choice);
  /// From the menu to the garage of `choice.mission` (touch to start, its page, its summary),
  /// where a player takes over; false (see `error()`) when it did not open.
  bool openGarage(const Choice& choice);
  /// Flies the open mission to its result panel and reads it out; nothing when none came.
  std::optional<FlightResult> fly();
  /// Flies the open tutorial flight to its outcome; a completed one returns to the mission list.
  std::optional<FlightResult> flyTutorial();
  /// Lets the double-reward offer's countdown run out, so that its video pays the doubled
  /// reward; updates the bonus read out.
  void takeDoubleReward(FlightResult& result);
  /// Leaves the result panel after a player's look at it, through its home button, and waits
  /// for the menu.
  bool leaveForMenu(const FlightResult& result);

  /// Why the last step failed, as a line for the player.
  const std::string& error() const { return error_; }
  /// Real seconds played so far.
  double elapsed() const { return host_.elapsed(); }
  /// Whether standard output is a terminal that shows a progress line through the splash, the
  /// menus and each flight.
  void setProgressLine(bool show) { terminal_ = show; }
  /// Calls `watch` after every frame of a flight (`fly`, `flyTutorial`), to record it.
  void setFlightWatcher(std::function<void()> watch) { watcher_ = std::move(watch); }

 private:
  bool tap(const char* what, engine::Button* button);
  bool waitForMenu(int builds);
  bool waitForFlight(int builds);
  bool unlockWithDeveloperControls(int mission);
  bool openMission(int mission);
  bool chooseAircraft(const Choice& choice);
  bool fail(std::string message);
  // Shows the step the player is at on the progress line, on a terminal.
  void narrate(std::string_view step);

  engine::Engine& engine_;
  std::unique_ptr<HeadlessHost> headless_;
  FrameSource& host_;
  std::shared_ptr<content::MenuScene> menu_;
  std::shared_ptr<content::GameScene> game_;
  bool terminal_;
  int frames_ = 0;
  std::string error_;
  GarageVisit garage_;
  std::function<void()> watcher_;
};

}  // namespace app
