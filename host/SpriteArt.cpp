/*
 * Paints the UI's pictures from code, as shapes on a SpriteCanvas instead of image files. A
 * sprite's name goes through find(), which tries the table of exact names first and then the
 * families of a prefix plus a number or free text; it gives back a painter and the number to paint
 * with. SpriteArt::paint() runs that painter and ends the canvas. Painters share one signature and
 * place their shapes by fractions of the picture, so a picture can be drawn at different sizes.
 * Later shapes cover earlier ones, so the order of the calls inside a painter matters.
 */
#include "host/SpriteArt.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "host/SpriteCanvas.h"

namespace host {

namespace {

constexpr float kPi = 3.14159265f;

using State = SpriteState;
using Paint = void (*)(SpriteCanvas&, int number, State);

// The palette.
constexpr Rgba kInk{18, 30, 52};
constexpr Rgba kWhite{255, 255, 255};
constexpr Rgba kBlue{52, 136, 228};
constexpr Rgba kGreen{64, 190, 92};
constexpr Rgba kOrange{250, 150, 30};
constexpr Rgba kRed{226, 58, 52};
constexpr Rgba kGold{255, 196, 40};
constexpr Rgba kGrey{150, 160, 176};
constexpr Rgba kSky{120, 190, 240};
constexpr Rgba kSea{34, 110, 170};
constexpr Rgba kGrass{92, 168, 70};

// A point by fractions of the picture's width and height, from the top left. The two axes scale
// apart, so a shape placed this way stretches with the picture, while one placed with sq() keeps
// its proportions.
ImVec2 at(SpriteCanvas& c, float fx, float fy) {
  return {c.width() * fx, c.height() * fy};
}

// A point of a shape drawn in a centred square of side `c.side()`, from (-1, -1) to (1, 1).
ImVec2 sq(SpriteCanvas& c, float x, float y) {
  // With a side of 100 centred on (50, 50), (0.5, -1) becomes (75, 0): y grows downwards, so
  // negative is up.
  ImVec2 m = c.center();
  float h = c.side() / 2;
  return {m.x + x * h, m.y + y * h};
}

// A glossy rounded face: a darker base showing below it, the face shaded from `color`, a soft
// highlight on its upper half and a thin dark rim.
void glossy(SpriteCanvas& c, ImVec2 min, ImVec2 max, float radius, Rgba color) {
  // The base starts `depth` lower than the face and the face ends `depth` above the base, so a
  // strip of the darker base shows at the bottom. For a button 100 high that strip is 7; the floor
  // of 1 keeps it visible on small ones.
  float depth = std::max(1.f, (max.y - min.y) * 0.07f);
  c.roundRect({min.x, min.y + depth}, max, radius, color.shade(-0.45f));
  ImVec2 faceMax{max.x, max.y - depth};
  c.roundRectGradient(min, faceMax, radius, color.shade(0.18f), color.shade(-0.12f));
  // The highlight is set in from the face's edges. Its corner radius shrinks by the same inset,
  // held at 0 because a small radius would otherwise turn negative.
  float inset = std::max(1.f, (max.y - min.y) * 0.08f);
  c.roundRect({min.x + inset, min.y + inset * 0.6f},
              {max.x - inset, min.y + (faceMax.y - min.y) * 0.48f}, std::max(0.f, radius - inset),
              kWhite.alpha(46));
  c.roundRectOutline(min, max, radius, std::max(1.f, c.side() * 0.025f), kInk.alpha(150));
}

// A glossy face over the whole picture, with corners that follow the side so that they look alike
// at each size.
void buttonOf(SpriteCanvas& c, Rgba color) {
  float r = c.side() * 0.28f;
  glossy(c, {0, 0}, {c.width(), c.height()}, r, color);
}

// A round icon button: a disc with a rim, its symbol drawn by the caller.
void disc(SpriteCanvas& c, Rgba color) {
  // The radius leaves room for the shadow below: the darker disc is shifted by 6% of `r`, so it
  // reaches 1.06 * 0.46 = 0.488 of the side from the centre, still inside the half side of 0.5.
  ImVec2 m = c.center();
  float r = c.side() * 0.46f;
  c.circle({m.x, m.y + r * 0.06f}, r, color.shade(-0.5f));
  c.circleGradient(m, r * 0.96f, color.shade(0.2f), color.shade(-0.15f));
  c.ring(m, r, std::max(1.f, r * 0.06f), kInk.alpha(150));
}

// A five-pointed star is concave, so it is put together from convex parts: a pentagon through the
// inner corners and one triangle for each tip. The parts meet at their edges without overlapping,
// which matters for a translucent colour, as overlaps would show darker or lighter.
void star(SpriteCanvas& c, ImVec2 m, float outer, Rgba color) {
  float inner = outer * 0.42f;
  std::array<ImVec2, 5> tips, valleys;
  for (int i = 0; i < 5; ++i) {
    // The first tip is at -90 degrees, straight up since y grows downwards; the tips follow every
    // 72 degrees, and each inner corner comes 36 degrees after its tip.
    float a = -kPi / 2 + static_cast<float>(i) * 2 * kPi / 5;
    float b = a + kPi / 5;
    tips[i] = {m.x + std::cos(a) * outer, m.y + std::sin(a) * outer};
    valleys[i] = {m.x + std::cos(b) * inner, m.y + std::sin(b) * inner};
  }
  c.polygon(valleys.data(), 5, color);
  // Tip `i` lies between inner corners `i - 1` and `i`. Adding 4 instead of subtracting 1 keeps
  // the index from going negative: tip 0 uses corners 4 and 0.
  for (int i = 0; i < 5; ++i)
    c.polygon({valleys[(i + 4) % 5], tips[i], valleys[i]}, color);
}

// Three stars on top of each other: the rim, the fill at 80% of its size, and a small faint white
// one up and to the left as a shine. The centre is lowered by 0.03 of the side because a star
// reaches its full radius upwards but just 0.81 of it downwards; the tips then end 0.47 above and
// about 0.43 below the picture's centre.
void starOf(SpriteCanvas& c, Rgba fill, Rgba rim) {
  ImVec2 m = sq(c, 0, 0.06f);
  float r = c.side() * 0.5f;
  star(c, m, r, rim);
  star(c, {m.x, m.y + r * 0.04f}, r * 0.8f, fill);
  star(c, {m.x - r * 0.08f, m.y - r * 0.1f}, r * 0.32f, kWhite.alpha(70));
}

// An aeroplane seen from above, nose up, in the centred square.
void plane(SpriteCanvas& c, Rgba color, float span = 1, float sweep = 0.15f) {
  // `span` scales the wings' width and `sweep` moves their tips back towards the tail, while the
  // wing's root and the tail stay where they are. Coordinates are sq()'s, with the nose at -0.9
  // and the tail's end at 0.9.
  float s = span;
  c.roundRect(sq(c, -0.12f, -0.9f), sq(c, 0.12f, 0.85f), c.side() * 0.1f, color);
  // The wing has two parts: this one widens from the body's sides to the tips, and `w2` is a
  // straight strip behind it that gives the tips a depth of 0.14. They share the line at 0.12 +
  // sweep, so no gap opens when the sweep changes.
  ImVec2 wing[4] = {sq(c, -0.1f, -0.22f), sq(c, 0.1f, -0.22f), sq(c, 0.95f * s, 0.12f + sweep),
                    sq(c, -0.95f * s, 0.12f + sweep)};
  ImVec2 w2[4] = {sq(c, -0.95f * s, 0.12f + sweep), sq(c, 0.95f * s, 0.12f + sweep),
                  sq(c, 0.95f * s, 0.26f + sweep), sq(c, -0.95f * s, 0.26f + sweep)};
  c.polygon(wing, 4, color);
  c.polygon(w2, 4, color);
  c.polygon({sq(c, -0.08f, 0.55f), sq(c, 0.08f, 0.55f), sq(c, 0.42f, 0.8f), sq(c, 0.42f, 0.9f),
             sq(c, -0.42f, 0.9f), sq(c, -0.42f, 0.8f)},
            color);
  // The cockpit is drawn last, as it lies on the body.
  c.circle(sq(c, 0, -0.55f), c.side() * 0.06f, kSky.shade(0.4f));
}

// ---- Controls -------------------------------------------------------------------------------

// Light and neutral: the image's colour gives the button its colour.
constexpr Rgba kNeutral{236, 240, 246};

// The colour variants below differ from this one just in the base colour handed to buttonOf().
void paintButton(SpriteCanvas& c, int, State) {
  buttonOf(c, kNeutral);
}
void paintButtonBlue(SpriteCanvas& c, int, State) {
  buttonOf(c, kBlue);
}
void paintButtonGreen(SpriteCanvas& c, int, State) {
  buttonOf(c, kGreen);
}
void paintButtonOrange(SpriteCanvas& c, int, State) {
  buttonOf(c, kOrange);
}
void paintButtonRed(SpriteCanvas& c, int, State) {
  buttonOf(c, kRed);
}
void paintButtonGrey(SpriteCanvas& c, int, State) {
  buttonOf(c, kGrey);
}

// Near white, to take the tint's colour: a soft top light, a thin light rim.
void paintPanel(SpriteCanvas& c, int, State) {
  // The corner grows with the panel up to 14: a side of 200 gives 10, a side of 400 would give 20
  // and is held at 14.
  float r = std::min(c.side() * 0.05f, 14.f);
  c.roundRectGradient({0, 0}, {c.width(), c.height()}, r, {255, 255, 255}, {206, 212, 222});
  c.roundRectOutline({0, 0}, {c.width(), c.height()}, r, std::max(1.5f, c.side() * 0.006f),
                     kWhite.alpha(150));
}

// A light pill that takes the image's colour, with a gold rim.
void paintCashBar(SpriteCanvas& c, int, State) {
  // Half the height as the radius makes the two ends half circles.
  float r = c.height() / 2;
  c.roundRect({0, 0}, {c.width(), c.height()}, r, kWhite);
  c.roundRectOutline({0, 0}, {c.width(), c.height()}, r, std::max(1.5f, c.height() * 0.05f), kGold);
}

void paintDropdown(SpriteCanvas& c, int, State) {
  float r = c.side() * 0.2f;
  c.roundRectGradient({0, 0}, {c.width(), c.height()}, r, {250, 252, 255}, {214, 222, 234});
  c.roundRectOutline({0, 0}, {c.width(), c.height()}, r, std::max(1.f, c.side() * 0.04f),
                     kInk.alpha(120));
  // The arrow's place is measured from the right edge in sides, not widths, so it stays near that
  // edge however wide the box is. It points down, 2k wide and 1.4k high.
  float h = c.side(), x = c.width() - h * 0.55f, y = c.height() * 0.5f, k = h * 0.16f;
  c.polygon({{x - k, y - k * 0.6f}, {x + k, y - k * 0.6f}, {x, y + k * 0.8f}}, kInk);
}

// The track takes the image's colour, full while on and dimmed while off; the knob sits at
// the end of the state.
void toggleOf(SpriteCanvas& c, bool on) {
  // The knob's centre keeps `r` from the end it is at, so the knob shares the centre of the
  // track's round end. For 100 by 50, `r` is 25, the knob's radius 20, and its centre at x = 75
  // when on and 25 when off.
  float w = c.width(), h = c.height(), r = std::min(w, h) / 2;
  Rgba track = on ? kNeutral : Rgba{110, 114, 122};
  c.roundRect({0, h * 0.04f}, {w, h}, r, track.shade(-0.45f));
  c.roundRectGradient({0, 0}, {w, h * 0.96f}, r, track.shade(-0.15f), track);
  float knob = r * 0.8f;
  float x = on ? w - r : r;
  c.circle({x, h * 0.5f + knob * 0.08f}, knob, Rgba{0, 0, 0, 60});
  // The knob and the "on" mark stay white on any tint.
  c.tintColours(false);
  c.circleGradient({x, h * 0.5f - knob * 0.04f}, knob, kWhite, {214, 220, 228});
  // The mark is at 30% of the width, on the side that the knob has left free.
  if (on) c.circle({w * 0.3f, h * 0.5f}, r * 0.24f, kWhite.alpha(220));
  // Taking the tint is a setting of the canvas that outlasts this call, so it is switched on
  // again.
  c.tintColours(true);
}

// The one painter here that reads the state; ToggleOn and ToggleOff fix it by their names.
void paintToggle(SpriteCanvas& c, int, State s) {
  toggleOf(c, s.on);
}
void paintToggleOn(SpriteCanvas& c, int, State) {
  toggleOf(c, true);
}
void paintToggleOff(SpriteCanvas& c, int, State) {
  toggleOf(c, false);
}

// The darker disc, shifted down by 8% of `r`, shows as the coin's edge; it reaches 1.08 * 0.46 =
// 0.497 of the side and so just fits in the picture.
void paintCoin(SpriteCanvas& c, int, State) {
  ImVec2 m = c.center();
  float r = c.side() * 0.46f;
  c.circle({m.x, m.y + r * 0.08f}, r, Rgba{170, 110, 10});
  c.circleGradient(m, r, Rgba{255, 226, 110}, Rgba{236, 160, 20});
  c.ring(m, r * 0.78f, std::max(1.f, r * 0.08f), Rgba{196, 124, 10});
  star(c, {m.x, m.y + r * 0.04f}, r * 0.5f, Rgba{255, 240, 170});
}

void paintStarFull(SpriteCanvas& c, int, State) {
  starOf(c, kGold, Rgba{180, 110, 0});
}
void paintStarEmpty(SpriteCanvas& c, int, State) {
  starOf(c, Rgba{70, 80, 98}, Rgba{36, 44, 58});
}

void paintVideo(SpriteCanvas& c, int, State) {
  // A film camera: a body with a lens cone and two reels.
  Rgba body{240, 244, 250};
  c.circle(sq(c, -0.45f, -0.45f), c.side() * 0.17f, body);
  c.circle(sq(c, 0.05f, -0.45f), c.side() * 0.17f, body);
  c.roundRect(sq(c, -0.8f, -0.2f), sq(c, 0.35f, 0.6f), c.side() * 0.08f, body);
  c.polygon({sq(c, 0.35f, 0.1f), sq(c, 0.9f, -0.2f), sq(c, 0.9f, 0.6f), sq(c, 0.35f, 0.3f)}, body);
  // The red triangle lies on the body and has to come after it.
  c.polygon({sq(c, -0.38f, 0.02f), sq(c, 0.02f, 0.2f), sq(c, -0.38f, 0.38f)}, kRed);
}

void paintHand(SpriteCanvas& c, int, State) {
  Rgba skin{255, 214, 170}, rim{170, 110, 70};
  // The whole hand is painted twice, first grown by 0.05 in the rim's colour and then at its own
  // size. Doing it by whole hands rather than finger by finger leaves the rim around the outline,
  // with no lines between the fingers and the palm. The fingers' lower ends do not grow because
  // they are hidden in the palm.
  auto hand = [&](float grow, Rgba col) {
    float g = grow;
    c.roundRect(sq(c, -0.2f - g, -0.95f - g), sq(c, 0.08f + g, 0.1f), c.side() * 0.14f, col);
    c.roundRect(sq(c, -0.45f - g, -0.15f - g), sq(c, 0.55f + g, 0.62f + g), c.side() * 0.2f, col);
    c.roundRect(sq(c, 0.08f - g, -0.3f - g), sq(c, 0.32f + g, 0.1f), c.side() * 0.1f, col);
    c.roundRect(sq(c, 0.3f - g, -0.22f - g), sq(c, 0.55f + g, 0.1f), c.side() * 0.1f, col);
  };
  hand(0.05f, rim);
  hand(0, skin);
  // The cuff comes last and covers the lower rim of the palm.
  c.roundRect(sq(c, -0.4f, 0.62f), sq(c, 0.5f, 0.95f), c.side() * 0.05f, kBlue);
}

void glowOf(SpriteCanvas& c, Rgba color) {
  ImVec2 m = c.center();
  float r = c.side() * 0.5f;
  // Five circles, each smaller and more opaque than the one before: radii from 1 down to 0.36 of
  // `r`, alphas from 36 up to 140. They overlap, so the colour builds up towards the middle and
  // fades at the edge.
  for (int i = 0; i < 5; ++i) {
    float f = 1 - static_cast<float>(i) * 0.16f;
    c.circle(m, r * f, color.alpha(static_cast<uint8_t>(36 + i * 26)));
  }
  c.circle(m, r * 0.28f, color.shade(0.6f));
}

void paintGlowLow(SpriteCanvas& c, int, State) {
  glowOf(c, kGreen);
}
void paintGlowMid(SpriteCanvas& c, int, State) {
  glowOf(c, kGold);
}
void paintGlowHigh(SpriteCanvas& c, int, State) {
  glowOf(c, kRed);
}

// The landing-gear button: a light disc (the image's colour tints it) with a dark wheel on
// its strut.
void paintGear(SpriteCanvas& c, int, State) {
  disc(c, kNeutral);
  // Faint, so that a caption over the button still reads.
  Rgba metal{60, 66, 80, 110};
  c.roundRect(sq(c, -0.06f, -0.62f), sq(c, 0.06f, 0.1f), c.side() * 0.03f, metal);
  c.roundRect(sq(c, -0.3f, -0.62f), sq(c, 0.3f, -0.52f), c.side() * 0.03f, metal);
  // Here sizes are in sides, while sq() counts in half sides: the wheel's radius of 0.2 is 0.4 in
  // sq()'s units, so its top is near -0.04 and the strut, which ends at 0.1, reaches into it.
  c.ring(sq(c, 0, 0.36f), c.side() * 0.2f, c.side() * 0.07f, metal);
}

// A lamp ring around the gear button: lit green while the gear is down.
void lampRing(SpriteCanvas& c, Rgba color, bool lit) {
  // There is no disc here, just the ring and a small lamp at the upper right, so the middle is
  // left unpainted. When lit, a wider translucent ring goes under the solid one as a halo; when
  // unlit, the colour is darkened instead.
  ImVec2 m = c.center();
  float r = c.side() * 0.5f;
  if (lit) c.ring(m, r, r * 0.16f, color.alpha(90));
  c.ring(m, r * 0.94f, r * 0.08f, lit ? color.shade(0.3f) : color.shade(-0.55f));
  c.circle(sq(c, 0.62f, -0.62f), r * 0.16f, lit ? color.shade(0.5f) : color.shade(-0.5f));
}

void paintGearOn(SpriteCanvas& c, int, State) {
  lampRing(c, kGreen, true);
}
void paintGearOff(SpriteCanvas& c, int, State) {
  lampRing(c, kRed, false);
}

void paintRaceGates(SpriteCanvas& c, int, State) {
  ImVec2 m = c.center();
  float r = c.side() * 0.46f;
  c.ring(m, r, r * 0.24f, kOrange.shade(-0.3f));
  // The brighter ring is narrower and sits a little higher, so the dark one under it shows as a
  // shaded lower edge.
  c.ring({m.x, m.y - r * 0.04f}, r, r * 0.18f, kOrange);
  c.ring(m, r * 0.45f, r * 0.1f, kWhite.alpha(150));
}

void paintWingPoints(SpriteCanvas& c, int, State) {
  ImVec2 m = c.center();
  float r = c.side() * 0.46f;
  // A target is made of full discs, largest first; in another order the big ones would hide the
  // small ones.
  c.circle(m, r, kRed);
  c.circle(m, r * 0.72f, kWhite);
  c.circle(m, r * 0.46f, kRed);
  c.circle(m, r * 0.2f, kWhite);
}

void paintIceberg(SpriteCanvas& c, int, State) {
  c.roundRect(sq(c, -0.95f, 0.35f), sq(c, 0.95f, 0.8f), c.side() * 0.1f, kSea);
  c.polygon({sq(c, -0.7f, 0.45f), sq(c, -0.25f, -0.7f), sq(c, 0.05f, -0.2f), sq(c, 0.7f, 0.45f)},
            Rgba{236, 246, 255});
  // The shaded face shares the peak and the shoulder of the berg below it, so the two read as one
  // solid shape.
  c.polygon({sq(c, -0.25f, -0.7f), sq(c, 0.05f, -0.2f), sq(c, -0.05f, 0.45f)}, Rgba{180, 214, 240});
}

void paintLoading(SpriteCanvas& c, int, State) {
  c.clipToPicture();
  float w = c.width(), h = c.height();
  c.rectGradient({0, 0}, {w, h * 0.62f}, Rgba{22, 48, 96}, Rgba{96, 160, 214});
  c.rectGradient({0, h * 0.62f}, {w, h}, Rgba{52, 110, 60}, Rgba{26, 62, 36});
  c.circle(at(c, 0.78f, 0.3f), c.side() * 0.07f, Rgba{255, 236, 170});
  // A plane climbing across, and its trail.
  c.line(at(c, 0.1f, 0.6f), at(c, 0.44f, 0.4f), std::max(2.f, h * 0.006f), kWhite.alpha(120));
  // The plane's position is a fraction of the picture but its size comes from the side, so it
  // keeps its shape on a wide screen. The trail ends just behind it, at (0.44, 0.4) against (0.48,
  // 0.37).
  float s = c.side() * 0.05f;
  ImVec2 p = at(c, 0.48f, 0.37f);
  c.polygon({{p.x + s * 1.6f, p.y - s * 0.9f},
             {p.x - s * 1.4f, p.y + s * 0.5f},
             {p.x - s * 1.1f, p.y + s * 0.9f}},
            kWhite);
  c.polygon({{p.x - s * 0.2f, p.y - s * 1.2f},
             {p.x + s * 0.4f, p.y - s * 0.1f},
             {p.x - s * 0.6f, p.y + s * 0.4f}},
            kWhite);
}

void arrow(SpriteCanvas& c, float angle) {
  disc(c, kBlue);
  // Turns a point about the centre before sq() places it. As y grows downwards, a positive angle
  // turns clockwise on the screen: a quarter turn takes (1, 0) to (0, 1), so the right arrow
  // becomes the down arrow.
  auto turn = [&](float x, float y) {
    float co = std::cos(angle), si = std::sin(angle);
    return sq(c, x * co - y * si, x * si + y * co);
  };
  // A chevron pointing right before the turn.
  c.polygon({turn(-0.22f, -0.5f), turn(0.02f, -0.5f), turn(0.36f, 0), turn(0.12f, 0)}, kWhite);
  // The chevron is concave at its back, so it is drawn as two slanted halves that meet at the
  // height of its point.
  c.polygon({turn(0.12f, 0), turn(0.36f, 0), turn(0.02f, 0.5f), turn(-0.22f, 0.5f)}, kWhite);
}

void paintArrowRight(SpriteCanvas& c, int, State) {
  arrow(c, 0);
}
void paintArrowDown(SpriteCanvas& c, int, State) {
  arrow(c, kPi / 2);
}
void paintArrowLeft(SpriteCanvas& c, int, State) {
  arrow(c, kPi);
}
void paintArrowUp(SpriteCanvas& c, int, State) {
  arrow(c, -kPi / 2);
}

void paintPause(SpriteCanvas& c, int, State) {
  disc(c, kBlue);
  float r = c.side() * 0.04f;
  c.roundRect(sq(c, -0.34f, -0.42f), sq(c, -0.1f, 0.42f), r, kWhite);
  c.roundRect(sq(c, 0.1f, -0.42f), sq(c, 0.34f, 0.42f), r, kWhite);
}

void paintInfo(SpriteCanvas& c, int, State) {
  disc(c, kBlue);
  c.circle(sq(c, 0, -0.45f), c.side() * 0.07f, kWhite);
  c.roundRect(sq(c, -0.1f, -0.22f), sq(c, 0.1f, 0.5f), c.side() * 0.04f, kWhite);
}

void paintClose(SpriteCanvas& c, int, State) {
  disc(c, kRed);
  float t = c.side() * 0.11f;
  c.line(sq(c, -0.35f, -0.35f), sq(c, 0.35f, 0.35f), t, kWhite);
  c.line(sq(c, 0.35f, -0.35f), sq(c, -0.35f, 0.35f), t, kWhite);
}

void paintPlay(SpriteCanvas& c, int, State) {
  disc(c, kGreen);
  c.polygon({sq(c, -0.25f, -0.42f), sq(c, 0.45f, 0), sq(c, -0.25f, 0.42f)}, kWhite);
}

void paintHome(SpriteCanvas& c, int, State) {
  disc(c, kBlue);
  c.polygon({sq(c, 0, -0.55f), sq(c, 0.55f, -0.05f), sq(c, -0.55f, -0.05f)}, kWhite);
  // The walls start at -0.1, above the roof's lower edge at -0.05, so no line of the disc shows
  // between them.
  c.rect(sq(c, -0.38f, -0.1f), sq(c, 0.38f, 0.45f), kWhite);
  c.rect(sq(c, -0.1f, 0.12f), sq(c, 0.1f, 0.45f), kBlue.shade(-0.2f));
}

void paintRetry(SpriteCanvas& c, int, State) {
  disc(c, kOrange);
  float t = c.side() * 0.1f;
  ImVec2 m = c.center();
  float r = c.side() * 0.28f;
  // Three quarters of a circle with an arrowhead at its end.
  c.arc(m, r, -kPi / 2, kPi, t, kWhite);
  // The arc runs clockwise from the top, over the right and the bottom, to the left side, so its
  // end is straight left of the centre. It is moving upwards there, and the arrowhead points up to
  // match.
  ImVec2 tip{m.x - r, m.y};
  c.polygon({{tip.x - t * 1.4f, tip.y + t * 0.3f},
             {tip.x + t * 1.4f, tip.y + t * 0.3f},
             {tip.x, tip.y - t * 1.6f}},
            kWhite);
}

void paintShare(SpriteCanvas& c, int, State) {
  disc(c, kGreen);
  float t = c.side() * 0.06f, r = c.side() * 0.1f;
  ImVec2 a = sq(c, 0.35f, -0.4f), b = sq(c, -0.35f, 0), d = sq(c, 0.35f, 0.4f);
  // The lines come first so that the discs cover their ends.
  c.line(a, b, t, kWhite);
  c.line(b, d, t, kWhite);
  c.circle(a, r, kWhite);
  c.circle(b, r, kWhite);
  c.circle(d, r, kWhite);
}

void paintSettings(SpriteCanvas& c, int, State) {
  disc(c, Rgba{90, 104, 128});
  ImVec2 m = c.center();
  float r = c.side() * 0.3f;
  for (int i = 0; i < 8; ++i) {
    float a = static_cast<float>(i) * kPi / 4;
    float co = std::cos(a), si = std::sin(a), w = 0.22f;
    // Maps a tooth's own axes to the picture: `along` runs outwards from the centre and `across`
    // sideways, both in units of `r`. One tooth's shape can then be repeated every 45 degrees.
    auto p = [&](float along, float across) {
      return ImVec2{m.x + (co * along - si * across) * r, m.y + (si * along + co * across) * r};
    };
    // The teeth start at 0.6, well inside the hub's radius of 1, so the hub drawn afterwards
    // leaves no gap at their roots.
    c.polygon({p(0.6f, -w), p(1.25f, -w * 0.8f), p(1.25f, w * 0.8f), p(0.6f, w)}, kWhite);
  }
  c.circle(m, r, kWhite);
  // The hole is a disc in the background's colour, so the two colours must stay the same.
  c.circle(m, r * 0.42f, Rgba{90, 104, 128});
}

void paintLock(SpriteCanvas& c, int, State) {
  Rgba metal{250, 204, 60}, shackle{200, 206, 216};
  float t = c.side() * 0.12f;
  ImVec2 m = sq(c, 0, -0.2f);
  float r = c.side() * 0.26f;
  // The shackle is two legs and an upper half circle, from pi to 2 pi because y grows downwards.
  // The legs end at about 0.11 in sq()'s units, below the body's top at 0, so the body must be
  // painted after them to hide their ends.
  c.line({m.x - r, m.y + r * 0.6f}, {m.x - r, m.y}, t, shackle);
  c.line({m.x + r, m.y + r * 0.6f}, {m.x + r, m.y}, t, shackle);
  c.arc(m, r, kPi, 2 * kPi, t, shackle);
  c.roundRect(sq(c, -0.6f, 0.02f), sq(c, 0.6f, 0.9f), c.side() * 0.08f, metal.shade(-0.35f));
  c.roundRectGradient(sq(c, -0.6f, 0), sq(c, 0.6f, 0.84f), c.side() * 0.08f, metal.shade(0.2f),
                      metal);
  c.circle(sq(c, 0, 0.32f), c.side() * 0.08f, kInk);
  c.rect(sq(c, -0.035f, 0.34f), sq(c, 0.035f, 0.6f), kInk);
}

void paintBrake(SpriteCanvas& c, int, State) {
  disc(c, kRed);
  ImVec2 m = c.center();
  float r = c.side() * 0.3f;
  c.ring(m, r, r * 0.25f, kWhite);
  c.circle(m, r * 0.3f, kWhite);
  // The outer ring's radius is 1.45 * 0.3 = 0.435 of the side, inside the disc's 0.46.
  c.ring(m, r * 1.45f, r * 0.12f, kWhite.alpha(140));
}

void paintBoost(SpriteCanvas& c, int, State) {
  disc(c, kOrange);
  // Two triangles one behind the other: the first ends at 0 and the second starts at 0.05, which
  // leaves a thin gap.
  for (float x : {-0.38f, 0.05f})
    c.polygon({sq(c, x, -0.42f), sq(c, x + 0.38f, 0), sq(c, x, 0.42f)}, kWhite);
}

// A square of a dark glass: the backing of the HUD's readouts.
void paintHudBox(SpriteCanvas& c, int, State) {
  // Capped at 18, so that large boxes do not get very round corners.
  float r = std::min(c.side() * 0.22f, 18.f);
  c.roundRect({0, 0}, {c.width(), c.height()}, r, Rgba{10, 18, 32, 170});
  c.roundRectOutline({0, 0}, {c.width(), c.height()}, r, std::max(1.5f, c.side() * 0.04f),
                     Rgba{120, 210, 255, 200});
}

void paintRadar(SpriteCanvas& c, int, State) {
  ImVec2 m = c.center();
  float r = c.side() * 0.48f;
  c.circle(m, r, Rgba{8, 40, 24, 210});
  // Range rings at the full radius, two thirds and one third.
  for (float f : {1.f, 0.66f, 0.33f})
    c.ring(m, r * f, std::max(1.f, r * 0.03f), Rgba{90, 230, 130, 170});
  c.line({m.x - r, m.y}, {m.x + r, m.y}, 1, Rgba{90, 230, 130, 110});
  c.line({m.x, m.y - r}, {m.x, m.y + r}, 1, Rgba{90, 230, 130, 110});
}

void paintRadarNeedle(SpriteCanvas& c, int, State) {
  // Drawn up its length from the bottom, where its pivot usually sits.
  c.polygon({at(c, 0.35f, 0), at(c, 0.65f, 0), at(c, 1, 1), at(c, 0, 1)}, Rgba{120, 255, 160, 230});
}

void paintJoystickBase(SpriteCanvas& c, int, State) {
  ImVec2 m = c.center();
  float r = c.side() * 0.48f;
  c.circle(m, r, Rgba{20, 30, 48, 140});
  c.ring(m, r, std::max(2.f, r * 0.05f), kWhite.alpha(170));
  // Four small triangles point outwards at right, down, left and up, with their tips at 0.88 of
  // the radius and their bases at 0.74.
  for (int i = 0; i < 4; ++i) {
    float a = static_cast<float>(i) * kPi / 2, co = std::cos(a), si = std::sin(a);
    auto p = [&](float along, float across) {
      return ImVec2{m.x + (co * along - si * across) * r, m.y + (si * along + co * across) * r};
    };
    c.polygon({p(0.88f, 0), p(0.74f, -0.1f), p(0.74f, 0.1f)}, kWhite.alpha(200));
  }
}

void paintJoystickKnob(SpriteCanvas& c, int, State) {
  ImVec2 m = c.center();
  float r = c.side() * 0.46f;
  c.circle({m.x, m.y + r * 0.08f}, r, Rgba{0, 0, 0, 90});
  c.circleGradient(m, r, Rgba{250, 252, 255}, Rgba{170, 184, 204});
  c.ring(m, r * 0.6f, std::max(1.f, r * 0.06f), Rgba{120, 134, 156});
}

void paintThrottleTrack(SpriteCanvas& c, int, State) {
  float r = std::min(c.width(), c.height()) * 0.5f;
  c.roundRect({0, 0}, {c.width(), c.height()}, r, Rgba{16, 24, 40, 170});
  c.roundRectOutline({0, 0}, {c.width(), c.height()}, r, std::max(1.5f, c.side() * 0.05f),
                     kWhite.alpha(140));
  // Marks at a third and two thirds, the glow's bands.
  for (float f : {0.33f, 0.66f})
    c.line(at(c, 0.25f, 1 - f), at(c, 0.75f, 1 - f), std::max(1.f, c.side() * 0.04f),
           kWhite.alpha(120));
}

void paintThrottleHandle(SpriteCanvas& c, int, State) {
  float r = c.side() * 0.25f;
  glossy(c, {0, 0}, {c.width(), c.height()}, r, Rgba{210, 218, 230});
  c.line(at(c, 0.2f, 0.45f), at(c, 0.8f, 0.45f), std::max(1.f, c.height() * 0.08f), kInk);
}

// The tilt scheme's horizon: a long bar that turns with the device, a notch at its middle.
void paintTiltHorizon(SpriteCanvas& c, int, State) {
  // `r` is half the shorter side. The white bar is `r` high inside the dark one, and the orange
  // notch over the middle takes the full 2r of height when the picture is wider than high.
  float w = c.width(), h = c.height(), r = std::min(w, h) / 2;
  c.roundRect({0, 0}, {w, h}, r, Rgba{10, 18, 32, 150});
  c.roundRect({r * 0.4f, h * 0.5f - r * 0.5f}, {w - r * 0.4f, h * 0.5f + r * 0.5f}, r * 0.5f,
              kWhite.alpha(230));
  c.roundRect({w * 0.5f - r * 0.9f, h * 0.5f - r}, {w * 0.5f + r * 0.9f, h * 0.5f + r}, r, kOrange);
}

void paintDot(SpriteCanvas& c, int, State) {
  c.circle(c.center(), c.side() * 0.45f, kWhite.alpha(110));
}
void paintDotOn(SpriteCanvas& c, int, State) {
  c.circle(c.center(), c.side() * 0.48f, kWhite);
}

void paintCheck(SpriteCanvas& c, int, State) {
  disc(c, kGreen);
  float t = c.side() * 0.12f;
  c.polyline({sq(c, -0.4f, 0.02f), sq(c, -0.1f, 0.32f), sq(c, 0.42f, -0.3f)}, t, kWhite);
}

// `glyph` picks the white symbol: 0 to 3 have a case of their own and every other number gets the
// camera. The disc's colour is used again where a symbol needs a hole, as in the play button.
void paintSocial(SpriteCanvas& c, Rgba color, int glyph) {
  disc(c, color);
  float t = c.side() * 0.1f;
  switch (glyph) {
    case 0:  // a thumb's box and a heart's shape stand for "like"
      c.circle(sq(c, -0.18f, -0.1f), c.side() * 0.16f, kWhite);
      c.circle(sq(c, 0.18f, -0.1f), c.side() * 0.16f, kWhite);
      c.polygon({sq(c, -0.42f, 0), sq(c, 0.42f, 0), sq(c, 0, 0.45f)}, kWhite);
      break;
    case 1:  // a bird's wing
      c.polygon({sq(c, -0.5f, -0.2f), sq(c, 0.5f, -0.35f), sq(c, 0.2f, 0.35f)}, kWhite);
      break;
    case 2:  // a play button
      c.roundRect(sq(c, -0.5f, -0.35f), sq(c, 0.5f, 0.35f), c.side() * 0.1f, kWhite);
      c.polygon({sq(c, -0.15f, -0.18f), sq(c, 0.22f, 0), sq(c, -0.15f, 0.18f)}, color);
      break;
    case 3:  // "in": a dot and two bars
      c.rect(sq(c, -0.4f, -0.1f), sq(c, -0.22f, 0.42f), kWhite);
      c.circle(sq(c, -0.31f, -0.3f), c.side() * 0.06f, kWhite);
      c.rect(sq(c, -0.1f, -0.1f), sq(c, 0.08f, 0.42f), kWhite);
      c.roundRect(sq(c, 0.02f, -0.12f), sq(c, 0.4f, 0.42f), c.side() * 0.08f, kWhite);
      break;
    default:  // a camera
      c.roundRectOutline(sq(c, -0.45f, -0.45f), sq(c, 0.45f, 0.45f), c.side() * 0.12f, t, kWhite);
      c.ring(sq(c, 0, 0), c.side() * 0.14f, t, kWhite);
      break;
  }
}

void paintFacebook(SpriteCanvas& c, int, State) {
  paintSocial(c, Rgba{59, 89, 152}, 0);
}
void paintTwitter(SpriteCanvas& c, int, State) {
  paintSocial(c, Rgba{29, 161, 242}, 1);
}
void paintYoutube(SpriteCanvas& c, int, State) {
  paintSocial(c, Rgba{220, 30, 30}, 2);
}
void paintLinkedIn(SpriteCanvas& c, int, State) {
  paintSocial(c, Rgba{0, 119, 181}, 3);
}
void paintInstagram(SpriteCanvas& c, int, State) {
  paintSocial(c, Rgba{193, 53, 132}, 4);
}

void paintPlane(SpriteCanvas& c, int, State) {
  plane(c, kWhite);
}

// ---- Families -------------------------------------------------------------------------------

Rgba hueColor(float hue, float saturation = 0.65f, float value = 0.9f) {
  // Keeps the fractional part, so hues go round: 1.25 becomes 0.25 and -0.25 becomes 0.75. The
  // circle is then cut into six parts; in each, one channel is at `value`, one at the low `p`, and
  // the third rises as `t` or falls as `q`. For (0.58, 0.6, 0.95), h is 3.48, which is case 3, and
  // the result is (96, 172, 242).
  hue -= std::floor(hue);
  float h = hue * 6, f = h - std::floor(h);
  float p = value * (1 - saturation), q = value * (1 - saturation * f),
        t = value * (1 - saturation * (1 - f));
  float r, g, b;
  // A tiny negative hue can round to exactly 1 above, which makes `h` 6; the remainder brings it
  // back to case 0, the same red.
  switch (static_cast<int>(h) % 6) {
    case 0:
      r = value, g = t, b = p;
      break;
    case 1:
      r = q, g = value, b = p;
      break;
    case 2:
      r = p, g = value, b = t;
      break;
    case 3:
      r = p, g = q, b = value;
      break;
    case 4:
      r = t, g = p, b = value;
      break;
    default:
      r = value, g = p, b = q;
      break;
  }
  return {static_cast<uint8_t>(r * 255), static_cast<uint8_t>(g * 255),
          static_cast<uint8_t>(b * 255)};
}

// The aircraft of the garage: each its own colour, span and sweep.
void paintAircraft(SpriteCanvas& c, int number, State) {
  // Each number moves the hue on by 0.093, about a tenth of the circle, so neighbours differ
  // clearly. The span steps through ten values from 0.7 to 0.97, and the sweep grows with the
  // number. Aircraft 7 gets hue 0.231, span 0.91 and sweep 0.11.
  float k = static_cast<float>(number);
  Rgba color = hueColor(0.58f + k * 0.093f, 0.6f, 0.95f);
  c.circle(c.center(), c.side() * 0.5f, Rgba{20, 30, 48, 120});
  plane(c, color, 0.7f + 0.03f * static_cast<float>(number % 10), 0.05f + 0.03f * (k - 5));
}

void paintPromo(SpriteCanvas& c, int number, State) {
  c.clipToPicture();
  // For a promo, `number` is find()'s hash of the name's ending, so a given name keeps its colour
  // each time it is painted. A number of 1000 leaves 30, a hue of 0.309.
  Rgba color = hueColor(static_cast<float>(number % 97) / 97.f, 0.55f, 0.9f);
  float r = c.side() * 0.12f;
  c.roundRectGradient({0, 0}, {c.width(), c.height()}, r, color.shade(0.3f), color.shade(-0.3f));
  c.circle(at(c, 0.5f, 0.45f), c.side() * 0.28f, kWhite.alpha(60));
  star(c, at(c, 0.5f, 0.45f), c.side() * 0.22f, kWhite);
  c.roundRectOutline({0, 0}, {c.width(), c.height()}, r, std::max(1.5f, c.side() * 0.02f),
                     kWhite.alpha(160));
}

// A landscape under a sky: the ground's colour and where the horizon lies.
void landscape(SpriteCanvas& c, Rgba skyTop, Rgba skyBottom, Rgba ground, float horizon) {
  // `horizon` is a fraction of the height from the top: 0.7 gives the sky the upper 70%. The
  // ground is lighter at the horizon and darker towards the viewer.
  float w = c.width(), h = c.height();
  c.rectGradient({0, 0}, {w, h * horizon}, skyTop, skyBottom);
  c.rectGradient({0, h * horizon}, {w, h}, ground.shade(0.1f), ground.shade(-0.25f));
}

void cloud(SpriteCanvas& c, float fx, float fy, float size) {
  // Two side puffs and a larger one in the middle. The rectangle reaches down as far as the side
  // puffs do, 0.7 of `s`, which gives the cloud a flat base.
  float s = c.side() * size;
  ImVec2 p = at(c, fx, fy);
  Rgba white = kWhite.alpha(220);
  c.circle({p.x - s, p.y}, s * 0.7f, white);
  c.circle({p.x + s, p.y}, s * 0.7f, white);
  c.circle({p.x, p.y - s * 0.35f}, s, white);
  c.rect({p.x - s, p.y}, {p.x + s, p.y + s * 0.7f}, white);
}

void runway(SpriteCanvas& c, float horizon) {
  float w = c.width(), h = c.height();
  // Perspective: the strip is 6% of the width at the horizon and 60% at the picture's bottom.
  ImVec2 strip[4] = {
      {w * 0.47f, h * horizon}, {w * 0.53f, h * horizon}, {w * 0.8f, h}, {w * 0.2f, h}};
  c.polygon(strip, 4, Rgba{70, 74, 82});
  for (int i = 0; i < 4; ++i) {
    // `t0` and `t1` are a dash's ends as fractions of the way from the horizon to the bottom. With
    // the horizon at 0.5, the first dash runs from 0.575 to 0.625 of the height. The last one ends
    // at 0.91, and the dashes widen on the way down like the strip.
    float t0 = 0.15f + 0.22f * static_cast<float>(i), t1 = t0 + 0.1f;
    float y0 = h * (horizon + (1 - horizon) * t0), y1 = h * (horizon + (1 - horizon) * t1);
    float k0 = 0.006f + 0.03f * t0, k1 = 0.006f + 0.03f * t1;
    c.polygon({{w * (0.5f - k0 / 3), y0},
               {w * (0.5f + k0 / 3), y0},
               {w * (0.5f + k1 / 3), y1},
               {w * (0.5f - k1 / 3), y1}},
              kWhite);
  }
}

void smallPlane(SpriteCanvas& c, float fx, float fy, float size, Rgba color) {
  // A side view with the nose to the right. The body is 2.4 `s` long, so a size of 0.1 gives a
  // plane about a quarter of the side.
  float s = c.side() * size;
  ImVec2 p = at(c, fx, fy);
  c.roundRect({p.x - s * 1.2f, p.y - s * 0.16f}, {p.x + s * 1.2f, p.y + s * 0.16f}, s * 0.16f,
              color);
  c.polygon({{p.x - s * 0.2f, p.y},
             {p.x + s * 0.35f, p.y},
             {p.x - s * 0.1f, p.y - s * 0.9f},
             {p.x - s * 0.35f, p.y - s * 0.9f}},
            color);
  // The tail fin, at the left end of the body.
  c.polygon({{p.x - s * 1.2f, p.y},
             {p.x - s * 0.85f, p.y},
             {p.x - s * 1.1f, p.y - s * 0.55f},
             {p.x - s * 1.25f, p.y - s * 0.55f}},
            color);
}

void mountains(SpriteCanvas& c, float horizon, Rgba color) {
  float w = c.width(), h = c.height(), base = h * horizon;
  // Each peak is its middle, the height of its top and half its width at the foot, as fractions of
  // the picture. The outer two run past the edges (0.18 - 0.22 = -0.04), so the caller has to
  // clip.
  const float peaks[][3] = {{0.18f, 0.3f, 0.22f}, {0.5f, 0.16f, 0.26f}, {0.82f, 0.28f, 0.22f}};
  for (auto [x, top, half] : peaks) {
    c.polygon({{w * (x - half), base}, {w * x, h * top}, {w * (x + half), base}}, color);
    float snow = 0.3f;
    // The snow is the mountain's own triangle scaled by 0.3 from the peak, so its slopes follow
    // the mountain's. With a height of 100, a top at 16 and the foot at 74, it reaches down to
    // 33.4.
    float sy = h * top + (base - h * top) * snow;
    c.polygon({{w * (x - half * snow), sy}, {w * x, h * top}, {w * (x + half * snow), sy}},
              Rgba{245, 248, 255});
  }
}

void waves(SpriteCanvas& c, float horizon) {
  float w = c.width(), h = c.height();
  for (int row = 0; row < 3; ++row) {
    // The rows lie at a quarter, half and three quarters of the way from the horizon to the
    // bottom; a horizon of 0.6 gives 0.7, 0.8 and 0.9. The middle row is shifted sideways so that
    // the dashes do not line up.
    float y = h * (horizon + (1 - horizon) * (0.25f + 0.25f * static_cast<float>(row)));
    for (int i = 0; i < 5; ++i) {
      float x = w * (0.1f + 0.2f * static_cast<float>(i) + 0.07f * static_cast<float>(row % 2));
      c.line({x - w * 0.04f, y}, {x + w * 0.04f, y}, std::max(1.f, h * 0.012f), kWhite.alpha(110));
    }
  }
}

void paintMission(SpriteCanvas& c, int number, State) {
  c.clipToPicture();
  float w = c.width(), h = c.height(), s = c.side();
  // Names count from 1 and the cases from 0, so number 1 paints case 0. Number 0 is held at case 0
  // as well, and 17 and above end in the default case, so each number has a picture.
  int m = std::clamp(number - 1, 0, 16);
  switch (m) {
    case 0:  // learning to take off: a runway straight ahead
      landscape(c, {90, 160, 230}, {190, 226, 250}, kGrass, 0.5f);
      runway(c, 0.5f);
      smallPlane(c, 0.62f, 0.3f, 0.1f, kWhite);
      cloud(c, 0.2f, 0.2f, 0.06f);
      break;
    case 1:  // race gates in a row
      landscape(c, {70, 140, 220}, {170, 214, 248}, kGrass, 0.7f);
      for (int i = 0; i < 3; ++i) {
        // Each gate is smaller (1, 0.72, 0.44), further right and a little higher than the one
        // before, so the row seems to lead away.
        float f = 1 - 0.28f * static_cast<float>(i);
        c.ring(at(c, 0.3f + 0.2f * static_cast<float>(i), 0.48f - 0.05f * static_cast<float>(i)),
               s * 0.28f * f, s * 0.05f * f, kOrange);
      }
      break;
    case 2:  // targets to break
      landscape(c, {80, 150, 226}, {180, 220, 248}, kGrass, 0.72f);
      for (int i = 0; i < 3; ++i) {
        ImVec2 p =
            at(c, 0.25f + 0.25f * static_cast<float>(i), 0.4f + 0.1f * static_cast<float>(i % 2));
        // The radii shrink from 0.16 to 0.12 of the side, and every second target hangs lower.
        float r = s * (0.16f - 0.02f * static_cast<float>(i));
        c.circle(p, r, kRed);
        c.circle(p, r * 0.66f, kWhite);
        c.circle(p, r * 0.33f, kRed);
      }
      break;
    case 3:  // a city's towers
      landscape(c, {40, 80, 150}, {240, 170, 110}, Rgba{70, 80, 90}, 0.82f);
      for (int i = 0; i < 7; ++i) {
        float x = 0.04f + 0.135f * static_cast<float>(i);
        // The remainder runs 0, 1, 2, 3, 0, 1, 2 over the seven towers, giving an uneven skyline
        // with tops between 0.3 and 0.54. The towers end at 0.84, just below the horizon at 0.82,
        // so they stand on the ground.
        float top = 0.3f + 0.08f * static_cast<float>((i * 5) % 4);
        c.rect(at(c, x, top), at(c, x + 0.11f, 0.84f), Rgba{40, 48, 66});
        // Lit windows every 0.09 from just under the roof, stopping short of the ground: a tower
        // with its top at 0.3 gets five, one at 0.54 gets three.
        for (float y = top + 0.05f; y < 0.78f; y += 0.09f)
          c.rect(at(c, x + 0.025f, y), at(c, x + 0.05f, y + 0.04f), Rgba{255, 220, 120});
      }
      break;
    case 4:  // a vehicle carried over the sea
      landscape(c, {80, 150, 220}, {180, 220, 245}, kSea, 0.6f);
      smallPlane(c, 0.5f, 0.2f, 0.12f, kWhite);
      // The cable ends at 0.44, exactly where the load begins; moving one means moving the other.
      c.line(at(c, 0.5f, 0.24f), at(c, 0.5f, 0.44f), std::max(1.f, h * 0.01f), Rgba{60, 60, 60});
      c.roundRect(at(c, 0.4f, 0.44f), at(c, 0.6f, 0.56f), s * 0.02f, Rgba{90, 110, 60});
      waves(c, 0.6f);
      break;
    case 5:  // icebergs
      landscape(c, {150, 190, 230}, {220, 236, 250}, Rgba{30, 90, 140}, 0.58f);
      for (int i = 0; i < 3; ++i) {
        // The middle berg is a little narrower than the outer two. Their feet at 0.75 are below
        // the horizon at 0.58, so they stand in the water.
        float x = 0.22f + 0.28f * static_cast<float>(i),
              k = 0.12f - 0.02f * static_cast<float>(i % 2);
        c.polygon({at(c, x - k, 0.75f), at(c, x - k * 0.2f, 0.45f), at(c, x + k * 0.4f, 0.55f),
                   at(c, x + k, 0.75f)},
                  Rgba{236, 246, 255});
      }
      break;
    case 6:  // mountains
      landscape(c, {70, 130, 210}, {190, 220, 245}, kGrass, 0.72f);
      // The mountains' foot is slightly below the horizon at 0.72, so no sky shows under them.
      mountains(c, 0.74f, Rgba{96, 104, 120});
      break;
    case 7:  // a castaway's life ring at sea, at dusk
      landscape(c, {60, 50, 110}, {250, 150, 90}, Rgba{30, 70, 120}, 0.55f);
      waves(c, 0.55f);
      c.ring(at(c, 0.5f, 0.72f), s * 0.14f, s * 0.06f, kWhite);
      for (int i = 0; i < 4; ++i) {
        // Four red bands on the diagonals, each half a radian wide, about 29 degrees.
        float a = static_cast<float>(i) * kPi / 2 + kPi / 4;
        c.pie(at(c, 0.5f, 0.72f), s * 0.17f, a - 0.25f, a + 0.25f, kRed);
      }
      // The red slices reach to the centre, so the ring's hole is painted over again in the sea's
      // colour; this has to come after them.
      c.circle(at(c, 0.5f, 0.72f), s * 0.08f, Rgba{30, 70, 120});
      break;
    case 8:  // a carrier among rocks
      landscape(c, {90, 150, 210}, {190, 220, 240}, kSea, 0.55f);
      // The hull is wider at the deck than at the waterline, and the tower on it ends at 0.62, the
      // deck's height.
      c.polygon({at(c, 0.2f, 0.62f), at(c, 0.8f, 0.62f), at(c, 0.72f, 0.74f), at(c, 0.28f, 0.74f)},
                Rgba{110, 116, 126});
      c.rect(at(c, 0.6f, 0.5f), at(c, 0.68f, 0.62f), Rgba{90, 96, 106});
      for (float x : {0.1f, 0.9f})
        c.polygon({at(c, x - 0.08f, 0.8f), at(c, x, 0.62f), at(c, x + 0.08f, 0.8f)},
                  Rgba{80, 70, 60});
      break;
    case 9:  // a wildfire in a forest
      landscape(c, {110, 90, 90}, {230, 170, 120}, Rgba{60, 110, 50}, 0.6f);
      for (int i = 0; i < 6; ++i) {
        float x = 0.08f + 0.17f * static_cast<float>(i);
        c.polygon({at(c, x - 0.06f, 0.8f), at(c, x, 0.52f), at(c, x + 0.06f, 0.8f)},
                  Rgba{30, 80, 40});
      }
      for (int i = 0; i < 3; ++i) {
        float x = 0.35f + 0.15f * static_cast<float>(i);
        // Each flame is an orange triangle with a narrower, lower gold one inside on the same
        // base. They come after the trees and stand lower in the picture, so the fire is in front.
        c.polygon({at(c, x - 0.07f, 0.85f), at(c, x, 0.45f), at(c, x + 0.07f, 0.85f)}, kOrange);
        c.polygon({at(c, x - 0.035f, 0.85f), at(c, x, 0.62f), at(c, x + 0.035f, 0.85f)}, kGold);
      }
      c.circle(at(c, 0.5f, 0.25f), s * 0.12f, Rgba{90, 90, 96, 140});
      break;
    case 10:  // a sailing boat under the sun
      landscape(c, {60, 150, 230}, {170, 220, 250}, kSea, 0.6f);
      c.circle(at(c, 0.8f, 0.22f), s * 0.1f, Rgba{255, 230, 120});
      waves(c, 0.6f);
      // The hull and the sail follow the waves so that no wave line crosses the boat.
      c.polygon({at(c, 0.35f, 0.7f), at(c, 0.65f, 0.7f), at(c, 0.6f, 0.78f), at(c, 0.4f, 0.78f)},
                Rgba{150, 80, 40});
      c.polygon({at(c, 0.5f, 0.3f), at(c, 0.62f, 0.68f), at(c, 0.5f, 0.68f)}, kWhite);
      break;
    case 11:  // an old hangar and its battery
      landscape(c, {100, 140, 180}, {200, 210, 220}, Rgba{120, 120, 100}, 0.66f);
      c.rect(at(c, 0.1f, 0.4f), at(c, 0.55f, 0.7f), Rgba{130, 110, 90});
      // The upper half of a circle makes the roof. Its radius of 0.225 of the width is half the
      // wall's width, from 0.1 to 0.55, so it meets the wall at both corners.
      c.pie(at(c, 0.325f, 0.4f), w * 0.225f, kPi, 2 * kPi, Rgba{150, 130, 104});
      c.rect(at(c, 0.22f, 0.5f), at(c, 0.43f, 0.7f), Rgba{50, 44, 40});
      c.roundRect(at(c, 0.65f, 0.42f), at(c, 0.85f, 0.8f), s * 0.02f, kGreen);
      c.rect(at(c, 0.72f, 0.37f), at(c, 0.78f, 0.42f), kGreen.shade(-0.3f));
      c.polygon({at(c, 0.77f, 0.48f), at(c, 0.7f, 0.62f), at(c, 0.8f, 0.62f), at(c, 0.73f, 0.75f)},
                kGold);
      break;
    case 12:  // an island with one palm
      landscape(c, {80, 170, 230}, {190, 230, 250}, Rgba{30, 130, 170}, 0.55f);
      c.pie(at(c, 0.5f, 0.78f), w * 0.22f, kPi, 2 * kPi, Rgba{236, 210, 140});
      c.line(at(c, 0.5f, 0.78f), at(c, 0.54f, 0.45f), std::max(2.f, w * 0.015f), Rgba{120, 80, 40});
      for (float a : {-2.6f, -1.9f, -1.2f, -0.5f}) {
        ImVec2 top = at(c, 0.54f, 0.45f);
        // The height is flattened to 0.08 against 0.2 for the width, and then lowered by 0.05, so
        // the leaves droop: the outer ones, at -2.6 and -0.5, end below the crown and the middle
        // two just above it.
        c.line(top, {top.x + std::cos(a) * s * 0.2f, top.y + std::sin(a) * s * 0.08f + s * 0.05f},
               std::max(2.f, s * 0.04f), Rgba{40, 140, 60});
      }
      waves(c, 0.55f);
      break;
    case 13:  // supplies coming down under a parachute
      landscape(c, {90, 160, 230}, {200, 230, 250}, kGrass, 0.78f);
      c.pie(at(c, 0.5f, 0.35f), s * 0.28f, kPi, 2 * kPi, kOrange);
      // at() takes fractions of the width while the canopy's radius is in sides, so it is divided
      // by `w`: for a width of 200 and a side of 100, 28 becomes 0.14 and the line starts at x =
      // 0.36, on the canopy's rim.
      c.line(at(c, 0.5f - s * 0.28f / w, 0.35f), at(c, 0.45f, 0.6f), 1.5f, kInk);
      c.line(at(c, 0.5f + s * 0.28f / w, 0.35f), at(c, 0.55f, 0.6f), 1.5f, kInk);
      c.rect(at(c, 0.42f, 0.58f), at(c, 0.58f, 0.76f), kWhite);
      c.rect(at(c, 0.48f, 0.61f), at(c, 0.52f, 0.73f), kRed);
      c.rect(at(c, 0.45f, 0.65f), at(c, 0.55f, 0.69f), kRed);
      break;
    case 14:  // fields to spray
      landscape(c, {100, 170, 230}, {200, 230, 250}, Rgba{150, 170, 60}, 0.45f);
      for (int i = 0; i < 6; ++i) {
        // Six stripes 0.04 high, one every 0.09 and in two colours by turns, from 0.5 down to
        // 0.99; the ground shows between them.
        float y = 0.5f + 0.09f * static_cast<float>(i);
        c.rect(at(c, 0, y), at(c, 1, y + 0.04f), i % 2 ? Rgba{110, 150, 50} : Rgba{200, 190, 80});
      }
      smallPlane(c, 0.4f, 0.3f, 0.1f, kGold);
      for (int i = 0; i < 8; ++i)
        c.circle(
            at(c, 0.2f + 0.03f * static_cast<float>(i), 0.35f + 0.02f * static_cast<float>(i % 3)),
            s * 0.012f, kWhite.alpha(200));
      break;
    case 15:  // landing through rings at sunset
      landscape(c, {90, 60, 120}, {255, 170, 90}, kGrass.shade(-0.2f), 0.55f);
      runway(c, 0.55f);
      for (int i = 0; i < 3; ++i) {
        // The rings shrink (1, 0.7, 0.4) and sink towards the runway's far end at 0.55, which
        // makes them look like a descending path.
        float f = 1 - 0.3f * static_cast<float>(i);
        c.ring(at(c, 0.5f, 0.42f + 0.04f * static_cast<float>(i)), s * 0.22f * f, s * 0.03f * f,
               kGold);
      }
      break;
    default:  // the tutorial flight: a plane and its first lesson's arrows
      landscape(c, {80, 160, 230}, {190, 226, 250}, kGrass, 0.7f);
      smallPlane(c, 0.5f, 0.45f, 0.16f, kWhite);
      // One arrow on each side of the plane, pointing outwards to the left and the right.
      c.polygon({at(c, 0.15f, 0.45f), at(c, 0.25f, 0.35f), at(c, 0.25f, 0.55f)}, kGold);
      c.polygon({at(c, 0.85f, 0.45f), at(c, 0.75f, 0.35f), at(c, 0.75f, 0.55f)}, kGold);
      break;
  }
  // Common to every mission: a faint light line along the top edge, drawn over the scene.
  c.rect({0, 0}, {w, std::max(1.f, h * 0.015f)}, kWhite.alpha(60));
}

// A sprite's full name and its painter. Two names may share a painter, as Panel and SettingsPanel
// do.
struct Named {
  std::string_view name;
  Paint paint;
};

constexpr Named kNamed[] = {
    {"Button", paintButton},
    {"ButtonBlue", paintButtonBlue},
    {"ButtonGreen", paintButtonGreen},
    {"ButtonOrange", paintButtonOrange},
    {"ButtonRed", paintButtonRed},
    {"ButtonGrey", paintButtonGrey},
    {"Panel", paintPanel},
    {"SettingsPanel", paintPanel},
    {"CashBar", paintCashBar},
    {"Dropdown", paintDropdown},
    {"Toggle", paintToggle},
    {"ToggleOn", paintToggleOn},
    {"ToggleOff", paintToggleOff},
    {"Coin", paintCoin},
    {"StarLit", paintStarFull},
    {"StarFull", paintStarFull},
    {"StarEmpty", paintStarEmpty},
    {"Star", paintStarEmpty},
    {"Video", paintVideo},
    {"Hand", paintHand},
    {"Glow_Low", paintGlowLow},
    {"Glow_Mid", paintGlowMid},
    {"Glow_High", paintGlowHigh},
    {"Gear", paintGear},
    {"GearOn", paintGearOn},
    {"GearOff", paintGearOff},
    {"Image_RaceGates", paintRaceGates},
    {"Image_WingPoints", paintWingPoints},
    {"Image_Iceberg", paintIceberg},
    {"Loading", paintLoading},
    {"ArrowLeft", paintArrowLeft},
    {"ArrowRight", paintArrowRight},
    {"ArrowUp", paintArrowUp},
    {"ArrowDown", paintArrowDown},
    {"Pause", paintPause},
    {"Info", paintInfo},
    {"Close", paintClose},
    {"Play", paintPlay},
    {"Home", paintHome},
    {"Retry", paintRetry},
    {"Share", paintShare},
    {"Settings", paintSettings},
    {"Lock", paintLock},
    {"Brake", paintBrake},
    {"Boost", paintBoost},
    {"HudBox", paintHudBox},
    {"Radar", paintRadar},
    {"RadarNeedle", paintRadarNeedle},
    {"JoystickBase", paintJoystickBase},
    {"JoystickKnob", paintJoystickKnob},
    {"ThrottleTrack", paintThrottleTrack},
    {"ThrottleHandle", paintThrottleHandle},
    {"TiltHorizon", paintTiltHorizon},
    {"Dot", paintDot},
    {"DotOn", paintDotOn},
    {"Check", paintCheck},
    {"Facebook", paintFacebook},
    {"Twitter", paintTwitter},
    {"Youtube", paintYoutube},
    {"LinkedIn", paintLinkedIn},
    {"Instagram", paintInstagram},
    {"Plane", paintPlane},
};

// Copies the names out of the table at compile time, so the list that names() hands out cannot
// drift from what find() knows. A new row above is enough to add a sprite to both.
constexpr std::array<std::string_view, std::size(kNamed)> namesOf() {
  std::array<std::string_view, std::size(kNamed)> out{};
  for (size_t i = 0; i < std::size(kNamed); ++i)
    out[i] = kNamed[i].name;
  return out;
}
constexpr auto kNames = namesOf();

// A family of names with a common prefix and the painter they share, which tells its members apart
// by their number.
struct FamilyArt {
  SpriteArt::Family family;
  Paint paint;
};

// The flag says whether digits must follow the prefix (true) or free text may (false). Mission and
// Level share a painter, so the same number gives the same picture. find() takes the first family
// that fits, so the order would matter if one prefix began with another.
constexpr FamilyArt kFamilies[] = {
    {{"Mission", true}, paintMission},
    {{"Level", true}, paintMission},
    {{"Aircraft", true}, paintAircraft},
    {{"Promo_", false}, paintPromo},
};

constexpr auto familiesOf() {
  std::array<SpriteArt::Family, std::size(kFamilies)> out{};
  for (size_t i = 0; i < std::size(kFamilies); ++i)
    out[i] = kFamilies[i].family;
  return out;
}
constexpr auto kFamilyList = familiesOf();

// The painting for `name` and its number (a numbered family's digits, a hash of the rest of an
// open family's name).
Paint find(std::string_view name, int& number) {
  // Exact names are tried first and paint with number 0. A null result means that nothing matched,
  // and `number` then has no meaning.
  number = 0;
  for (const Named& n : kNamed)
    if (n.name == name) return n.paint;
  for (const FamilyArt& f : kFamilies) {
    std::string_view prefix = f.family.prefix;
    // At least one character has to follow the prefix, so "Mission" alone is no member of its
    // family.
    if (name.size() <= prefix.size() || !name.starts_with(prefix)) continue;
    std::string_view rest = name.substr(prefix.size());
    if (f.family.numbered) {
      // The rest must be one whole number: "Mission12" gives 12, while "Mission1a", "Mission-1"
      // and a number too large for an int are turned down, and the search goes on with the next
      // family.
      auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), number);
      if (error != std::errc() || end != rest.data() + rest.size() || number < 0) continue;
    } else {
      // An FNV-1a hash, whose unsigned arithmetic wraps around by design. Going through uint8_t
      // gives the same result whether char is signed or not, and the remainder keeps the number
      // from 0 to 99999, so it fits an int and is never negative.
      uint32_t hash = 2166136261u;
      for (char ch : rest)
        hash = (hash ^ static_cast<uint8_t>(ch)) * 16777619u;
      number = static_cast<int>(hash % 100000);
    }
    return f.paint;
  }
  return nullptr;
}

}  // namespace

