#pragma once

#include <string>

#include "engine/ui/Vector2.h"

namespace engine {
class Button;
class SceneObject;
class Text;
}  // namespace engine

namespace content {

/// The building blocks of the game's screens, laid out in a 1920 x 1080 reference canvas:
/// anchors are fractions of the parent, sizes are reference pixels.

/// A child of `parent` with a rect at `anchor` of `size`.
engine::SceneObject& widget(engine::SceneObject& parent, const std::string& name,
                            engine::Vector2 anchor, engine::Vector2 size, bool active = true);
/// A text widget.
engine::Text& label(engine::SceneObject& parent, const std::string& name, engine::Vector2 anchor,
                    std::string text = {});
/// A button with a background image and a caption child "Label".
engine::Button& button(engine::SceneObject& parent, const std::string& name, engine::Vector2 anchor,
                       const std::string& caption);
/// A panel filling its parent, switched off until something shows it.
engine::SceneObject& panel(engine::SceneObject& parent, const std::string& name);

}  // namespace content
