/*
 * Turns SDL keyboard, mouse, touch and controller events into work on the game's own on-screen
 * controls, so that a key moves the same button or lever a finger would. Each event comes through
 * `handle`: pointer events go straight to the UI, one-shot keys click a button, and held keys only
 * set bits in `held_` or `padHeld_`. Before each tick `update` joins those bits with the polled
 * sticks and triggers and passes the result to `steer`, `workBrake`, `workLever` and `look`. These
 * remember between updates what they are holding, so they can let go when the input or the shown
 * control changes. `releaseAll` drops all of that when the window loses focus.
 */
#include "host/InputBindings.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/HoldButton.h"
#include "engine/ui/JoystickPad.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiEvents.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiRect.h"
#include "host/WindowHost.h"

namespace host {
namespace {

// Where the HUD's controls are in the flight scene.
constexpr const char* kHud = "Canvas/HUD/GameHUD";
constexpr std::array<const char*, 2> kArrowGroups = {"ButtonsLeftHUD", "ButtonsRightHUD"};
// The order left, right, up, down is shared with `Paths::arrows` and with the `on` array in
// `steer`; a change here must be made there too.
constexpr std::array<const char*, 4> kArrowNames = {"LeftButton", "RightButton", "UpButton",
                                                    "DownButton"};
constexpr std::array<const char*, 2> kJoystickGroups = {"JoystickLeftHUD", "JoystickRightHUD"};
// `lesson` looks for a shown panel in this order and stops at the first one.
constexpr std::array<const char*, 3> kLessons = {"GyroTutorialPanel", "ArrowTutorialPanel",
                                                 "JoystickTutorialPanel"};
// The names of the controls that leave a screen, for Esc.
constexpr std::array<std::string_view, 4> kBackNames = {"BackButton", "Back", "Close",
                                                        "ResumeButton"};
constexpr const char* kListingText = "Canvas/PauseGUI/KeysText";

// The throttle lever travels its length in this many seconds under a key or a full trigger.
constexpr float kLeverSeconds = 1.5f;
// A stick or trigger inside this reads as at rest.
constexpr float kDeadZone = 0.2f;
// A stick past this holds an arrow button.
constexpr float kArrowThreshold = 0.5f;
// The right stick drags over the touch area this many pixels a second at full deflection.
constexpr float kLookPixelsPerSecond = 900;
// A vibration's rumble.
constexpr uint16_t kRumbleStrength = 0x9000;
// In milliseconds. SDL ends the rumble by itself after this time, so nothing here has to stop it.
constexpr uint32_t kRumbleMs = 150;

// SDL's axis range is -32768 to 32767, so a full negative deflection divides to slightly under -1
// and needs the clamp. The dead zone cuts without rescaling: 0.19 reads as 0, while 0.21 stays
// 0.21. Exact comparisons with 0 elsewhere rely on this cut.
float axisValue(SDL_GameController* pad, SDL_GameControllerAxis axis) {
  float v = static_cast<float>(SDL_GameControllerGetAxis(pad, axis)) / 32767.f;
  v = std::clamp(v, -1.f, 1.f);
  return std::abs(v) < kDeadZone ? 0.f : v;
}

// Every path the bindings look up, spelled once, so that a frame builds no strings.
struct Paths {
  std::array<std::array<std::string, 4>, 2> arrows;  // per group: left, right, up, down
  std::array<std::string, 2> arrowGroups;
  std::array<std::string, 2> joystickGroups;
  std::array<std::string, 2> joystickPads;
  std::array<std::string, 3> lessons;
  std::array<std::string, 3> lessonBacks;
  std::string gyro, brake, lever, touch;
  std::string gear, boost, info, pause;

