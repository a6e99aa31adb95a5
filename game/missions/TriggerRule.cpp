/*
 * Holds the fixed table that turns a trigger's tag into what touching it does, and answers lookups
 * against it. Find scans the rows, LevelTag builds on Find, and All exposes the same rows as a
 * span. The table is constant and lives for the whole run, so the pointers and spans handed out
 * stay valid and no caller owns them.
 */
#include "game/missions/TriggerRule.h"

namespace game {
namespace {

using Rule = TriggerRule::Rule;
using Cargo = TriggerRule::Cargo;

// Fields a row leaves out take the struct's defaults, so the Plow row hangs cargo, does not
// complete the mission and is open to levels. Tags must stay unique: a lookup stops at the first
// match, and a later duplicate would never be found.
constexpr TriggerRule kRules[] = {
    {.tag = TriggerRule::kCheckpoint, .rule = Rule::Checkpoint},
    {.tag = TriggerRule::kTarget, .rule = Rule::Target},
    {.tag = "Plow", .rule = Rule::PickUp, .cargo = Cargo::Plow},
    {.tag = "Humvee", .rule = Rule::PickUp, .cargo = Cargo::Humvee},
    {.tag = "FuelUnit", .rule = Rule::PickUp, .cargo = Cargo::FuelUnit},
    {.tag = "Battery", .rule = Rule::PickUp, .cargo = Cargo::Batteries},
    {.tag = "Medicalbox", .rule = Rule::PickUp, .cargo = Cargo::Medicalbox},
    // Magnet pick-ups hang the magnet, whatever it lifts.
    {.tag = "MagnetHumvee", .rule = Rule::PickUp, .cargo = Cargo::Magnet},
    {.tag = "MagnetFuelUnit", .rule = Rule::PickUp, .cargo = Cargo::Magnet},
    {.tag = "MagnetBattery", .rule = Rule::PickUp, .cargo = Cargo::Magnet},
    {.tag = "MagnetMedicalbox", .rule = Rule::PickUp, .cargo = Cargo::Magnet},
    {.tag = "HumveeDrop", .rule = Rule::Drop, .cargo = Cargo::Humvee, .completes = true},
    {.tag = "FuelUnitDrop", .rule = Rule::Drop, .cargo = Cargo::FuelUnit, .completes = true},
    {.tag = "BatteryDrop", .rule = Rule::Drop, .cargo = Cargo::Batteries, .completes = true},
    {.tag = "MedicalboxDrop", .rule = Rule::Drop, .cargo = Cargo::Medicalbox, .completes = true},
    {.tag = TriggerRule::kDestination, .rule = Rule::Destination, .completes = true},
    {.tag = TriggerRule::kWaterDrop,
     .rule = Rule::Spray,
     .cargo = Cargo::Pesticides,
     .completes = true},
    {.tag = "Pesticides", .rule = Rule::Spray, .cargo = Cargo::Pesticides, .completes = true},
    {.tag = "ReadyToTakeOff", .rule = Rule::ReadyToTakeOff},
    {.tag = "ReadyToCruise", .rule = Rule::ReadyToCruise},
    {.tag = TriggerRule::kLanding, .rule = Rule::Landing, .completes = true},
    {.tag = "TutorialCheckpoint", .rule = Rule::Marker},
    {.tag = TriggerRule::kWater, .rule = Rule::Water, .inLevels = false},
    {.tag = TriggerRule::kRunway, .rule = Rule::Runway, .inLevels = false},
};

}  // namespace

std::span<const TriggerRule> TriggerRule::All() {
  return kRules;
}

// Letter case counts: "runway" matches no row and gives null.
const TriggerRule* TriggerRule::Find(std::string_view tag) {
  for (const TriggerRule& r : kRules) {
    if (r.tag == tag) return &r;
  }
  return nullptr;
}

// "Runway" has a row but yields false through inLevels; an unknown tag yields false because the
// null check comes first.
bool TriggerRule::LevelTag(std::string_view tag) {
  const TriggerRule* r = Find(tag);
  return r && r->inLevels;
}

}  // namespace game
