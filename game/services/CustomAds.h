#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
}

namespace game {

/// The house-ad panel: pages of ads for three fixed links of the maker's other games.
class CustomAds : public engine::Component {
 public:
  /// The house-ad pages; the first is shown at start-up.
  engine::RefList<engine::SceneObject> Customads{this, "Customads"};
  /// The links of the three slots now.
  std::string urlC1;
  std::string urlC2;
  std::string urlC3;
  /// Android links of the slots.
  std::string URL_C1_And;
  std::string URL_C2_And;
  std::string URL_C3_And;
  /// iOS links of the slots; not read by the Android build.
  std::string URL_C1_ios;
  std::string URL_C2_ios;
  std::string URL_C3_ios;

  /// Takes the Android links as the current ones and shows the first page; the other pages stay
  /// as the scene has them.
  void onStart() override;
  /// Opens the link of slot `adVal` (0, 1 or 2; any other does nothing). Offline, closes the
  /// panel instead.
  void _openUrl(int adVal);
  /// Destroys the panel's object 0.3 s of game time later.
  void closeBtn();
};

}  // namespace game
