/*
 * Keeps a list of items without duplicates, in joining order; removing an absent item does
 * nothing.
 */
#include "platform/MinimapRegistry.h"

#include <algorithm>

namespace platform {

void MinimapRegistry::add(MinimapItem& item) {
  if (std::find(items_.begin(), items_.end(), &item) == items_.end()) items_.push_back(&item);
}

void MinimapRegistry::remove(MinimapItem& item) {
  std::erase(items_, &item);
}

}  // namespace platform
