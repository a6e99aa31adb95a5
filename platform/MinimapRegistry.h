#pragma once

#include <vector>

namespace platform {

class MinimapItem;

/// The scene's minimap items that show an icon now: enabled, on active objects, and not
/// removed. A per-scene service (`scene.service<MinimapRegistry>()`); items join and leave it
/// themselves.
class MinimapRegistry {
 public:
  /// In the order the items joined.
  const std::vector<MinimapItem*>& items() const { return items_; }
  void add(MinimapItem& item);
  void remove(MinimapItem& item);

 private:
  std::vector<MinimapItem*> items_;
};

}  // namespace platform
