// The promotion document comes from the web: any bytes give the promoted games or one error
// line, never a crash.

#include <string>

#include "fuzz/FuzzTarget.h"
#include "game/services/IconAd.h"
#include "platform/web/XmlDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::XmlDocument document;
  std::string error = platform::XmlDocument::load(document, fuzz::text(data, size), "promotion.xml",
                                                  std::string(game::IconAd::kGamesPath));
  if (!error.empty()) {
    fuzz::require(fuzz::oneLineNaming(error, "promotion.xml"));
    return 0;
  }
  size_t characters = 0;
  for (const pugi::xpath_node& games : document.nodes) {
    for (pugi::xml_node game : games.node().children())
      characters += std::string(game.child_value()).size();
  }
  fuzz::require(characters <= size);
  return 0;
}
