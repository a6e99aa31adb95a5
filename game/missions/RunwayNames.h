#pragma once

#include <array>
#include <string_view>

namespace game {

/// The runways of the game's world that a flight can start on, by the names the level file
/// uses: the main airport's, the old airport's and the carrier's deck.
struct RunwayNames {
  static constexpr std::string_view kMain = "Main";
  static constexpr std::string_view kOld = "Old";
  static constexpr std::string_view kCarrier = "Carrier";
  static constexpr std::array<std::string_view, 3> kAll = {kMain, kOld, kCarrier};
};

}  // namespace game
