#pragma once

namespace engine {
class Engine;
}

namespace host {

/// Paints the game's UI over the world.
class UiPainter {
 public:
  UiPainter();  // needs a current GL context
  ~UiPainter();
  UiPainter(const UiPainter&) = delete;
  UiPainter& operator=(const UiPainter&) = delete;

  /// Paints every shown canvas of `engine` into the bound framebuffer of `widthPx` × `heightPx`.
  void draw(engine::Engine& engine, int widthPx, int heightPx);
  /// The developer overlay (frame time and the like), when `visible`.
  void drawOverlay(engine::Engine& engine, double frameMs, bool visible);
};

}  // namespace host
