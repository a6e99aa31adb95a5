#pragma once

#include <string>
#include <vector>

#include "content/LevelData.h"

namespace app {

class WorldMap;

/// The mission design document: for every level, a map of where it starts and the way it
/// goes, and a page that gathers them with the catalogue's title, reward and briefing, the
/// designer's paragraph and the checkpoints in flying order. Made from the level data and the
/// world alone, byte for byte the same for the same data, so that it can be checked in.
class MissionDesigns {
 public:
  /// One file of the document: its name inside the document's folder, and its contents.
  struct File {
    std::string name;
    std::string text;
  };

  /// The page, "README.md", first, then one SVG per level of `levels` in mission order.
  static std::vector<File> write(const std::vector<content::LevelData>& levels,
                                 const WorldMap& world);

  /// The file name of the map of `mission`: "mission-04.svg", the tutorial's "tutorial.svg".
  static std::string mapName(int mission);

  /// The command that makes the document in the source tree.
  static constexpr const char* kRemake = "cmake --build build/check --target mission-designs";
};

}  // namespace app
