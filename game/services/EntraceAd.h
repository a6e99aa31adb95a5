#pragma once

#include <memory>
#include <string>

#include "engine/ui/Texture.h"

namespace game {

/// One entrance-promotion entry: a picture and store links of another game of the maker. The
/// Android build reads only the picture and the Android link.
struct EntraceAd {
  std::string gameName{};
  std::shared_ptr<const engine::Texture> gameImage{};
  std::string game_iOS_Link{};
  std::string game_Android_Link{};
  bool ShowThisAd = false;
  /// The entry is this game itself, so it is never shown.
  bool currentGame = false;
};

}  // namespace game