  Paths() {
    std::string hud = kHud;
    for (size_t g = 0; g < 2; ++g) {
      // The group path must be built before the arrow paths that extend it: `arrows[0][2]` becomes
      // "Canvas/HUD/GameHUD/ButtonsLeftHUD/UpButton".
      arrowGroups[g] = hud + "/" + kArrowGroups[g];
      for (size_t i = 0; i < 4; ++i)
        arrows[g][i] = arrowGroups[g] + "/" + kArrowNames[i];
      joystickGroups[g] = hud + "/" + kJoystickGroups[g];
      joystickPads[g] = joystickGroups[g] + "/JoystickBase";
    }
    for (size_t i = 0; i < 3; ++i) {
      lessons[i] = hud + "/TutorialPanel/" + kLessons[i];
      lessonBacks[i] = lessons[i] + "/BackButton";
    }
    gyro = hud + "/GyroHUD";
    brake = hud + "/BrakeButton";
    lever = hud + "/ThrottleSlider";
    touch = hud + "/TouchUI";
    gear = hud + "/GearButton";
    boost = hud + "/BoostButton";
    info = hud + "/InfoButton";
    pause = hud + "/PauseButton";
  }
};

const Paths& paths() {
  // Built at the first call and kept until the program ends, so callers may hold the reference.
  static const Paths p;
  return p;
}

// Finds the control of type `T` at `path`, but only if a player could use it now. Returns null
// when the object is missing or hidden, has no such component, or its control is not pressable, so
// callers need just one check and a key does nothing where its button is not available.
template <class T>
T* shownControl(engine::Engine& engine, const std::string& path) {
  engine::SceneObject* o = engine.find(path);
  if (!o || !o->activeInHierarchy()) return nullptr;
  T* control = o->getComponent<T>();
  return control && control->isPressable() ? control : nullptr;
}

bool shownObject(engine::Engine& engine, const std::string& path) {
  engine::SceneObject* o = engine.find(path);
  return o && o->activeInHierarchy();
}

}  // namespace

// Text for the player only: the real mapping is in `key`, `padButton` and `update`, and a binding
// changed there must be changed here by hand.
const std::vector<Binding>& InputBindings::table() {
  static const std::vector<Binding> bindings = {
      {"Arrows, WASD", "Left stick", "steer (arrow buttons, joystick or tilt)"},
      {"R, Page Up", "Right trigger", "throttle up"},
      {"F, Page Down", "Left trigger", "throttle down"},
      {"Space", "Left shoulder", "hold the brake"},
      {"G", "X", "landing gear"},
      {"X", "Y", "X2 boost"},
      {"H", "Back", "controls lesson"},
      {"Esc", "B, Start", "back, or pause"},
      {"Enter", "A", "press the focused control"},
      {"Arrows in menus", "D-pad", "move the focus"},
      {"Mouse, fingers", "Right stick", "press, drag; drag the sky to look"},
  };
  return bindings;
}

// Leaves out the controller column. The heading guarantees that the text is not empty when the
// last newline is removed.
std::string InputBindings::shortListing() {
  std::string text = "KEYS\n";
  for (const Binding& b : table())
    text += fmt::format("{}: {}\n", b.keys, b.does);
  text.pop_back();
  return text;
}

std::string InputBindings::listing() {
  std::string text;
  // Pads keys to 16 and pad names to 14 characters so the columns line up in a fixed-width font; a
  // longer entry would push its row to the right rather than be cut.
  for (const Binding& b : table())
    text += fmt::format("{:<16} {:<14} {}\n", b.keys, b.pad, b.does);
  if (!text.empty()) text.pop_back();
  return text;
}

InputBindings::InputBindings(WindowHost& window) : window_(window), engine_(window.engine()) {
  // Without the controller subsystem the keyboard and mouse still work.
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  // Both callbacks capture `this`, so the bindings must be alive whenever the window delivers an
  // event or a tick.
  window_.addEventHandler([this](const SDL_Event& e) { return handle(e); });
  window_.addBeforeTick([this](double seconds) { update(seconds); });
  // Starts from the device's present count, so vibrations from before this point do not rumble the
  // pads.
  vibrations_ = engine_.device().vibrations();
}

InputBindings::~InputBindings() {
  // Controllers must be closed while the subsystem is still up; their handles are of no use after
  // it quits.
  for (Pad& p : pads_)
    SDL_GameControllerClose(p.controller);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Converts window coordinates (origin at the upper left, y down) to screen pixels. The two differ
// on high-density displays: with a window of 800×600 and 1600×1200 pixels, the point (100, 50)
// becomes (200, 1200 - 100) = (200, 1100). A window size of zero gives a scale of 1 instead of a
// division by zero.
engine::Vector2 InputBindings::toScreen(float windowX, float windowY) const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_.window(), &w, &h);
  float sx = w > 0 ? static_cast<float>(window_.widthPx()) / static_cast<float>(w) : 1.f;
  float sy = h > 0 ? static_cast<float>(window_.heightPx()) / static_cast<float>(h) : 1.f;
  // The UI's screen has its origin at the lower left, y up.
  return {windowX * sx, static_cast<float>(window_.heightPx()) - windowY * sy};
}

