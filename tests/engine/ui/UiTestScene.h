#pragma once

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiRect.h"
#include "support/TestEngine.h"

namespace ui_test {

/// An engine with one canvas of 1000 × 500 units (the screen at its reference size, so screen
/// pixels and canvas units agree) and a way to place widgets on it.
struct UiTestScene {
  testing_support::TestEngine t;
  engine::SceneObject& canvasObject = t.engine.createObject("Canvas");
  engine::UiCanvas& canvas = canvasObject.addComponent<engine::UiCanvas>(
      engine::UiCanvasSettings{.referenceResolution = {1000, 500}});

  /// A new object with a rect, under `parent` (the canvas when null).
  engine::SceneObject& widget(std::string name, engine::UiRectSettings rect = {},
                              engine::SceneObject* parent = nullptr) {
    auto& o = (parent ? *parent : canvasObject).createChild(std::move(name));
    o.addComponent<engine::UiRect>(rect);
    return o;
  }
  /// A widget whose lower-left corner sits at `min` on the canvas.
  engine::SceneObject& box(std::string name, engine::Vector2 min, engine::Vector2 size,
                           engine::SceneObject* parent = nullptr) {
    return widget(
        std::move(name),
        {.anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0}, .position = min, .size = size},
        parent);
  }
};

}  // namespace ui_test
