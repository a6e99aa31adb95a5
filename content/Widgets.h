#pragma once

#include <string>
#include <string_view>

#include "engine/ui/Color.h"
#include "engine/ui/Vector2.h"

namespace engine {
class Button;
class HoldButton;
class SceneObject;
class Text;
}  // namespace engine

namespace content {

/// The building blocks of the game's screens, laid out in a 1920 x 1080 reference canvas:
/// anchors are fractions of the parent, sizes are reference pixels. The canvas keeps its
/// proportions between the screen's width and height, so on a 4:3 screen it is about 1660 wide
/// and on a 21:9 one about 935 high: what hugs an edge is pinned to it, not placed by fraction.

/// The game's look: white text on dark plates and panels, and on buttons of one blue.
namespace style {
/// Font sizes in reference pixels; at 1280 x 720 a reference pixel is two thirds of a pixel.
inline constexpr int kBodySize = 32;
inline constexpr int kSmallSize = 28;
inline constexpr int kHeadingSize = 44;
inline constexpr int kTitleSize = 72;
/// The room a button leaves on each side of its caption, and its usual height.
inline constexpr float kButtonPadding = 30;
inline constexpr float kButtonHeight = 100;
inline constexpr float kMargin = 40;  // from a screen edge

inline constexpr engine::Color kText{1, 1, 1, 1};
inline constexpr engine::Color kAccentText{1, 0.82f, 0.3f, 1};
inline constexpr engine::Color kButton{0.13f, 0.4f, 0.7f, 1};
inline constexpr engine::Color kPlate{0.04f, 0.07f, 0.12f, 0.55f};
inline constexpr engine::Color kPanel{0.07f, 0.1f, 0.17f, 0.92f};
}  // namespace style

/// Points of a rect, as anchors and pivots.
inline constexpr engine::Vector2 kTopLeft{0, 1};
inline constexpr engine::Vector2 kTop{0.5f, 1};
inline constexpr engine::Vector2 kTopRight{1, 1};
inline constexpr engine::Vector2 kLeft{0, 0.5f};
inline constexpr engine::Vector2 kRight{1, 0.5f};
inline constexpr engine::Vector2 kBottomLeft{0, 0};
inline constexpr engine::Vector2 kBottom{0.5f, 0};
inline constexpr engine::Vector2 kBottomRight{1, 0};

/// How wide `text` (one line, no tags) comes out at `fontSize`, in the same units, in the
/// game's font, with a little to spare.
float textWidth(std::string_view text, float fontSize);

/// A child of `parent` with a rect at `anchor` of `size`.
engine::SceneObject& widget(engine::SceneObject& parent, const std::string& name,
                            engine::Vector2 anchor, engine::Vector2 size, bool active = true);
/// Puts the point `pivot` (fractions of the widget's own rect) `offset` reference pixels from
/// the widget's anchor point: pivot (1, 1) with anchor (1, 1) and offset (-40, -40) keeps the
/// widget in the top-right corner, 40 in from both edges, on any screen. Returns `object`.
engine::SceneObject& pin(engine::SceneObject& object, engine::Vector2 pivot,
                         engine::Vector2 offset = {});
/// A widget whose point `edge` sits on the same point of its parent, `offset` in from it.
engine::SceneObject& pinned(engine::SceneObject& parent, const std::string& name,
                            engine::Vector2 edge, engine::Vector2 offset, engine::Vector2 size,
                            bool active = true);
/// A text widget, 400 x 60, white and centred.
engine::Text& label(engine::SceneObject& parent, const std::string& name, engine::Vector2 anchor,
                    std::string text = {});
/// A text widget of `size`, white, centred, at `fontSize`.
engine::Text& label(engine::SceneObject& parent, const std::string& name, engine::Vector2 anchor,
                    engine::Vector2 size, std::string text, int fontSize = style::kBodySize);
/// A text filling `parent`'s rect, centred.
engine::Text& fillLabel(engine::SceneObject& parent, const std::string& name, std::string text,
                        int fontSize = style::kBodySize);
/// A button with a background image and a caption child "Label" filling it, as wide as its
/// caption needs and at least `minSize`.
engine::Button& button(engine::SceneObject& parent, const std::string& name, engine::Vector2 anchor,
                       const std::string& caption, engine::Vector2 minSize = {200, 100});
/// A button like `button` that acts while it is held (see `engine::HoldButton`).
engine::HoldButton& holdButton(engine::SceneObject& parent, const std::string& name,
                               engine::Vector2 anchor, const std::string& caption,
                               engine::Vector2 minSize = {200, 100});
/// A dark see-through plate behind text that stands over the world.
engine::SceneObject& plate(engine::SceneObject& parent, const std::string& name,
                           engine::Vector2 anchor, engine::Vector2 size);
/// A panel filling its parent, switched off until something shows it.
engine::SceneObject& panel(engine::SceneObject& parent, const std::string& name);

}  // namespace content
