#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class SceneObject;
}

namespace platform {

/// Marks its object on the minimap with an icon. The icon shows while the item is enabled on
/// an active object, until it is removed.
class MinimapItem : public engine::Component {
 public:
  /// The icon's sprite name.
  std::string icon{};

  /// Takes the icon off the map at once and for good; the object itself stays.
  void removeIcon();
  bool iconRemoved() const { return removed_; }
  /// The map shows this item's icon now.
  bool iconShown() const { return listed_; }

  /// Removes the icon of the item on `object` at once. Throws a `ContentError` naming the
  /// object when it carries no minimap item.
  static void removeIconOf(engine::SceneObject& object);

  void onEnable() override;
  void onDisable() override;

 private:
  bool removed_ = false;
  bool listed_ = false;
};

}  // namespace platform
