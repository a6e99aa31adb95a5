#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/Pixels.h"

union SDL_Event;
struct SDL_Window;

namespace engine {
class Engine;
class RenderList;
class UiCanvas;
}  // namespace engine

namespace host {

class UiPainter;
class WorldRenderer;

struct WindowSettings {
  int width = 1280;  // window size in screen units (the drawable may have more pixels)
  int height = 720;
  bool fullscreen = false;
  std::string title = "Fernhollow Flight";
  /// Real seconds each frame hands the engine: 0 measures the time between frames; a fixed
  /// step (1/60) makes every run of the same frames the same, for screenshots and tests.
  double fixedFrameSeconds = 0;
};

/// The desktop window: an SDL2 window with an OpenGL 3.3 core context that runs the engine's
/// frames. Each `frame()` polls the window's events (and hands each one to the event handlers),
/// ticks the engine, draws the world and then the UI painter over it, and swaps. Vertical sync
/// and the target frame rate follow the engine's device settings; F11 toggles full screen, F3
/// shows trigger volumes, F1 the developer overlay. Closing the window, or the game's quit,
/// ends the frames.
class WindowHost {
 public:
  /// Whether this process can open a window: a display (DISPLAY or WAYLAND_DISPLAY), or an SDL
  /// video driver that needs none (SDL_VIDEODRIVER=offscreen or dummy). Names what is missing
  /// when not.
  static std::optional<std::string> missingDisplay();

  /// Opens the window on `engine` and makes its render list; throws `std::runtime_error` with
  /// one line when SDL or OpenGL cannot be started.
  WindowHost(engine::Engine& engine, WindowSettings settings);
  ~WindowHost();
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

  /// One frame; false once the window has been closed or the game asked to quit (the engine
  /// has then been told, and no frame runs any more).
  bool frame();
  /// Frames until the window closes.
  void run();
  bool open() const { return open_; }

  /// Handlers see every window event before the host does; one that returns true takes the
  /// event, so that no later handler and not the host sees it. Input bindings and the developer
  /// overlay hook in here.
  using EventHandler = std::function<bool(const SDL_Event&)>;
  void addEventHandler(EventHandler handler) { eventHandlers_.push_back(std::move(handler)); }
  /// Called every frame with its real seconds, right before the engine's tick (input that is
  /// held rather than pressed) and right after it (the sound mixer).
  using FrameHook = std::function<void(double seconds)>;
  void addBeforeTick(FrameHook hook) { beforeTick_.push_back(std::move(hook)); }
  void addAfterTick(FrameHook hook) { afterTick_.push_back(std::move(hook)); }

  /// The stages of a frame, in their order: the events and the engine's tick, the world, the
  /// UI, the swap.
  enum class Stage { Tick, World, Ui, Swap };
  /// Called as each stage of a frame has been handed to OpenGL (see
  /// `WorldRenderer::setPassDone` for the world's own passes): a benchmark waits there for the
  /// picture and reads its clock. None by default.
  using StageDone = std::function<void(Stage)>;
  void setStageDone(StageDone done) { stageDone_ = std::move(done); }

  /// Reads the next frame's finished picture (world and UI) before it is shown; see `capture`.
  void captureNextFrame() { captureNext_ = true; }
  /// The picture read by the last frame asked for with `captureNextFrame`; empty until then.
  const Pixels& capture() const { return capture_; }

  engine::Engine& engine() { return engine_; }
  engine::RenderList& renderList() { return renderList_; }
  WorldRenderer& renderer() { return *renderer_; }
  UiPainter& uiPainter() { return *uiPainter_; }
  SDL_Window* window() const { return window_; }
  /// The drawable in pixels (more than the window size on a high-density screen).
  int widthPx() const { return widthPx_; }
  int heightPx() const { return heightPx_; }
  /// Frames run, and the real seconds they handed the engine.
  int64_t frames() const { return frames_; }
  double elapsed() const { return elapsed_; }
  /// How long the last frame took from its events to its swap, in milliseconds (before any
  /// wait for the target frame rate).
  double lastFrameMs() const { return lastFrameMs_; }
  bool overlayVisible() const { return overlayVisible_; }

 private:
  void handle(const SDL_Event& event);
  void trackOverlayPointer(const SDL_Event& event);
  void close();
  void updateDrawableSize();
  void applySwapInterval();
  void sizeCanvases();
  double nextFrameSeconds();
  void pace(uint64_t frameStart);
  void stageDone(Stage stage) {
    if (stageDone_) stageDone_(stage);
  }

  engine::Engine& engine_;
  WindowSettings settings_;
  engine::RenderList& renderList_;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  std::unique_ptr<WorldRenderer> renderer_;
  std::unique_ptr<UiPainter> uiPainter_;
  std::vector<EventHandler> eventHandlers_;
  std::vector<FrameHook> beforeTick_;
  std::vector<FrameHook> afterTick_;
  StageDone stageDone_;
  std::vector<engine::UiCanvas*> canvases_;
  Pixels capture_;
  bool captureNext_ = false;
  bool open_ = true;
  bool overlayVisible_ = false;
  bool overlayPointerDown_ = false;
  int widthPx_ = 0;
  int heightPx_ = 0;
  int swapInterval_ = -1;
  int64_t frames_ = 0;
  double elapsed_ = 0;
  double lastFrameMs_ = 0;
  uint64_t lastCounter_ = 0;
};

}  // namespace host
