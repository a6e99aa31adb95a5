// The level file's reader: any text gives levels or one error line, never a crash. Every level
// it accepts names only tags the trigger rules know and runways the world has.

#include "content/LevelData.h"
#include "content/game/GameWorld.h"
#include "fuzz/FuzzTarget.h"
#include "game/missions/TriggerRule.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  content::LevelData::Load load = content::LevelData::parse(fuzz::text(data, size), "levels.json");
  fuzz::require(load.ok() == load.error.empty());
  if (!load.ok()) {
    fuzz::require(load.levels.empty() && fuzz::oneLineNaming(load.error, "levels.json"));
    return 0;
  }
  for (const content::LevelData& level : load.levels) {
    content::GameWorld::runway(level.runway);  // throws for a runway the world lacks
    for (const content::CheckpointData& c : level.checkpoints)
      fuzz::require(game::TriggerRule::LevelTag(c.tag) && !c.instruction.empty());
    for (const content::ZoneData& z : level.zones)
      fuzz::require(game::TriggerRule::LevelTag(z.tag));
  }
  return 0;
}
