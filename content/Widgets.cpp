#include "content/Widgets.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace content {

using engine::SceneObject;
using engine::Vector2;

SceneObject& widget(SceneObject& parent, const std::string& name, Vector2 anchor, Vector2 size,
                    bool active) {
  SceneObject& object = parent.createChild(name);
  object.addComponent<engine::UiRect>(
      engine::UiRectSettings{.anchorMin = anchor, .anchorMax = anchor, .size = size});
  object.setActive(active);
  return object;
}

engine::Text& label(SceneObject& parent, const std::string& name, Vector2 anchor,
                    std::string text) {
  return widget(parent, name, anchor, {400, 60}).addComponent<engine::Text>(std::move(text));
}

engine::Button& button(SceneObject& parent, const std::string& name, Vector2 anchor,
                       const std::string& caption) {
  SceneObject& object = widget(parent, name, anchor, {260, 110});
  object.addComponent<engine::Image>(engine::Sprite{"Button"});
  auto& b = object.addComponent<engine::Button>();
  label(object, "Label", Vector2::half(), caption);
  return b;
}

SceneObject& panel(SceneObject& parent, const std::string& name) {
  SceneObject& object = parent.createChild(name);
  object.addComponent<engine::UiRect>(engine::UiRectSettings{
      .anchorMin = Vector2::zero(), .anchorMax = Vector2::one(), .size = {}});
  object.setActive(false);
  return object;
}

}  // namespace content