bool InputBindings::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Fingers arrive as fingers too; their mouse copies would press twice.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
      if (e.type == SDL_MOUSEBUTTONDOWN)
        engine::UiEvents::pointerDown(
            engine_, kMousePointer,
            toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      else
        engine::UiEvents::pointerUp(
            engine_, kMousePointer,
            toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      return true;
    case SDL_MOUSEMOTION:
      // Touch-made mouse motion is dropped for the same reason as the touch-made clicks above.
      if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
      engine::UiEvents::pointerMove(
          engine_, kMousePointer,
          toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      int w = 0, h = 0;
      SDL_GetWindowSize(window_.window(), &w, &h);
      // SDL gives finger positions as fractions of the window, 0 to 1, so they are first scaled to
      // window units, which `toScreen` expects.
      engine::Vector2 at =
          toScreen(e.tfinger.x * static_cast<float>(w), e.tfinger.y * static_cast<float>(h));
      auto id = static_cast<int64_t>(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN)
        engine::UiEvents::pointerDown(engine_, id, at);
      else if (e.type == SDL_FINGERUP)
        engine::UiEvents::pointerUp(engine_, id, at);
      else
        engine::UiEvents::pointerMove(engine_, id, at);
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Auto-repeat is ignored: a key kept down clicks its button or moves the focus once, not
      // over and over.
      if (e.key.repeat) return false;
      key(e.key.keysym.sym, e.type == SDL_KEYDOWN);
      return false;  // the host's own keys (F1, F3, F11) still work
    case SDL_CONTROLLERDEVICEADDED:
      // For this event `which` is a device index, valid only for opening the device; for the
      // removal event below it is the instance id. The two are not interchangeable.
      addPad(e.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      removePad(e.cdevice.which);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      padButton(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
      return true;
    case SDL_WINDOWEVENT:
      // Input that was held when the focus went must not keep steering or braking while the player
      // is in another window.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) releaseAll();
      return false;
    default:
      return false;
  }
}

// Held controls are recorded on both press and release, whereas one-shot actions run on the press
// alone. A direction key sets its bit even over a menu, but moves the focus only when `flying`
// says the arrows are not steering.
void InputBindings::key(SDL_Keycode code, bool down) {
  switch (code) {
    case SDLK_LEFT:
    case SDLK_a:
      setHeld(kLeft, down);
      if (down && !flying()) engine::UiEvents::navigate(engine_, engine::UiNavigation::Left);
      break;
    case SDLK_RIGHT:
    case SDLK_d:
      setHeld(kRight, down);
      if (down && !flying()) engine::UiEvents::navigate(engine_, engine::UiNavigation::Right);
      break;
    case SDLK_UP:
    case SDLK_w:
      setHeld(kUp, down);
      if (down && !flying()) engine::UiEvents::navigate(engine_, engine::UiNavigation::Up);
      break;
    case SDLK_DOWN:
    case SDLK_s:
      setHeld(kDown, down);
      if (down && !flying()) engine::UiEvents::navigate(engine_, engine::UiNavigation::Down);
      break;
    case SDLK_r:
    case SDLK_PAGEUP:
      setHeld(kLeverUp, down);
      break;
    case SDLK_f:
    case SDLK_PAGEDOWN:
      setHeld(kLeverDown, down);
      break;
    case SDLK_SPACE:
      setHeld(kBrake, down);
      break;
    case SDLK_g:
      if (down) press(paths().gear);
      break;
    case SDLK_x:
      if (down) press(paths().boost);
      break;
    case SDLK_h:
      if (down) lesson();
      break;
    case SDLK_ESCAPE:
      if (down) back();
      break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      if (down) engine::UiEvents::submit(engine_);
      break;
    default:
      break;
  }
}

void InputBindings::padButton(uint8_t button, bool down) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      if (down) engine::UiEvents::submit(engine_);
      break;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_START:
      if (down) back();
      break;
    case SDL_CONTROLLER_BUTTON_X:
      if (down) press(paths().gear);
      break;
    case SDL_CONTROLLER_BUTTON_Y:
      if (down) press(paths().boost);
      break;
    case SDL_CONTROLLER_BUTTON_BACK:
      if (down) lesson();
      break;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      // The shoulder has its own bit set, apart from the keyboard's, so letting go of it does not
      // release a brake still held with Space; `update` joins the two.
      padHeld_ = down ? padHeld_ | kBrake : padHeld_ & ~kBrake;
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      // No check of `flying` is needed as for the arrow keys: the D-pad does not steer, so it can
      // move the focus at any time.
      if (down) engine::UiEvents::navigate(engine_, engine::UiNavigation::Left);
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      if (down) engine::UiEvents::navigate(engine_, engine::UiNavigation::Right);
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      if (down) engine::UiEvents::navigate(engine_, engine::UiNavigation::Up);
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      if (down) engine::UiEvents::navigate(engine_, engine::UiNavigation::Down);
      break;
    default:
      break;
  }
}

void InputBindings::addPad(int deviceIndex) {
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) return;
  // The instance id stays with a controller while it is connected, unlike the device index, so it
  // identifies the pad both here and on removal.
  SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  for (const Pad& p : pads_) {
    if (p.id == id) {
      // Already open (SDL reports the pads present at start-up once more).
      SDL_GameControllerClose(controller);
      return;
    }
  }
  pads_.push_back({controller, id});
}

