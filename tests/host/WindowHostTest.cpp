/*
 * Drives the window host through whole frames and checks display detection, frame timing, event
 * dispatch, shutdown and focus reports. Except for the display check, each test builds its own
 * offscreen game. Input reaches the host through SDL's event queue, so an event has to be pushed
 * before the frame that is meant to see it. Results are then read from the host itself or from the
 * counters of a probe component placed in the scene.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiCanvas.h"
#include "host/OffscreenGame.h"
#include "host/WindowHost.h"
#include "host/WorldRenderer.h"

namespace {

using host_test::OffscreenGame;

// Counts what the engine tells the application.
struct ApplicationProbe final : engine::Component {
  int focusLost = 0;
  int focusGained = 0;
  int quits = 0;
  void onApplicationFocus(bool focused) override { ++(focused ? focusGained : focusLost); }
  void onApplicationQuit() override { ++quits; }
};

// SDL_PushEvent copies the event into its queue, so the local may go out of scope before a frame
// handles it.
void pushKey(SDL_Keycode key) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = key;
  SDL_PushEvent(&event);
}

TEST(WindowHost, NamesWhatIsMissingWithoutADisplay) {
  struct Case {
    const char* display;
    const char* driver;
    bool opens;
  };
  // An empty variable counts as unset, as the last row shows. Naming x11 is not enough without
  // DISPLAY, whereas offscreen and dummy need no display at all.
  for (Case c : {Case{nullptr, nullptr, false},
                 {":0", nullptr, true},
                 {nullptr, "offscreen", true},
                 {nullptr, "dummy", true},
                 {nullptr, "x11", false},
                 {"", "", false}}) {
    auto set = [](const char* name, const char* value) {
      if (value)
        setenv(name, value, 1);
      else
        unsetenv(name);
    };
    set("DISPLAY", c.display);
    set("SDL_VIDEODRIVER", c.driver);
    // Cleared in every round so that a Wayland session around the test run cannot affect the
    // result.
    unsetenv("WAYLAND_DISPLAY");
    std::optional<std::string> missing = host::WindowHost::missingDisplay();
    EXPECT_EQ(!missing, c.opens) << (c.display ? c.display : "(none)") << " "
                                 << (c.driver ? c.driver : "(none)");
    if (missing) {
      EXPECT_NE(missing->find("SDL_VIDEODRIVER=offscreen"), std::string::npos);
    }
  }
}

TEST(WindowHost, RunsFixedFramesAndSizesEveryCanvasToTheDrawable) {
  OffscreenGame game(400, 300);
  auto& canvas = game.engine().createObject("Canvas").addComponent<engine::UiCanvas>();
  int before = 0, after = 0;
  game.window().addBeforeTick([&](double seconds) {
    EXPECT_DOUBLE_EQ(seconds, 1.0 / 60);
    ++before;
  });
  game.window().addAfterTick([&](double) { ++after; });
  game.run(3);
  EXPECT_EQ(game.window().frames(), 3);
  EXPECT_DOUBLE_EQ(game.window().elapsed(), 3.0 / 60);
  EXPECT_EQ(before, 3);
  EXPECT_EQ(after, 3);
  // Compared with the host's own pixel size, not with the 400 by 300 asked for, so the check also
  // holds where the two differ.
  EXPECT_EQ(canvas.screenSize().x, static_cast<float>(game.window().widthPx()));
  EXPECT_EQ(canvas.screenSize().y, static_cast<float>(game.window().heightPx()));
  EXPECT_EQ(game.pixels().width(), game.window().widthPx());
}

TEST(WindowHost, EventHandlersSeeEventsFirstAndMayTakeThem) {
  OffscreenGame game(320, 180);
  std::vector<SDL_Keycode> seen;
  game.window().addEventHandler([&](const SDL_Event& e) {
    // Returning false leaves the event to the host, which is how F3 is both recorded here and
    // still switches the wireframes.
    if (e.type != SDL_KEYDOWN) return false;
    seen.push_back(e.key.keysym.sym);
    return e.key.keysym.sym == SDLK_F1;  // takes F1, so the overlay stays hidden
  });
  pushKey(SDLK_F1);
  pushKey(SDLK_F3);
  game.run(1);
  EXPECT_EQ(seen, (std::vector<SDL_Keycode>{SDLK_F1, SDLK_F3}));
  EXPECT_FALSE(game.window().overlayVisible());
  EXPECT_TRUE(game.window().renderer().showWireframes()) << "F3 reached the host";
}

TEST(WindowHost, ClosingTheWindowOrQuittingTheGameEndsTheFramesOnce) {
  for (bool fromGame : {false, true}) {
    OffscreenGame game(320, 180);
    auto& probe = game.engine().createObject("Probe").addComponent<ApplicationProbe>();
    game.run(1);
    if (fromGame) {
      game.engine().device().quit();
    } else {
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    }
    // The frame that meets the quit already returns false. The second call checks that asking
    // again neither restarts the frames nor tells the probe twice.
    EXPECT_FALSE(game.window().frame());
    EXPECT_FALSE(game.window().frame());
    EXPECT_FALSE(game.window().open());
    EXPECT_EQ(probe.quits, 1) << (fromGame ? "the game quit" : "the window closed");
  }
}

TEST(WindowHost, TellsTheGameWhenTheWindowLosesAndRegainsFocus) {
  OffscreenGame game(320, 180);
  auto& probe = game.engine().createObject("Probe").addComponent<ApplicationProbe>();
  game.run(1);
  // Focus may already have been reported during the first frame, so only the change from these
  // counts is checked.
  int lost = probe.focusLost, gained = probe.focusGained;
  for (Uint8 change : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = change;
    event.window.windowID = SDL_GetWindowID(game.window().window());
    SDL_PushEvent(&event);
  }
  game.run(1);
  EXPECT_EQ(probe.focusLost, lost + 1);
  EXPECT_EQ(probe.focusGained, gained + 1);
}

}  // namespace
