/*
 * Turns trigger and collision callbacks alike into one verdict by the other object's tag, then
 * records the first crash and passes it to the aircraft controller.
 */
#include "content/lab/RangeRules.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "game/flight/AeroplaneController.h"
#include "game/missions/TriggerRule.h"

namespace content {

void RangeRules::onTriggerEnter(const engine::Contact& contact) {
  judge(contact);
}
void RangeRules::onTriggerStay(const engine::Contact& contact) {
  judge(contact);
}
void RangeRules::onCollisionBegin(const engine::Contact& contact) {
  judge(contact);
}
// Continuing contacts are judged too, so raising the gear while standing on the runway counts as a
// crash.
void RangeRules::onCollisionContinue(const engine::Contact& contact) {
  judge(contact);
}

bool RangeRules::gearDown() const {
  return gearLight->isActiveAndEnabled();
}

void RangeRules::judge(const engine::Contact& contact) {
  const engine::SceneObject& other = *contact.other;
  if (other.hasTag(game::TriggerRule::kWater)) {
    crash(contact, true);
  } else if (other.hasTag(game::TriggerRule::kRunway)) {
    if (!gearDown()) crash(contact, false);
  } else {
    crash(contact, false);
  }
}

void RangeRules::crash(const engine::Contact& contact, bool sink) {
  // The first crash alone sets the cause; later contacts still reach the controller below but
  // leave the text as it is.
  if (!crashed_) {
    crashed_ = true;
    cause_ = (sink ? "sank in " : "hit ") + contact.other->path();
    if (!sink && contact.other->hasTag(game::TriggerRule::kRunway)) cause_ += " with the gear up";
  }
  if (sink)
    aircraft->DrownAircraft();
  else
    aircraft->BlastAircraft();
}

}  // namespace content
