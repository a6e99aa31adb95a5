/*
 * Plays by pushing SDL key events and running the game a frame at a time. Over a menu it compares
 * the place of the focused control with the target's and taps one arrow a frame until they are the
 * same control. In flight it reads the autopilot's guidance each frame, works out which keys
 * should be down, and a table of held keys turns that into presses and releases. Both push first
 * and then run the frame that takes the events in.
 */
#include "host/KeyPilot.h"

#include <fmt/format.h>

#include <cmath>

#include "content/game/GameScene.h"
#include "engine/ui/HoldButton.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiControl.h"
#include "engine/ui/UiEvents.h"
#include "engine/ui/UiRect.h"
#include "game/flight/ArrowStick.h"
#include "game/flight/Autopilot.h"
#include "game/flight/GUIManager.h"
#include "game/progress/GameData.h"

namespace host_test {
namespace {

engine::Vector2 centreOf(const engine::UiControl& control) {
  const engine::UiRect& rect = *control.rect();
  return rect.canvas()->canvasToScreen(rect.canvasRect().center());
}

}  // namespace

void KeyPilot::push(SDL_Keycode key, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.sym = key;
  SDL_PushEvent(&e);
}

void KeyPilot::hold(SDL_Keycode key, bool down) {
  // A key not seen before is entered as up, so letting go of it pushes nothing. Events go out only
  // on a change, which lets `flyFrame` state every key anew each frame.
  bool& now = held_[key];
  if (now == down) return;
  now = down;
  push(key, down);
}

void KeyPilot::tap(SDL_Keycode key) {
  push(key, true);
  push(key, false);
}

void KeyPilot::releaseKeys() {
  for (auto& [key, down] : held_)
    hold(key, false);
}

bool KeyPilot::pressByKeys(engine::UiControl& target, int steps) {
  engine::Engine& engine = game_.engine();
  for (int i = 0; i < steps; ++i) {
    engine::UiControl* focused = engine::UiEvents::focused(engine);
    if (focused == &target) {
      tap(SDLK_RETURN);
      game_.run(1);
      return true;
    }
    // With nothing focused there is no direction to work out, so Down is tapped to bring a focus
    // about.
    SDL_Keycode key = SDLK_DOWN;
    if (focused) {
      engine::Vector2 d = centreOf(target) - centreOf(*focused);
      // Along the longer way first; across when that way has nothing more.
      bool across = i % 6 >= 4;
      // Steps 0 to 3 of every six take the longer way, 4 and 5 the shorter. With the target 300
      // right and 40 below, that is four taps of Right, then two of Down, which gets round a row
      // that has ended.
      bool horizontal = (std::abs(d.x) > std::abs(d.y)) != across;
      if (horizontal)
        key = d.x > 0 ? SDLK_RIGHT : SDLK_LEFT;
      else
        key = d.y > 0 ? SDLK_UP : SDLK_DOWN;
    }
    tap(key);
    game_.run(1);
  }
  error_ = fmt::format("the focus never reached {}", target.object().path());
  return false;
}

void KeyPilot::flyFrame() {
  content::GameScene& scene = game_.game();
  const content::GameHud& hud = scene.hud;
  const game::AutopilotGuidance& g = scene.autopilot->guidance();
  int scheme = game::GameData::GetDefaultControls();
  float side = 0, tip = 0;
  if (scheme == 1) {
    // An arrow moves the stick at its own pace: hold whichever brings it nearest the guidance.
    const game::ArrowStick& arrows = *hud.arrows[game::GameData::GetDefaultLayout() == 0 ? 0 : 1];
    auto choose = [&](float now, float wanted) {
      // No key is the starting choice, and an arrow replaces it only if it ends the frame strictly
      // nearer, so a tie leaves both keys up.
      float best = 0, gap = std::abs(arrows.next(now, 0, 1.f / 60) - wanted);
      for (float t : {-1.f, 1.f}) {
        float d = std::abs(arrows.next(now, t, 1.f / 60) - wanted);
        if (d < gap) {
          gap = d;
          best = t;
        }
      }
      return best;
    };
    side = choose(arrows.x(), g.stickX);
    tip = choose(arrows.y(), g.stickY);
  } else {
    // Keys push a joystick all the way or not at all: on and off in the right proportion.
    sideSum_ += g.stickX;
    tipSum_ += g.stickY;
    // A steady 0.4 sums to 0.4 (no key), 0.8 (press, -0.2 left), 0.2, 0.6 (press, -0.4 left) and
    // 0: pressed two frames in five.
    side = sideSum_ > 0.5f ? 1.f : (sideSum_ < -0.5f ? -1.f : 0.f);
    tip = tipSum_ > 0.5f ? 1.f : (tipSum_ < -0.5f ? -1.f : 0.f);
    sideSum_ -= side;
    tipSum_ -= tip;
  }
  hold(SDLK_RIGHT, side > 0);
  hold(SDLK_LEFT, side < 0);
  // Up climbs (the stick back), down dives.
  hold(SDLK_DOWN, tip > 0);
  hold(SDLK_UP, tip < 0);

  float lever = hud.throttle->value();
  // The 0.015 either side keeps R and F from alternating: for 0.5, R is held below 0.485 and F
  // above 0.515. At the ends the margin is dropped, so the lever goes fully to 1 or 0.
  hold(SDLK_r, g.lever >= 1 ? lever < 1 : lever < g.lever - 0.015f);
  hold(SDLK_f, g.lever <= 0 ? lever > 0 : lever > g.lever + 0.015f);
  hold(SDLK_SPACE, g.brakes);
  // G switches the gear, so a second tap too soon could undo the first; after a tap at least ten
  // frames pass without another.
  if (++sinceGear_ > 10 && hud.hud->GearDown() != g.gearDown) {
    tap(SDLK_g);
    sinceGear_ = 0;
  }
  game_.run(1);
}

}  // namespace host_test
