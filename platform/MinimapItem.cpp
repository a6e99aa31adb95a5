#include "platform/MinimapItem.h"

#include <fmt/format.h>

#include "engine/core/ContentError.h"
#include "engine/core/Engine.h"
#include "platform/MinimapRegistry.h"

namespace platform {

void MinimapItem::onEnable() {
  if (removed_) return;
  engine().scene().service<MinimapRegistry>().add(*this);
  listed_ = true;
}

void MinimapItem::onDisable() {
  // The registry is the current scene's; an item on an object kept from an earlier scene was
  // listed in that scene's registry, which went with it.
  if (auto* registry = engine().scene().findService<MinimapRegistry>()) registry->remove(*this);
  listed_ = false;
}

void MinimapItem::removeIcon() {
  removed_ = true;
  if (auto* registry = engine().scene().findService<MinimapRegistry>()) registry->remove(*this);
  listed_ = false;
}

void MinimapItem::removeIconOf(engine::SceneObject& object) {
  auto* item = object.getComponent<MinimapItem>();
  if (!item)
    throw engine::ContentError(fmt::format(
        "{} has no MinimapItem, so there is no map icon to remove (add one to the object)",
        object.path()));
  item->removeIcon();
}

}  // namespace platform