void InputBindings::removePad(SDL_JoystickID id) {
  auto gone = std::find_if(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.id == id; });
  // A removal may name a device that was never opened here, such as one whose opening failed.
  if (gone == pads_.end()) return;
  SDL_GameControllerClose(gone->controller);
  pads_.erase(gone);
  // What the pad held it no longer holds: its stick springs back in the next update.
  padHeld_ = 0;
}

void InputBindings::press(const std::string& path) {
  if (auto* button = shownControl<engine::Button>(engine_, path)) button->click();
}

bool InputBindings::flying() const {
  // In flight, arrows steer; over a menu or a paused flight they move the focus.
  if (engine_.time().timeScale() == 0) return false;
  const Paths& p = paths();
  for (size_t g = 0; g < 2; ++g) {
    if (shownObject(engine_, p.arrowGroups[g]) || shownObject(engine_, p.joystickGroups[g]))
      return true;
  }
  return shownObject(engine_, p.gyro);
}

// Works as a toggle: with a lesson on screen it clicks that lesson's back button, otherwise it
// clicks the info button.
void InputBindings::lesson() {
  const Paths& p = paths();
  for (size_t i = 0; i < p.lessons.size(); ++i) {
    if (!shownObject(engine_, p.lessons[i])) continue;
    if (auto* b = shownControl<engine::Button>(engine_, p.lessonBacks[i])) b->click();
    // Returns even when the back button could not be pressed, so the info button is not clicked
    // while a lesson is up.
    return;
  }
  press(p.info);
}

void InputBindings::back() {
  // The top-most control that leaves its screen and that a finger could reach.
  std::vector<engine::UiCanvas*> canvases;
  engine::UiCanvas::collectCanvases(engine_, canvases);
  std::vector<engine::UiGraphic*> graphics;
  // Walks canvases and their graphics from last to first, so the one on top is tried before those
  // beneath it.
  for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
    graphics.clear();
    (*c)->collectGraphics(graphics);
    for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
      auto* button = (*g)->object().getComponent<engine::Button>();
      if (!button || !button->isPressable()) continue;
      std::string_view name = button->object().name();
      if (std::find(kBackNames.begin(), kBackNames.end(), name) == kBackNames.end()) continue;
      const engine::UiRect* rect = button->rect();
      if (!rect) continue;
      engine::Vector2 centre = (*c)->canvasToScreen(rect->canvasRect().center());
      // A button can be shown and pressable yet lie under another panel. The hit test at its
      // centre accepts it only if a pointer there would reach this very button.
      if (engine::UiEvents::hit(engine_, centre).control != button) continue;
      button->click();
      return;
    }
  }
  // With no screen to leave, the same key pauses; `press` does nothing if the pause button is not
  // available.
  press(paths().pause);
}

