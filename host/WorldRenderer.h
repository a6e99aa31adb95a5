#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/ui/Color.h"
#include "engine/ui/Vector2.h"

namespace engine {
class RenderList;
struct RenderItem;
}  // namespace engine

namespace host {

/// Draws the world of a `RenderList` with OpenGL 3.3 core: a sky that pales towards the
/// horizon, a sun, distance haze, the opaque shapes, then the see-through ones from far to near,
/// then particle puffs. Depth is reversed (1 near, 0 far) in a float or 32-bit buffer where the
/// driver can (OpenGL 4.5 or ARB_clip_control), so that layers a few centimetres apart do not
/// flicker even kilometres away. Meshes are made once per kind, and once per height field.
class WorldRenderer {
 public:
  /// Needs a current OpenGL 3.3 core context; throws `std::runtime_error` when a shader fails.
  WorldRenderer();
  ~WorldRenderer();
  WorldRenderer(const WorldRenderer&) = delete;
  WorldRenderer& operator=(const WorldRenderer&) = delete;

  /// Draws `list` at `widthPx` × `heightPx` into the default framebuffer (straight, or through a
  /// copy), which is left bound for the UI to paint over. Without a camera it only clears to
  /// black.
  void draw(const engine::RenderList& list, int widthPx, int heightPx);
  /// Clears the default framebuffer to `color` and draws nothing: the floor a frame costs.
  void drawClearOnly(int widthPx, int heightPx, engine::Color color);

  /// The parts of a picture, in the order they are drawn.
  enum class Pass { Clear, Opaque, Sky, Transparent, Particles };
  /// Called as each pass of a picture has been handed to OpenGL: a benchmark waits for the
  /// picture there (glFinish) and reads its clock. None by default.
  using PassDone = std::function<void(Pass)>;
  void setPassDone(PassDone done) { passDone_ = std::move(done); }

  /// Trigger volumes and other outline-only shapes are hidden unless shown.
  bool showWireframes() const { return showWireframes_; }
  void setShowWireframes(bool show) { showWireframes_ = show; }

  /// Where `world` appeared in the last picture drawn, in pixels from the top-left corner; none
  /// when it lies behind the camera or no camera was drawn.
  std::optional<engine::Vector2> project(engine::Vector3 world) const;
  /// The haze of the last picture, which distant shapes fade into and the sky pales to at the
  /// horizon, and how much of it lies over a shape `distance` world units from the eye, in
  /// [0, 1).
  engine::Color haze() const;
  static float hazeAt(float distance);
  /// Where the eye of the last picture was.
  engine::Vector3 eye() const;
  /// Whether depth is reversed in a float buffer or a 32-bit one (else a plain 24-bit one).
  bool reversedDepth() const { return reversedDepth_; }
  /// Whether the world draws straight into the window's framebuffer, which then has a 32-bit
  /// depth buffer (else into one of its own, copied into the window's).
  bool drawsIntoWindow() const { return intoWindow_; }
  /// Draw calls of the last picture.
  int drawCalls() const { return drawCalls_; }
  /// Meshes kept for height fields (old ones are dropped a while after their last use).
  size_t cachedHeightFields() const;

 private:
  struct Gl;
  struct Mesh;
  // How finely a round shape is drawn, by how large it shows.
  enum class Detail { Full, Small, Tiny, Speck };
  const Mesh& meshFor(const engine::RenderItem& item, Detail detail = Detail::Full);
  void drawItem(const engine::RenderItem& item);
  void drawBatched(const std::vector<engine::RenderItem>& items,
                   const std::vector<uint32_t>& order);
  void drawInstances(const Mesh& mesh, const void* instances, size_t count, bool culled,
                     bool mirror);
  void ensureTarget(int widthPx, int heightPx);
  void dropStaleMeshes();
  void passDone(Pass pass) {
    if (passDone_) passDone_(pass);
  }

  std::unique_ptr<Gl> gl_;
  PassDone passDone_;
  bool showWireframes_ = false;
  bool reversedDepth_ = false;
  bool intoWindow_ = false;
  int drawCalls_ = 0;
  // Pixels on the screen that one world unit spans one unit in front of the eye.
  float pixelsPerUnitAtOne_ = 1;
  uint64_t frame_ = 0;
  std::vector<uint32_t> order_;
  std::vector<uint32_t> opaque_;
  struct Batch {
    const Mesh* mesh;
    bool culled;
    bool mirror;
    std::vector<uint8_t> instances;
  };
  // Kept from frame to frame with their buffers; the first `batchesUsed_` hold this frame's.
  std::vector<Batch> batches_;
  size_t batchesUsed_ = 0;
  std::vector<float> depths_;
};

}  // namespace host
