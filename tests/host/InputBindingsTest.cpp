/*
 * Checks what the bindings make of mouse, finger, key and game controller input over the flight
 * HUD and the menu. The fixture fills in SDL events and pushes them onto SDL's queue, where they
 * wait until `game.run` steps frames; so a test pushes first, runs, and then reads the HUD
 * widgets, the camera or the virtual input. A pad takes another path: a virtual joystick's axes
 * are set directly, and SDL calls back into it for rumbles. The last test opens no game and only
 * walks the binding table.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "content/game/GameScene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/input/OnScreenJoystick.h"
#include "engine/input/VirtualInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/HoldButton.h"
#include "engine/ui/Image.h"
#include "engine/ui/JoystickPad.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/TouchArea.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiEvents.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiRect.h"
#include "game/flight/AeroplaneController.h"
#include "game/flight/ArrowStick.h"
#include "game/flight/GUIManager.h"
#include "game/flight/MouseLookCamera.h"
#include "game/progress/GameData.h"
#include "host/InputBindings.h"
#include "host/OffscreenGame.h"

namespace {

using host_test::OffscreenGame;

// The first mission in a small offscreen window with the bindings on, its lesson closed and
// the camera's touch area shown; events are pushed as SDL would deliver them.
struct Bindings : ::testing::Test {
  OffscreenGame game{480, 270};
  // Built on the game's window, so it must stay declared after `game`: members are destroyed in
  // reverse order, and the bindings go while the window still exists.
  host::InputBindings bindings{game.window()};
  const content::GameHud& hud() { return game.game().hud; }

  void fly(int scheme = 1) {
    game::GameData::SetDefaultControls(scheme);
    game.startMission(0);
    // 75 frames of 1/60 s are 1.25 s. Only then are the lesson's back buttons looked at, and only
    // those that can be pressed at that moment are clicked.
    game.run(75);
    for (const auto& back : hud().lessonBack)
      if (back->isPressable()) back->click();
  }
  // Where a widget's centre is in the window: pixels from its top-left corner.
  SDL_Point at(const engine::Component& widget, engine::Vector2 offset = {}) {
    const engine::UiRect& rect = *widget.object().getComponent<engine::UiRect>();
    engine::Vector2 p = rect.canvas()->canvasToScreen(rect.canvasRect().center()) + offset;
    // Canvas screen positions count y upwards and SDL counts it downwards, so y is flipped: in a
    // window 270 pixels high, 20 above the bottom becomes 250. The offset is added before the
    // flip, so a negative y offset points lower in the window.
    return {static_cast<int>(p.x), game.window().heightPx() - static_cast<int>(p.y)};
  }
  void mouse(Uint32 type, SDL_Point p) {
    SDL_Event e{};
    e.type = type;
    // SDL_Event is a union, and motion and button events lay out their position differently; it
    // must be written through the member that matches the type.
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = p.x;
      e.motion.y = p.y;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = p.x;
      e.button.y = p.y;
    }
    SDL_PushEvent(&e);
  }
  void finger(Uint32 type, SDL_FingerID id, SDL_Point p) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    // SDL reports a finger's place as a fraction of the window, not in pixels: x 240 in a window
    // 480 wide is sent as 0.5.
    e.tfinger.x = static_cast<float>(p.x) / static_cast<float>(game.window().widthPx());
    e.tfinger.y = static_cast<float>(p.y) / static_cast<float>(game.window().heightPx());
    SDL_PushEvent(&e);
  }
  void key(SDL_Keycode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = code;
    SDL_PushEvent(&e);
  }
  bool fire1() { return engine::input().button("Fire1"); }
};

TEST_F(Bindings, TheMouseDragsTheThrottleLeverUpAndClicksTheGear) {
  fly();
  SDL_Point foot = at(*hud().throttle, {0, -20});
  mouse(SDL_MOUSEBUTTONDOWN, foot);
  mouse(SDL_MOUSEMOTION, {foot.x + 30, 0});  // up past the top, and off the track
  game.run(2);
  EXPECT_EQ(hud().throttle->value(), 1.f);
  EXPECT_GT(engine::input().axis("Vertical"), 0.f) << "the lever opens the throttle";
  mouse(SDL_MOUSEBUTTONUP, {foot.x + 30, 0});
  game.run(30);
  EXPECT_GT(game.game().plane->Throttle(), 0.1f);

  // The state before the click is kept and compared for a change, so the test does not depend on
  // whether the flight starts with the gear down.
  bool down = hud().hud->GearDown();
  mouse(SDL_MOUSEBUTTONDOWN, at(*hud().gearButton));
  mouse(SDL_MOUSEBUTTONUP, at(*hud().gearButton));
  game.run(1);
  EXPECT_NE(hud().hud->GearDown(), down) << "a click on the gear button switches the gear";
}

TEST_F(Bindings, TheBrakeIsHeldWhileTheSpaceBarOrAFingerIsDown) {
  fly();
  key(SDLK_SPACE, true);
  game.run(2);
  EXPECT_TRUE(fire1());
  EXPECT_EQ(hud().hud->Break, 1);
  key(SDLK_SPACE, false);
  game.run(1);
  EXPECT_FALSE(fire1());

  // Two fingers at once: one holds the brake, the other pushes the lever.
  finger(SDL_FINGERDOWN, 5, at(*hud().brakeButton));
  finger(SDL_FINGERDOWN, 6, at(*hud().throttle));
  game.run(1);
  EXPECT_TRUE(fire1());
  EXPECT_NEAR(hud().throttle->value(), 0.5f, 0.05f);
  finger(SDL_FINGERMOTION, 5, {10, 10});  // the brake finger wanders: still held
  // Lifting finger 6 must not let go of the brake, which finger 5 still holds: each finger is
  // followed by its own id.
  finger(SDL_FINGERUP, 6, at(*hud().throttle));
  game.run(1);
  EXPECT_TRUE(fire1());
  // The finger lifts far from the button it pressed; the hold must end all the same, or the brake
  // would stick.
  finger(SDL_FINGERUP, 5, {10, 10});
  game.run(1);
  EXPECT_FALSE(fire1());
}

TEST_F(Bindings, ADragOverTheTouchAreaOrbitsTheCamera) {
  fly();
  auto& camera = *game.engine().find("FlightCamera")->getComponent<game::MouseLookCamera>();
  SDL_Point middle = at(*hud().touch);
  mouse(SDL_MOUSEBUTTONDOWN, middle);
  game.run(1);
  // Fatal on purpose: without a look around under way, the yaw comparison below would say nothing
  // about dragging.
  ASSERT_TRUE(camera.isRotating);
  float yaw = camera.rotationY;
  mouse(SDL_MOUSEMOTION, {middle.x + 60, middle.y});
  game.run(1);
  EXPECT_GT(camera.rotationY, yaw + 5);
  EXPECT_EQ(engine::input().axis("Mouse X"), 0.f) << "a look around never steers";
  mouse(SDL_MOUSEBUTTONUP, {middle.x + 60, middle.y});
  game.run(1);
  EXPECT_FALSE(camera.isRotating);
}

TEST_F(Bindings, LosingTheWindowsFocusLetsGoOfEveryControl) {
  fly();
  // Three holds of different kinds are started together, two keys and a finger on the touch area,
  // so that one focus event has to end them all.
  key(SDLK_SPACE, true);
  key(SDLK_LEFT, true);
  finger(SDL_FINGERDOWN, 9, at(*hud().touch));
  game.run(2);
  ASSERT_TRUE(fire1());
  ASSERT_TRUE(hud().arrows[0]->left->held());
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  e.window.windowID = SDL_GetWindowID(game.window().window());
  SDL_PushEvent(&e);
  game.run(2);
  EXPECT_FALSE(fire1());
  EXPECT_FALSE(hud().arrows[0]->left->held());
  EXPECT_FALSE(hud().touch->touched());
  EXPECT_FALSE(
      game.engine().find("FlightCamera")->getComponent<game::MouseLookCamera>()->isRotating);
  // The keys go up only after the checks, so the releases seen above can come from nothing but the
  // lost focus.
  key(SDLK_SPACE, false);
  key(SDLK_LEFT, false);
}

// A game controller that SDL makes up: the sticks, triggers and buttons of a standard pad.
struct VirtualPad {
  // The device index SDL gave when the pad was attached, negative if that failed. `joystick` is
  // the open handle, and null means there is nothing to detach.
  int index = -1;
  SDL_Joystick* joystick = nullptr;
  int rumbles = 0;
  VirtualPad() {
    // An offscreen window never has the focus, and SDL keeps a pad's input from an unfocused
    // game unless told otherwise.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    // The masks say which inputs the made-up mapping binds.
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    // The MAX constants are one past the last input, so shifting 1 by them and taking one away
    // sets a bit for every input below.
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    desc.name = "Test pad";
    // SDL keeps this address for the rumble callback, so the pad must not be copied or moved while
    // it is attached.
    desc.userdata = this;
    // SDL takes a plain function pointer here, so the lambda captures nothing and reaches the pad
    // through `userdata`. Returning 0 reports success.
    desc.Rumble = [](void* self, Uint16, Uint16) {
      ++static_cast<VirtualPad*>(self)->rumbles;
      return 0;
    };
    index = SDL_JoystickAttachVirtualEx(&desc);
    joystick = SDL_JoystickOpen(index);
  }
  void axis(SDL_GameControllerAxis a, Sint16 value) {
    // The value waits in the virtual device until SDL next updates its joysticks, so frames must
    // run before the game can see it.
    SDL_JoystickSetVirtualAxis(joystick, a, value);
  }

  void unplug() {
    // Makes a second call do nothing: after a test unplugs the pad itself, the destructor finds
    // the handle null.
    if (!joystick) return;
    SDL_JoystickClose(joystick);
    SDL_JoystickDetachVirtual(index);
    joystick = nullptr;
  }
  ~VirtualPad() { unplug(); }
};

TEST_F(Bindings, APadPluggedInMidFlightMovesTheJoystickAndUnpluggingItLetsGo) {
  fly(2);
  engine::OnScreenJoystick& stick = *hud().joystick;
  EXPECT_EQ(bindings.padCount(), 0);
  VirtualPad pad;
  ASSERT_GE(pad.index, 0) << SDL_GetError();
  game.run(2);
  ASSERT_EQ(bindings.padCount(), 1);
  pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
  // SDL's stick axis is negative when pushed forward, and the game's Vertical is positive there:
  // -16384 of 32768 is -0.5, expected as 0.5.
  pad.axis(SDL_CONTROLLER_AXIS_LEFTY, -16384);  // forward a half: nose down
  game.run(2);
  EXPECT_NEAR(stick.Horizontal(), 1.f, 1e-3f);
  EXPECT_NEAR(stick.Vertical(), 0.5f, 0.01f);
  EXPECT_TRUE(hud().joystickPads[0]->holding()) << "it moves the pad the HUD shows";
  pad.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  game.run(30);
  EXPECT_GT(hud().throttle->value(), 0.2f) << "the right trigger pushes the lever";

  game.engine().device().vibrate();
  game.run(1);
  EXPECT_EQ(pad.rumbles, 1) << "a vibration is a short rumble";

  pad.unplug();
  game.run(2);
  EXPECT_EQ(bindings.padCount(), 0);
  EXPECT_FALSE(stick.held()) << "unplugged, the stick springs back";
}

TEST_F(Bindings, TheArrowKeysMoveTheFocusOverAMenuWhichIsOutlinedAndEnterPressesIt) {
  game.startMenu();
  game.run(240);  // the welcome bonus's claim becomes pressable
  key(SDLK_DOWN, true);
  key(SDLK_DOWN, false);
  game.run(1);
  engine::UiControl* focused = engine::UiEvents::focused(game.engine());
  ASSERT_NE(focused, nullptr);
  EXPECT_TRUE(focused->focused());
  // The outline runs along the top edge of the focused control's picture.
  const engine::UiRect& rect = *focused->rect();
  engine::Rect box = rect.canvasRect();
  // Canvas y grows upwards, so `max().y` is the top edge; the middle of that edge is the point
  // sampled.
  engine::Vector2 top = rect.canvas()->canvasToScreen({box.center().x, box.max().y});
  const host::Pixels& picture = game.run(1);
  engine::Color c =
      picture.at(static_cast<int>(top.x), game.window().heightPx() - static_cast<int>(top.y));
  EXPECT_GT(c.r, 0.9f);
  EXPECT_GT(c.g, 0.7f);
  EXPECT_LT(c.b, 0.4f);

  // Over the welcome bonus the only control in reach is its claim: Enter takes the bonus.
  EXPECT_EQ(focused->object().name(), "Claim");
  // Read before Enter is pushed, so the check is on the 500 gained and not on what the save held
  // at the start.
  int cash = game::GameData::GetTotalCash();
  key(SDLK_RETURN, true);
  key(SDLK_RETURN, false);
  game.run(1);
  EXPECT_EQ(game::GameData::GetTotalCash(), cash + 500);
}

TEST(InputBindingsTable, ListsEveryBindingAndNeverKeyB) {
  std::string listing = host::InputBindings::listing();
  for (const host::Binding& b : host::InputBindings::table()) {
    EXPECT_NE(listing.find(b.does), std::string::npos);
    std::string keys = b.keys;
    // Finds B inside a list of keys, as in "A, B, C"; the check after it catches a binding whose
    // only key is B.
    EXPECT_EQ(keys.find(" B,"), std::string::npos) << "key B is the HUD's own";
    EXPECT_NE(keys, "B");
  }
}

}  // namespace
