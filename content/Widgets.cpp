/*
 * Makes interface objects by creating a child, giving it a `UiRect` and adding the visible
 * components on top. `widget` is the base for parts of a fixed size, and `label`, `plate` and both
 * buttons build on it; `fillLabel` and `panel` set up a stretched rect instead. Position is
 * settled in two steps: the anchor at creation, then optionally `pin` for pivot and offset. The
 * functions return references to what they made, so calls can be chained.
 */
#include "content/Widgets.h"

#include <algorithm>
#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/ui/BuiltinTextMeasure.h"
#include "engine/ui/Button.h"
#include "engine/ui/HoldButton.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace content {

using engine::SceneObject;
using engine::Vector2;

float textWidth(std::string_view text, float fontSize) {
  // A few percent over the font's own advances: room for a painter's rounding.
  return 1.04f * engine::BuiltinTextMeasure::instance().width(text, fontSize, false);
}

SceneObject& widget(SceneObject& parent, const std::string& name, Vector2 anchor, Vector2 size,
                    bool active) {
  SceneObject& object = parent.createChild(name);
  // Both anchors are the same point, so the rect doesn't stretch with the parent and `size` is its
  // full extent.
  object.addComponent<engine::UiRect>(
      engine::UiRectSettings{.anchorMin = anchor, .anchorMax = anchor, .size = size});
  object.setActive(active);
  return object;
}

SceneObject& pin(SceneObject& object, Vector2 pivot, Vector2 offset) {
  // The object must already carry a `UiRect`, as everything made by `widget` or `panel` does; the
  // pointer is used without a test.
  auto* rect = object.getComponent<engine::UiRect>();
  rect->setPivot(pivot);
  rect->setPosition(offset);
  return object;
}

SceneObject& pinned(SceneObject& parent, const std::string& name, Vector2 edge, Vector2 offset,
                    Vector2 size, bool active) {
  // One point serves as anchor and pivot, so the offset is the gap between matching corners:
  // `kBottomLeft` with {40, 40} leaves 40 pixels to the left and 40 below.
  return pin(widget(parent, name, edge, size, active), edge, offset);
}

namespace {
// Shared by sized and filling labels so that both look alike; callers change alignment or colour
// afterwards on the returned text.
engine::Text& styled(engine::Text& text, int fontSize) {
  text.setFontSize(fontSize);
  text.setColor(style::kText);
  text.setAlignment(engine::UiAlignment::Center);
  return text;
}
}  // namespace

engine::Text& label(SceneObject& parent, const std::string& name, Vector2 anchor,
                    std::string text) {
  return label(parent, name, anchor, {400, 60}, std::move(text));
}

engine::Text& label(SceneObject& parent, const std::string& name, Vector2 anchor, Vector2 size,
                    std::string text, int fontSize) {
  return styled(widget(parent, name, anchor, size).addComponent<engine::Text>(std::move(text)),
                fontSize);
}

engine::Text& fillLabel(SceneObject& parent, const std::string& name, std::string text,
                        int fontSize) {
  SceneObject& object = parent.createChild(name);
  // The rect follows the parent's, so a caption stays centred whatever width its button gets.
  object.addComponent<engine::UiRect>().fillParent();
  return styled(object.addComponent<engine::Text>(std::move(text)), fontSize);
}

namespace {

// One template for both button kinds keeps their size rule and look the same; `T` only has to be a
// component that needs no arguments.
template <class T>
T& buttonOf(SceneObject& parent, const std::string& name, Vector2 anchor,
            const std::string& caption, Vector2 minSize) {
  // Only the width grows with the caption. With a minimum of 200, a caption measured at 100 needs
  // 100 + 60 = 160 and gets 200, while one measured at 190 gets 250. The measurement assumes
  // `kBodySize`, the size `fillLabel` uses by default, so the two must change together.
  Vector2 size{
      std::max(minSize.x, textWidth(caption, style::kBodySize) + 2 * style::kButtonPadding),
      minSize.y};
  SceneObject& object = widget(parent, name, anchor, size);
  object.addComponent<engine::Image>(engine::Sprite{"Button"}).setColor(style::kButton);
  auto& b = object.addComponent<T>();
  fillLabel(object, "Label", caption);
  return b;
}

}  // namespace

engine::Button& button(SceneObject& parent, const std::string& name, Vector2 anchor,
                       const std::string& caption, Vector2 minSize) {
  return buttonOf<engine::Button>(parent, name, anchor, caption, minSize);
}

engine::HoldButton& holdButton(SceneObject& parent, const std::string& name, Vector2 anchor,
                               const std::string& caption, Vector2 minSize) {
  return buttonOf<engine::HoldButton>(parent, name, anchor, caption, minSize);
}

SceneObject& plate(SceneObject& parent, const std::string& name, Vector2 anchor, Vector2 size) {
  SceneObject& object = widget(parent, name, anchor, size);
  auto& image = object.addComponent<engine::Image>();
  image.setColor(style::kPlate);
  image.setRaycastTarget(false);  // a touch on it goes to the camera's drag area beneath
  return object;
}

SceneObject& panel(SceneObject& parent, const std::string& name) {
  SceneObject& object = parent.createChild(name);
  // Anchors at opposite corners stretch the rect over the whole parent, so no size of its own is
  // added.
  object.addComponent<engine::UiRect>(engine::UiRectSettings{
      .anchorMin = Vector2::zero(), .anchorMax = Vector2::one(), .size = {}});
  object.setActive(false);
  return object;
}

}  // namespace content
