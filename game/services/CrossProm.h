#pragma once

#include <string>

#include "engine/ui/Sprite.h"

namespace game {

/// One card entry of the cross promotion: another game of the maker, per store. The Android
/// build reads only the Android name, picture and link.
struct CrossProm {
  std::string gameName_iOS{};
  std::string gameName_Android{};
  engine::Sprite gameImage_iOS{};
  engine::Sprite gameImage_Android{};
  std::string game_iOS_Link{};
  std::string game_Android_Link{};
  bool ShowThisAd = false;
  /// The entry is this game itself, so it is never shown.
  bool currentGame = false;
};

}  // namespace game
