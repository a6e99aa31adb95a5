#pragma once

#include <imgui.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/ui/Color.h"
#include "engine/ui/Vector2.h"

namespace host {

/// A colour of the game's art: 8-bit channels, straight alpha.
struct Rgba {
  uint8_t r = 255, g = 255, b = 255, a = 255;

  /// The same colour with alpha `alpha` (0 to 255).
  constexpr Rgba alpha(uint8_t alpha) const { return {r, g, b, alpha}; }
  /// Lighter towards white (`t` > 0) or darker towards black (`t` < 0), `t` in [-1, 1].
  Rgba shade(float t) const;
};

/// Draws the shapes of one picture onto the screen quad an image takes, through Dear ImGui's
/// draw list (anti-aliased). Shapes are given in the picture's own pixels: x right from its
/// left edge, y down from its top edge, `width()` by `height()` as it stands on screen, so a
/// circle stays round on any quad; the quad's turn turns them. Every colour is multiplied by
/// the image's tint, and a picture filled only in part is cut at that fraction of its width.
/// The canvas reuses its buffers: drawing allocates nothing once they have grown.
class SpriteCanvas {
 public:
  explicit SpriteCanvas(ImDrawList& list);

  /// Starts a picture on `corners` (its top-left, top-right, bottom-right and bottom-left on
  /// screen), tinted `tint`, drawn from the left up to `fill` (0 to 1) of its width.
  void begin(const std::array<engine::Vector2, 4>& corners, engine::Color tint, float fill);
  /// Whether colours take the tint's colour (the default) or only its alpha, for the parts of
  /// a picture that keep their own colour on any tint (a toggle's white knob).
  void tintColours(bool on) {
    tintColours_ = on;
    keptOwnColours_ = keptOwnColours_ || !on;
  }
  /// Whether the picture begun last has parts that keep their own colours on any tint.
  bool keptOwnColours() const { return keptOwnColours_; }
  /// Ends the picture: undoes `clipToPicture` and `tintColours(false)`.
  void end();
  /// Keeps what follows inside the picture's upright bounds (exactly inside an upright
  /// picture): for scenes drawn to the edge.
  void clipToPicture();
  float width() const { return width_; }
  float height() const { return height_; }
  /// The smaller of width and height: the natural unit of a picture that keeps its shape.
  float side() const { return width_ < height_ ? width_ : height_; }
  /// The centre of the picture.
  ImVec2 center() const { return {width_ / 2, height_ / 2}; }
  /// Whether there is anything to draw into (a quad of some size, some of it filled).
  bool drawable() const { return width_ > 0.5f && height_ > 0.5f && fill_ > 0; }

  void rect(ImVec2 min, ImVec2 max, Rgba color);
  /// A rect shaded from `top` at its top edge to `bottom` at its bottom edge.
  void rectGradient(ImVec2 min, ImVec2 max, Rgba top, Rgba bottom);
  void roundRect(ImVec2 min, ImVec2 max, float radius, Rgba color);
  void roundRectGradient(ImVec2 min, ImVec2 max, float radius, Rgba top, Rgba bottom);
  void roundRectOutline(ImVec2 min, ImVec2 max, float radius, float thickness, Rgba color);
  void circle(ImVec2 center, float radius, Rgba color);
  void circleGradient(ImVec2 center, float radius, Rgba top, Rgba bottom);
  void ring(ImVec2 center, float radius, float thickness, Rgba color);
  /// A convex polygon, its points in order (either way round).
  void polygon(std::initializer_list<ImVec2> points, Rgba color);
  void polygon(const ImVec2* points, int count, Rgba color);
  /// A polygon shaded from `top` at y `fromY` to `bottom` at y `toY`.
  void polygonGradient(const ImVec2* points, int count, Rgba top, Rgba bottom, float fromY,
                       float toY);
  void line(ImVec2 a, ImVec2 b, float thickness, Rgba color);
  /// An open arc between two angles (radians, clockwise from the right, as y points down).
  void arc(ImVec2 center, float radius, float fromAngle, float toAngle, float thickness,
           Rgba color);
  /// An open polyline.
  void polyline(std::initializer_list<ImVec2> points, float thickness, Rgba color);
  /// A filled slice of a circle between two angles (radians, clockwise from the right, as y
  /// points down).
  void pie(ImVec2 center, float radius, float fromAngle, float toAngle, Rgba color);  // ≤ ½ turn

 private:
  ImU32 tinted(Rgba color) const;
  ImVec2 toScreen(ImVec2 local) const;
  void toScreenPath(const std::vector<ImVec2>& local, bool closed);
  void roundRectPath(ImVec2 min, ImVec2 max, float radius);
  void circlePath(ImVec2 center, float radius);
  // Fills `path_` (local points), cut at the fill edge, with one colour or a vertical shade.
  void fillPath(Rgba top, Rgba bottom, float fromY, float toY, bool shaded);
  void strokePath(float thickness, Rgba color, bool closed);

  ImDrawList& list_;
  ImVec2 origin_{}, axisX_{}, axisY_{};  // screen point of local (0, 0), unit steps along x, y
  float width_ = 0, height_ = 0;
  engine::Color tint_{};
  float fill_ = 1;
  bool clipped_ = false;
  bool tintColours_ = true;
  bool keptOwnColours_ = false;
  std::vector<ImVec2> path_, cut_, screen_;
};

}  // namespace host
