/*
 * Turns shapes given in a picture's own pixels into Dear ImGui triangles, whatever the picture's
 * place and turn. A shape method writes its outline to `path_`; `fillPath` or `strokePath` then
 * limits it to the filled width, maps it into `screen_` and adds it to the draw list in tinted
 * colours. `begin` sets the axes, tint and fill that later shapes use, and `end` undoes the clip
 * and tint mode, so the two belong in pairs. The point buffers are shared scratch, overwritten by
 * the next shape.
 */
#include "host/SpriteCanvas.h"

#include <imgui_internal.h>

#include <algorithm>
#include <cmath>

namespace host {

namespace {

constexpr float kPi = 3.14159265f;

uint8_t channel(float v) {
  // Clamping comes first, so adding a half rounds to nearest without passing the byte's range:
  // 127.5 gives 128, and 255.5 is cut to 255.
  return static_cast<uint8_t>(std::clamp(v, 0.f, 255.f) + 0.5f);
}

// How far a facet's middle may fall inside the true arc, in pixels: under a quarter of a pixel
// no facet shows through the anti-aliased rim. Every triangle more costs the software renderer
// a pass over the 4x4 blocks its rim touches, so arcs get no more than that.
constexpr float kArcError = 0.2f;

int segmentsFor(float radius, float turn) {
  // At such radii the cosine below would drop to zero or less, and a radius of zero would divide
  // by zero.
  if (radius <= kArcError) return 3;
  // A chord spanning angle s lies radius * (1 - cos(s / 2)) inside its arc at the middle; this
  // solves for s. Radius 10 gives about 0.40 radians, so a full turn takes 16 segments and a
  // quarter turn 4.
  float step = 2 * std::acos(1 - kArcError / radius);
  int n = static_cast<int>(std::ceil(turn / step));
  return std::clamp(n, 3, 64);
}

}  // namespace

// Positive `t` moves each channel towards white, negative towards black, and alpha stays. From
// 100, 0.5 gives 178 and -0.5 gives 50.
Rgba Rgba::shade(float t) const {
  auto towards = [t](uint8_t c) {
    float v = c;
    return channel(t >= 0 ? v + (255 - v) * t : v * (1 + t));
  };
  return {towards(r), towards(g), towards(b), a};
}

SpriteCanvas::SpriteCanvas(ImDrawList& list) : list_(list) {
  // A rounded rectangle has at most 4 * 65 = 260 points, so the built-in shapes fit without
  // growing these buffers.
  path_.reserve(512);
  cut_.reserve(512);
  screen_.reserve(512);
}

// Corner 0 is the local origin, corner 1 ends the x axis and corner 3 the y axis. Corner 2 is not
// read: the quad is taken to be a parallelogram.
void SpriteCanvas::begin(const std::array<engine::Vector2, 4>& corners, engine::Color tint,
                         float fill) {
  engine::Vector2 across = corners[1] - corners[0];
  engine::Vector2 down = corners[3] - corners[0];
  width_ = across.magnitude();
  height_ = down.magnitude();
  origin_ = {corners[0].x, corners[0].y};
  // Unit axes keep local units equal to pixels. A side without length gets an upright axis instead
  // of a division by zero.
  axisX_ = width_ > 0 ? ImVec2{across.x / width_, across.y / width_} : ImVec2{1, 0};
  axisY_ = height_ > 0 ? ImVec2{down.x / height_, down.y / height_} : ImVec2{0, 1};
  tint_ = tint;
  fill_ = std::clamp(fill, 0.f, 1.f);
  keptOwnColours_ = false;
}

void SpriteCanvas::clipToPicture() {
  // Repeated calls push one clip at most, which is what `end` pops.
  if (clipped_) return;
  ImVec2 a = toScreen({0, 0}), b = toScreen({width_, 0});
  ImVec2 c = toScreen({width_, height_}), d = toScreen({0, height_});
  // Clip rectangles are always upright, so a turned picture is clipped to the box around its four
  // corners.
  list_.PushClipRect({std::min({a.x, b.x, c.x, d.x}), std::min({a.y, b.y, c.y, d.y})},
                     {std::max({a.x, b.x, c.x, d.x}), std::max({a.y, b.y, c.y, d.y})}, true);
  clipped_ = true;
}

void SpriteCanvas::end() {
  if (clipped_) list_.PopClipRect();
  clipped_ = false;
  tintColours_ = true;
}

ImU32 SpriteCanvas::tinted(Rgba c) const {
  // With colour tinting off, the tint's alpha still applies, so the picture fades with its image.
  if (!tintColours_) return IM_COL32(c.r, c.g, c.b, channel(c.a * tint_.a));
  return IM_COL32(channel(c.r * tint_.r), channel(c.g * tint_.g), channel(c.b * tint_.b),
                  channel(c.a * tint_.a));
}

ImVec2 SpriteCanvas::toScreen(ImVec2 p) const {
  return {origin_.x + axisX_.x * p.x + axisY_.x * p.y, origin_.y + axisX_.y * p.x + axisY_.y * p.y};
}

void SpriteCanvas::roundRectPath(ImVec2 min, ImVec2 max, float radius) {
  path_.clear();
  // Opposite arcs may meet but not cross: a 40 by 10 box asked for radius 8 gets 5. A negative
  // radius becomes 0.
  radius = std::max(0.f, std::min({radius, (max.x - min.x) / 2, (max.y - min.y) / 2}));
  if (radius < 0.5f) {
    path_.insert(path_.end(), {min, {max.x, min.y}, max, {min.x, max.y}});
    return;
  }
  int n = segmentsFor(radius, kPi / 2);
  const ImVec2 centres[4] = {{max.x - radius, min.y + radius},
                             {max.x - radius, max.y - radius},
                             {min.x + radius, max.y - radius},
                             {min.x + radius, min.y + radius}};
  // Clockwise on screen from the top-right corner's arc.
  for (int corner = 0; corner < 4; ++corner) {
    // With y growing downwards, increasing angles run clockwise; the first arc goes from straight
    // up to straight right. Both ends of each arc are included, and straight sides come from
    // joining one arc's end to the next one's start.
    float start = -kPi / 2 + static_cast<float>(corner) * kPi / 2;
    for (int i = 0; i <= n; ++i) {
      float a = start + (kPi / 2) * static_cast<float>(i) / static_cast<float>(n);
      path_.push_back(
          {centres[corner].x + std::cos(a) * radius, centres[corner].y + std::sin(a) * radius});
    }
  }
}

void SpriteCanvas::circlePath(ImVec2 c, float radius) {
  path_.clear();
  int n = segmentsFor(radius, 2 * kPi);
  n = std::max(n, 12);
  // The last point stops one step short of the first, because filling or a closed stroke joins
  // them.
  for (int i = 0; i < n; ++i) {
    float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
    path_.push_back({c.x + std::cos(a) * radius, c.y + std::sin(a) * radius});
  }
}

void SpriteCanvas::toScreenPath(const std::vector<ImVec2>& local, bool closed) {
  // Points that fall together would give Dear ImGui's anti-aliasing a zero-length edge, whose
  // normal it cannot find: it draws a spike.
  screen_.clear();
  for (ImVec2 p : local) {
    ImVec2 q = toScreen(p);
    if (!screen_.empty()) {
      // The distance is taken from the last point kept, not the last one seen, so a run of tiny
      // steps still yields a point once it adds up.
      ImVec2 last = screen_.back();
      if (std::abs(q.x - last.x) + std::abs(q.y - last.y) < 0.05f) continue;
    }
    screen_.push_back(q);
  }
  // A closed outline also has an edge from its last point back to its first, which the loop above
  // does not check.
  if (closed && screen_.size() > 1) {
    ImVec2 a = screen_.front(), b = screen_.back();
    if (std::abs(a.x - b.x) + std::abs(a.y - b.y) < 0.05f) screen_.pop_back();
  }
}

void SpriteCanvas::fillPath(Rgba top, Rgba bottom, float fromY, float toY, bool shaded) {
  if (!drawable() || path_.size() < 3) return;
  // Cut at the fill edge: the part of the polygon left of x = edge.
  const std::vector<ImVec2>* points = &path_;
  if (fill_ < 1) {
    float edge = fill_ * width_;
    cut_.clear();
    for (size_t i = 0; i < path_.size(); ++i) {
      ImVec2 a = path_[i], b = path_[(i + 1) % path_.size()];
      // Walks the edges in order, keeping inside points and adding one wherever an edge crosses.
      // At width 100 and fill 0.25 the cut is x = 25, so an edge from (0, 0) to (100, 0) adds (25,
      // 0). Only edges with ends on different sides are divided, so b.x - a.x is never zero there.
      bool aIn = a.x <= edge, bIn = b.x <= edge;
      if (aIn) cut_.push_back(a);
      if (aIn != bIn) {
        float t = (edge - a.x) / (b.x - a.x);
        cut_.push_back({edge, a.y + (b.y - a.y) * t});
      }
    }
    if (cut_.size() < 3) return;
    points = &cut_;
  }
  toScreenPath(*points, true);
  if (screen_.size() < 3) return;
  // Remembering where this shape's vertices begin keeps the gradient off shapes already in the
  // list.
  int first = list_.VtxBuffer.Size;
  list_.AddConvexPolyFilled(screen_.data(), static_cast<int>(screen_.size()), tinted(top));
  if (shaded) {
    // Only red, green and blue are blended. Alpha stays as the fill wrote it, from `top` and
    // fading at the rim, so the alpha of `bottom` has no effect.
    ImGui::ShadeVertsLinearColorGradientKeepAlpha(&list_, first, list_.VtxBuffer.Size,
                                                  toScreen({0, fromY}), toScreen({0, toY}),
                                                  tinted(top), tinted(bottom));
  }
}

void SpriteCanvas::strokePath(float thickness, Rgba color, bool closed) {
  if (!drawable() || path_.size() < 2) return;
  toScreenPath(path_, closed);
  if (screen_.size() < 2) return;
  // A stroke is limited by a clip rectangle rather than by cutting its points, which would make a
  // closed outline draw an extra side along the cut.
  bool cut = fill_ < 1;
  if (cut) {
    ImVec2 a = toScreen({0, 0}), b = toScreen({fill_ * width_, 0});
    ImVec2 c = toScreen({fill_ * width_, height_}), d = toScreen({0, height_});
    list_.PushClipRect({std::min({a.x, b.x, c.x, d.x}), std::min({a.y, b.y, c.y, d.y})},
                       {std::max({a.x, b.x, c.x, d.x}), std::max({a.y, b.y, c.y, d.y})}, true);
  }
  list_.AddPolyline(screen_.data(), static_cast<int>(screen_.size()), tinted(color),
                    closed ? ImDrawFlags_Closed : ImDrawFlags_None, thickness);
  if (cut) list_.PopClipRect();
}

void SpriteCanvas::rect(ImVec2 min, ImVec2 max, Rgba color) {
  roundRect(min, max, 0, color);
}

void SpriteCanvas::rectGradient(ImVec2 min, ImVec2 max, Rgba top, Rgba bottom) {
  roundRectGradient(min, max, 0, top, bottom);
}

void SpriteCanvas::roundRect(ImVec2 min, ImVec2 max, float radius, Rgba color) {
  roundRectPath(min, max, radius);
  fillPath(color, color, 0, 0, false);
}

void SpriteCanvas::roundRectGradient(ImVec2 min, ImVec2 max, float radius, Rgba top, Rgba bottom) {
  roundRectPath(min, max, radius);
  fillPath(top, bottom, min.y, max.y, true);
}

void SpriteCanvas::roundRectOutline(ImVec2 min, ImVec2 max, float radius, float thickness,
                                    Rgba color) {
  // A stroke is centred on its path, so the path moves in by half the thickness to keep the outer
  // edge on the given box. For a box from 0 to 20, thickness 2 and radius 6, it runs from 1 to 19
  // with radius 5.
  float h = thickness / 2;
  roundRectPath({min.x + h, min.y + h}, {max.x - h, max.y - h}, std::max(0.f, radius - h));
  strokePath(thickness, color, true);
}

void SpriteCanvas::circle(ImVec2 center, float radius, Rgba color) {
  circlePath(center, radius);
  fillPath(color, color, 0, 0, false);
}

void SpriteCanvas::circleGradient(ImVec2 center, float radius, Rgba top, Rgba bottom) {
  circlePath(center, radius);
  fillPath(top, bottom, center.y - radius, center.y + radius, true);
}

void SpriteCanvas::ring(ImVec2 center, float radius, float thickness, Rgba color) {
  // `radius` is the outer edge: radius 10 with thickness 4 covers 6 to 10.
  circlePath(center, radius - thickness / 2);
  strokePath(thickness, color, true);
}

void SpriteCanvas::polygon(std::initializer_list<ImVec2> points, Rgba color) {
  polygon(points.begin(), static_cast<int>(points.size()), color);
}

void SpriteCanvas::polygon(const ImVec2* points, int count, Rgba color) {
  // The points must outline a convex shape in order, as the fill underneath requires.
  path_.assign(points, points + count);
  fillPath(color, color, 0, 0, false);
}

// `fromY` and `toY` are local heights independent of the points, so several polygons can share one
// gradient; beyond them the end colours continue.
void SpriteCanvas::polygonGradient(const ImVec2* points, int count, Rgba top, Rgba bottom,
                                   float fromY, float toY) {
  path_.assign(points, points + count);
  fillPath(top, bottom, fromY, toY, true);
}

void SpriteCanvas::line(ImVec2 a, ImVec2 b, float thickness, Rgba color) {
  path_.assign({a, b});
  strokePath(thickness, color, false);
}

void SpriteCanvas::arc(ImVec2 center, float radius, float fromAngle, float toAngle, float thickness,
                       Rgba color) {
  path_.clear();
  // Only the count uses the absolute sweep; the signed one below lets an arc run either way.
  int n = segmentsFor(radius, std::abs(toAngle - fromAngle));
  for (int i = 0; i <= n; ++i) {
    float a = fromAngle + (toAngle - fromAngle) * static_cast<float>(i) / static_cast<float>(n);
    path_.push_back({center.x + std::cos(a) * radius, center.y + std::sin(a) * radius});
  }
  strokePath(thickness, color, false);
}

void SpriteCanvas::polyline(std::initializer_list<ImVec2> points, float thickness, Rgba color) {
  path_.assign(points.begin(), points.end());
  strokePath(thickness, color, false);
}

void SpriteCanvas::pie(ImVec2 center, float radius, float fromAngle, float toAngle, Rgba color) {
  path_.clear();
  // With the centre in the outline, the two straight sides form by themselves: centre to first arc
  // point, and last arc point back to centre.
  path_.push_back(center);
  int n = segmentsFor(radius, std::abs(toAngle - fromAngle));
  for (int i = 0; i <= n; ++i) {
    float a = fromAngle + (toAngle - fromAngle) * static_cast<float>(i) / static_cast<float>(n);
    path_.push_back({center.x + std::cos(a) * radius, center.y + std::sin(a) * radius});
  }
  fillPath(color, color, 0, 0, false);
}

}  // namespace host
