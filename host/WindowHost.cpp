#include "host/WindowHost.h"

#include <SDL.h>
#include <epoxy/gl.h>
#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/render/RenderList.h"
#include "engine/ui/UiCanvas.h"
#include "host/UiPainter.h"
#include "host/WorldRenderer.h"

namespace host {
namespace {

// SDL's video drivers that draw without any display server.
constexpr std::string_view kDriversWithoutDisplay[] = {"offscreen", "dummy"};
// The window's depth buffer the world can draw into directly (see WorldRenderer).
constexpr int kWindowDepthBits = 32;
// The first frame, before there is a previous one to measure from.
constexpr double kFirstFrameSeconds = 1.0 / 60;

bool nonEmpty(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

#if defined(__SANITIZE_ADDRESS__)
// The libraries that leave memory behind at exit that is theirs (tools/lsan.supp names them).
constexpr std::string_view kLibrariesThatLeak[] = {"mesa", "dri",   "gallium",
                                                   "LLVM", "glapi", "dbus"};

// SDL unloads the OpenGL driver and D-Bus when it quits, and a leak report at exit can then no
// longer say which library a block came from, so that the suppressions cannot match: under the
// leak checker they stay loaded to the end.
void keepLeakingLibrariesLoaded() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        std::string_view name = info->dlpi_name ? info->dlpi_name : "";
        for (std::string_view library : kLibrariesThatLeak) {
          if (name.find(library) != std::string_view::npos) {
            dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            break;
          }
        }
        return 0;
      },
      nullptr);
}
#else
void keepLeakingLibrariesLoaded() {}
#endif

[[noreturn]] void sdlFailed(const char* what) {
  throw std::runtime_error(std::string(what) + ": " + SDL_GetError());
}

}  // namespace

std::optional<std::string> WindowHost::missingDisplay() {
  if (const char* driver = std::getenv("SDL_VIDEODRIVER"); driver && *driver) {
    for (std::string_view d : kDriversWithoutDisplay) {
      if (d == driver) return std::nullopt;
    }
  }
  if (nonEmpty("DISPLAY") || nonEmpty("WAYLAND_DISPLAY")) return std::nullopt;
  return "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset; "
         "SDL_VIDEODRIVER=offscreen draws without one)";
}

WindowHost::WindowHost(engine::Engine& engine, WindowSettings settings)
    : engine_(engine),
      settings_(std::move(settings)),
      renderList_(engine.service<engine::RenderList>()) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) sdlFailed("SDL cannot start");
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // With a 32-bit depth buffer in the window the world draws straight into it; without one it
  // draws into a framebuffer of its own with a float depth buffer and copies the picture over,
  // which costs the software renderer a whole extra pass over the screen.
  for (int depthBits : {kWindowDepthBits, 0}) {
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depthBits);
    window_ = SDL_CreateWindow(settings_.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, settings_.width, settings_.height, flags);
    if (!window_) continue;
    context_ = SDL_GL_CreateContext(window_);
    if (context_) break;
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
  if (!window_) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    sdlFailed("the window cannot be opened with OpenGL 3.3 core");
  }
  SDL_GL_MakeCurrent(window_, context_);
  keepLeakingLibrariesLoaded();
  try {
    renderer_ = std::make_unique<WorldRenderer>();
    uiPainter_ = std::make_unique<UiPainter>();
  } catch (...) {
    renderer_.reset();
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw;
  }
  SDL_DisplayMode mode;
  if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_), &mode) == 0 &&
      mode.refresh_rate > 0)
    engine_.device().setScreenRefreshRate(mode.refresh_rate);
  updateDrawableSize();
}

