#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class RawImage;
class Text;
}  // namespace engine

namespace game {

/// The menu's icon ad, whose picture comes from the web. `GenerateImage()` downloads
/// `_imageUrl`, then fetches the promotion document at `_xmlURL`; only when both succeed does it
/// show the picture and title, reset the object's scale and switch its object off. A failed
/// download logs the request's error and changes nothing.
class IconAd : public engine::Component {
 public:
  /// Where the promoted games sit in the promotion document.
  static constexpr std::string_view kGamesPath = "/FernhollowGames/GlobalAds/Games";

  engine::Ref<engine::RawImage> IconAd_RawImage{this, "IconAd_RawImage"};
  engine::Ref<engine::Text> IconAd_Title{this, "IconAd_Title"};
  /// Address of the promotion document.
  std::string _xmlURL;
  /// Address of the icon picture.
  std::string _imageUrl;
  /// Text shown as the icon title.
  std::string _iconTitleLink;
  /// Link opened on click.
  std::string _buttonLink;
  /// Carried for the iOS build; not read.
  std::string _appBundleID;

  /// Starts the icon fetch sequence; needs a running web service (`platform::web()`).
  void GenerateImage();
  /// Opens `_buttonLink` with the system's URL opener.
  void OnIconAdClick();

 private:
  engine::Sequence IconFetch();
};

}  // namespace game
