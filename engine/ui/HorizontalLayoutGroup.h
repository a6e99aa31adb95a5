#pragma once

#include "engine/core/Component.h"
#include "engine/ui/UiAlignment.h"

namespace engine {

/// Space kept free inside a rect's edges, in canvas units.
struct UiPadding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

struct HorizontalLayoutSettings {
  float spacing = 0;  // between neighbouring children, canvas units
  UiPadding padding{};
  UiAlignment childAlignment = UiAlignment::TopLeft;  // of the row, and of each child in it
};

/// Lays the children of its object out in a row, left to right in child order: each active
/// child with a rect keeps its size and is placed after the one before it, `spacing` apart,
/// inside the object's rect less the padding; inactive children and children without a rect
/// take no place. The row as a whole, and each child across the row's height, sit by
/// `childAlignment`. The group sets its children's anchors and positions (anchoring them to the
/// lower-left corner of its rect) every frame after the frame callbacks, when it is enabled,
/// and on `rebuild()`; anything else that moves them is overwritten.
class HorizontalLayoutGroup final : public Component {
 public:
  explicit HorizontalLayoutGroup(HorizontalLayoutSettings settings = {}) : settings_(settings) {}

  float spacing() const { return settings_.spacing; }
  void setSpacing(float spacing) { settings_.spacing = spacing; }
  UiPadding padding() const { return settings_.padding; }
  void setPadding(UiPadding padding) { settings_.padding = padding; }
  UiAlignment childAlignment() const { return settings_.childAlignment; }
  void setChildAlignment(UiAlignment alignment) { settings_.childAlignment = alignment; }

  /// Lays the children out now. Throws a `ContentError` when the group's object has no rect.
  void rebuild();

  void onEnable() override { rebuild(); }
  void onLateFrame() override;

 private:
  HorizontalLayoutSettings settings_;
};

}  // namespace engine