WindowHost::~WindowHost() {
  SDL_GL_MakeCurrent(window_, context_);
  uiPainter_.reset();
  renderer_.reset();
  SDL_GL_DeleteContext(context_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

void WindowHost::close() {
  if (!open_) return;
  open_ = false;
  engine_.applicationQuit();
}

void WindowHost::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
      if (event.key.repeat) break;
      switch (event.key.keysym.sym) {
        case SDLK_F11: {
          bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
          SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
          break;
        }
        case SDLK_F3:
          renderer_->setShowWireframes(!renderer_->showWireframes());
          break;
        case SDLK_F1:
          overlayVisible_ = !overlayVisible_;
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}

void WindowHost::updateDrawableSize() {
  SDL_GL_GetDrawableSize(window_, &widthPx_, &heightPx_);
}

void WindowHost::applySwapInterval() {
  // Fixed steps are for pictures and tests: they run as fast as they can.
  int wanted =
      settings_.fixedFrameSeconds > 0 ? 0 : std::clamp(engine_.device().vSyncCount(), 0, 2);
  if (wanted == swapInterval_) return;
  swapInterval_ = wanted;
  if (SDL_GL_SetSwapInterval(wanted) != 0 && wanted > 1) SDL_GL_SetSwapInterval(1);
}

void WindowHost::sizeCanvases() {
  canvases_.clear();
  engine::UiCanvas::collectCanvases(engine_, canvases_);
  engine::Vector2 size{static_cast<float>(widthPx_), static_cast<float>(heightPx_)};
  for (engine::UiCanvas* canvas : canvases_)
    canvas->setScreenSize(size);
}

double WindowHost::nextFrameSeconds() {
  uint64_t now = SDL_GetPerformanceCounter();
  double seconds = kFirstFrameSeconds;
  if (settings_.fixedFrameSeconds > 0)
    seconds = settings_.fixedFrameSeconds;
  else if (lastCounter_ != 0)
    seconds = static_cast<double>(now - lastCounter_) /
              static_cast<double>(SDL_GetPerformanceFrequency());
  lastCounter_ = now;
  return seconds;
}

void WindowHost::pace(uint64_t frameStart) {
  if (settings_.fixedFrameSeconds > 0 || swapInterval_ > 0) return;
  int target = engine_.device().targetFrameRate();
  if (target <= 0) return;
  double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) /
                 static_cast<double>(SDL_GetPerformanceFrequency());
  double wait = 1.0 / target - spent;
  if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000));
}

void WindowHost::trackOverlayPointer(const SDL_Event& event) {
  int x = 0, y = 0;
  bool down = overlayPointerDown_;
  if (event.type == SDL_MOUSEMOTION) {
    x = event.motion.x;
    y = event.motion.y;
    down = (event.motion.state & SDL_BUTTON_LMASK) != 0;
  } else if ((event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) &&
             event.button.button == SDL_BUTTON_LEFT) {
    x = event.button.x;
    y = event.button.y;
    down = event.type == SDL_MOUSEBUTTONDOWN;
  } else {
    return;
  }
  overlayPointerDown_ = down;
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  float sx = w > 0 ? static_cast<float>(widthPx_) / static_cast<float>(w) : 1;
  float sy = h > 0 ? static_cast<float>(heightPx_) / static_cast<float>(h) : 1;
  if (uiPainter_)
    uiPainter_->setPointer(static_cast<float>(x) * sx, static_cast<float>(y) * sy, down);
}

bool WindowHost::frame() {
  if (!open_) return false;
  uint64_t start = SDL_GetPerformanceCounter();
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    // Closing and focus are the host's whatever a handler does with them.
    if (event.type == SDL_QUIT) close();
    if (event.type == SDL_WINDOWEVENT) {
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) engine_.applicationFocus(true);
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) engine_.applicationFocus(false);
    }
    // So is the developer overlay's pointer: the mouse, in drawable pixels.
    trackOverlayPointer(event);
    bool taken = false;
    for (EventHandler& handler : eventHandlers_) {
      if (handler(event)) {
        taken = true;
        break;
      }
    }
    if (!taken) handle(event);
  }
  if (!open_) return false;

  updateDrawableSize();
  applySwapInterval();
  double seconds = nextFrameSeconds();
  sizeCanvases();
  for (FrameHook& hook : beforeTick_)
    hook(seconds);
  engine_.tick(seconds);
  for (FrameHook& hook : afterTick_)
    hook(seconds);
  ++frames_;
  elapsed_ += seconds;
  if (engine_.device().quitRequested()) {
    close();
    return false;
  }

  // A scene that loaded in this tick has canvases the host has not sized yet.
  sizeCanvases();
  stageDone(Stage::Tick);
  renderer_->draw(renderList_, widthPx_, heightPx_);
  stageDone(Stage::World);
  uiPainter_->draw(engine_, widthPx_, heightPx_);
  uiPainter_->drawOverlay(engine_, lastFrameMs_, overlayVisible_);
  stageDone(Stage::Ui);
  if (captureNext_) {
    captureNext_ = false;
    capture_ = Pixels(widthPx_, heightPx_);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, widthPx_, heightPx_, GL_RGBA, GL_UNSIGNED_BYTE, capture_.data());
    capture_.flipRows();
  }
  SDL_GL_SwapWindow(window_);
  stageDone(Stage::Swap);
  lastFrameMs_ = static_cast<double>(SDL_GetPerformanceCounter() - start) * 1000.0 /
                 static_cast<double>(SDL_GetPerformanceFrequency());
  pace(start);
  return true;
}

void WindowHost::run() {
  while (frame()) {
  }
}

}  // namespace host