// Applies one direction, each axis in [-1, 1], to whichever steering controls are shown: arrow
// buttons, joystick pad or tilt. It must run on every update, also with (0, 0), because that is
// how held controls are let go.
void InputBindings::steer(float x, float y) {
  // Arrow buttons of the shown group.
  const Paths& p = paths();
  std::array<engine::HoldButton*, 4> want{};
  for (size_t g = 0; g < 2; ++g) {
    if (!shownObject(engine_, p.arrowGroups[g])) continue;
    // Positive y means down here. Two buttons can be held at once: (0.7, -0.6) wants right and up,
    // while exactly 0.5 wants nothing.
    bool on[4] = {x<-kArrowThreshold, x> kArrowThreshold, y<-kArrowThreshold, y> kArrowThreshold};
    for (size_t i = 0; i < 4; ++i) {
      if (on[i]) want[i] = shownControl<engine::HoldButton>(engine_, p.arrows[g][i]);
    }
  }
  // Acts only on differences, so a button still wanted is not pressed again. The old button is let
  // go before the new one is held, and a refused `hold` leaves the slot null, so the next update
  // tries again.
  for (size_t i = 0; i < 4; ++i) {
    engine::HoldButton* now = arrows_[i].get();
    if (now == want[i]) continue;
    if (now) now->letGo();
    arrows_[i] = nullptr;
    if (want[i] && want[i]->hold()) arrows_[i] = want[i];
  }

  // The shown joystick pad.
  engine::JoystickPad* pad = nullptr;
  for (const std::string& path : p.joystickPads) {
    if (!pad) pad = shownControl<engine::JoystickPad>(engine_, path);
  }
  engine::JoystickPad* was = pushed_.get();
  // Releases the pad when the stick comes to rest, and also when another pad or none is shown, so
  // a pad that was hidden does not stay pushed.
  if (was && (was != pad || (x == 0 && y == 0))) {
    was->release();
    pushed_ = nullptr;
  }
  if (pad && (x != 0 || y != 0) && pad->push(x, y)) pushed_ = pad;

  // The tilt HUD: the phone tilts as the keys or the stick say.
  if (shownObject(engine_, p.gyro)) {
    // `tilted_` lets one final (0, 0) through after the input ends, to level the device; after
    // that the tilt is left alone.
    if (x != 0 || y != 0 || tilted_) engine_.device().setTilt(x, y);
    tilted_ = x != 0 || y != 0;
  } else if (tilted_) {
    // The tilt HUD went away while tilted, so the device is levelled here instead.
    engine_.device().setTilt(0, 0);
    tilted_ = false;
  }
}

// Calls the button only when the state changes. If it is hidden or refuses the hold, `brake_`
// stays null and each later update tries again while the input is held.
void InputBindings::workBrake(bool on) {
  engine::HoldButton* now = brake_.get();
  if (on && !now) {
    auto* b = shownControl<engine::HoldButton>(engine_, paths().brake);
    if (b && b->hold()) brake_ = b;
  } else if (!on && now) {
    now->letGo();
    brake_ = nullptr;
  }
}

void InputBindings::workLever(float rate, double seconds) {
  if (rate == 0) return;
  auto* lever = shownControl<engine::Scrollbar>(engine_, paths().lever);
  if (!lever) return;
  // At full rate, a tick of 0.015 s moves the lever by 0.015 / 1.5 = 0.01 of its travel; a
  // half-pulled trigger moves it half as fast.
  float step = rate * static_cast<float>(seconds) / kLeverSeconds;
  lever->moveTo(std::clamp(lever->value() + step, 0.f, 1.f));
}

