#pragma once

#include <span>
#include <string>
#include <string_view>

namespace app {

class WorldMap;

/// A map of the world seen from above, as SVG: a square of the ground around what it must show,
/// north up, with the world's objects, the runways, their names, a scale bar and a north arrow.
/// Inside the view (between `begin` and `end`) coordinates are world metres, x east and y
/// north; outside it they are pixels, with `pixelX` and `pixelY` to go from one to the other.
class TopView {
 public:
  /// The part of the ground the view must show, world metres.
  struct Extent {
    double minX = 1e30, maxX = -1e30, minZ = 1e30, maxZ = -1e30;
    void take(double x, double z);
    bool empty() const { return minX > maxX; }
  };

  /// A view `side` pixels square with its top-left corner at pixel (`left`, `top`), showing
  /// `extent` with `margin` metres around it, kept inside the world's bounds.
  TopView(const Extent& extent, double margin, double side, double left = 0, double top = 0);

  double span() const { return span_; }    // metres across
  double scale() const { return scale_; }  // pixels per metre
  double pixelX(double x) const;
  double pixelY(double z) const;

  /// Opens the view's group, `<g id="top-view">`, clipped to the square, and lays the grass.
  void begin(std::string& svg) const;
  /// In the view: the footprints of `map` that reach into it, in `<g id="world-objects">`.
  void drawWorld(std::string& svg, const WorldMap& map) const;
  /// In the view: each runway as its centreline, never thinner than a line.
  void drawRunways(std::string& svg) const;
  void end(std::string& svg) const;

  /// A rectangle of pixels, left, top, right, bottom.
  struct Box {
    double x0, y0, x1, y1;
    bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  };

  /// After `end`: the names of the places in view, placed off `keepClear` (what is drawn over
  /// the map) where they can be; then the scale bar and the north arrow.
  void drawLabels(std::string& svg, const WorldMap& map, std::span<const Box> keepClear = {}) const;
  void drawScaleAndNorth(std::string& svg) const;

  /// `text` safe inside an SVG or XML element or attribute.
  static std::string escaped(std::string_view text);

 private:
  double side_, left_, top_;
  double centreX_, centreZ_, span_, scale_;
};

}  // namespace app