// Uses the same lookup as paint(), so the two agree on which names exist.
bool SpriteArt::has(std::string_view name) {
  int number;
  return find(name, number) != nullptr;
}

// For an unknown name it returns false and leaves the canvas untouched, so the caller can still
// paint something else on it. For a known one the canvas is ended even when it was not drawable
// and nothing was painted, and the result is still true.
bool SpriteArt::paint(std::string_view name, SpriteCanvas& canvas, SpriteState state) {
  int number;
  Paint paint = find(name, number);
  if (!paint) return false;
  if (canvas.drawable()) paint(canvas, number, state);
  canvas.end();
  return true;
}

void SpriteArt::paintMissing(SpriteCanvas& canvas) {
  if (!canvas.drawable()) return;
  // About four squares to a side, but none smaller than 8, which also keeps the step above zero so
  // that the loops come to an end.
  float cell = std::max(8.f, canvas.side() / 4);
  for (float y = 0; y < canvas.height(); y += cell) {
    for (float x = 0; x < canvas.width(); x += cell) {
      // Column plus row tells the colour: with squares of 25, (25, 0) gives 1 and is magenta, (25,
      // 25) gives 2 and is black. The last squares of a row or column are cut at the picture's
      // edge.
      bool odd = static_cast<int>(x / cell + y / cell) % 2 != 0;
      canvas.rect({x, y}, {std::min(x + cell, canvas.width()), std::min(y + cell, canvas.height())},
                  odd ? Rgba{255, 0, 255} : Rgba{0, 0, 0});
    }
  }
}

// A view of a constant array, valid for the whole run, in the table's order. Members of the
// families are not in it; families() gives their prefixes.
std::span<const std::string_view> SpriteArt::names() {
  return kNames;
}

std::span<const SpriteArt::Family> SpriteArt::families() {
  return kFamilyList;
}

}  // namespace host