// Plays the right stick as a finger dragging over the touch area: down at its centre when the
// stick leaves rest, moved while deflected, up when it returns.
void InputBindings::look(float x, float y, double seconds) {
  bool moving = x != 0 || y != 0;
  if (moving && !looking_) {
    engine::SceneObject* area = engine_.find(paths().touch);
    const engine::UiRect* rect =
        area && area->activeInHierarchy() ? area->getComponent<engine::UiRect>() : nullptr;
    engine::UiCanvas* canvas = rect ? rect->canvas() : nullptr;
    if (!canvas) return;
    lookAt_ = canvas->canvasToScreen(rect->canvasRect().center());
    // If nothing takes the press, `looking_` stays false and the next update presses again. The
    // drag itself begins one update after a successful press.
    looking_ = engine::UiEvents::pointerDown(engine_, kPadLookPointer, lookAt_) != nullptr;
    return;
  }
  if (!looking_) return;
  if (!moving) {
    engine::UiEvents::pointerUp(engine_, kPadLookPointer, lookAt_);
    looking_ = false;
    return;
  }
  // SDL's stick y grows downwards and the screen's upwards, hence the minus. At full deflection
  // and 60 ticks a second the point moves 900 / 60 = 15 pixels a tick.
  lookAt_ += engine::Vector2{x, -y} * (kLookPixelsPerSecond * static_cast<float>(seconds));
  engine::UiEvents::pointerMove(engine_, kPadLookPointer, lookAt_);
}

void InputBindings::showListing() {
  engine::SceneObject* o = engine_.find(kListingText);
  if (!o || !o->activeInHierarchy()) return;
  auto* text = o->getComponent<engine::Text>();
  // Only an empty text is filled, so the listing is not rebuilt on each update and any text
  // already there is kept.
  if (text && text->text().empty()) text->setText(shortListing());
}

void InputBindings::rumble() {
  int now = engine_.device().vibrations();
  // Compares counts, so several vibrations since the last update give a single rumble.
  if (now == vibrations_) return;
  vibrations_ = now;
  for (Pad& p : pads_)
    SDL_GameControllerRumble(p.controller, kRumbleStrength, kRumbleStrength, kRumbleMs);
}

void InputBindings::update(double seconds) {
  // Opposite keys cancel out: with left and right both down, 1 - 1 gives 0.
  float x = static_cast<float>(((held_ & kRight) != 0) - ((held_ & kLeft) != 0));
  // Up climbs, as the HUD's up arrow does: the stick comes back.
  float y = static_cast<float>(((held_ & kDown) != 0) - ((held_ & kUp) != 0));
  float lever = static_cast<float>(((held_ & kLeverUp) != 0) - ((held_ & kLeverDown) != 0));
  float lookX = 0, lookY = 0;
  for (const Pad& p : pads_) {
    float sx = axisValue(p.controller, SDL_CONTROLLER_AXIS_LEFTX);
    // Pushed forward, the stick puts the nose down; SDL reads forward as negative.
    float sy = -axisValue(p.controller, SDL_CONTROLLER_AXIS_LEFTY);
    // A deflected stick replaces the keys on that axis, and a later pad replaces an earlier one; a
    // stick at rest leaves the value alone. Triggers and right sticks are added up instead, so
    // throttle-up on a key and a full left trigger give 0. The clamps below bring the sums back
    // into range.
    if (sx != 0) x = sx;
    if (sy != 0) y = sy;
    lever += axisValue(p.controller, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) -
             axisValue(p.controller, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
    lookX += axisValue(p.controller, SDL_CONTROLLER_AXIS_RIGHTX);
    lookY += axisValue(p.controller, SDL_CONTROLLER_AXIS_RIGHTY);
  }
  steer(std::clamp(x, -1.f, 1.f), std::clamp(y, -1.f, 1.f));
  workBrake(((held_ | padHeld_) & kBrake) != 0);
  workLever(std::clamp(lever, -1.f, 1.f), seconds);
  look(std::clamp(lookX, -1.f, 1.f), std::clamp(lookY, -1.f, 1.f), seconds);
  showListing();
  rumble();
}

// Lets go of all that the bindings hold, then cancels the pointers, including the one `look` may
// have down. Key bits return only with a new press, but sticks are polled, so one still deflected
// takes effect again in the next update.
void InputBindings::releaseAll() {
  held_ = 0;
  padHeld_ = 0;
  for (auto& a : arrows_) {
    if (engine::HoldButton* b = a.get()) b->letGo();
    a = nullptr;
  }
  if (engine::HoldButton* b = brake_.get()) b->letGo();
  brake_ = nullptr;
  if (engine::JoystickPad* p = pushed_.get()) p->release();
  pushed_ = nullptr;
  if (tilted_) engine_.device().setTilt(0, 0);
  tilted_ = false;
  looking_ = false;
  engine::UiEvents::cancelPointers(engine_);
}

}  // namespace host
