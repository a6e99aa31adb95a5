#pragma once

#include <span>
#include <string_view>

namespace host {

class SpriteCanvas;

/// What a picture shows of its control.
struct SpriteState {
  bool on = true;  // a toggle's state, for "Toggle"
};

/// The game's pictures, drawn from shapes: the repository carries no image files, so every
/// sprite name the scenes use has a small painting here, drawn at the size and turn of the
/// image that shows it.
///
/// Names are exact ("Button", "Coin", "GearOn"...; `names()` lists them) or a family: a
/// prefix and a number, one distinct picture per number ("Mission01".."Mission16" and
/// "Level01".."Level17" are the missions' pictures, "Aircraft00".."Aircraft10" the aircraft
/// icons), or a prefix and anything ("Promo_" plus a game's name, a promotion card).
/// Pictures are painted in their own colours and then tinted by the image's colour, so a
/// white image shows the art as drawn. The pictures of controls a scene colours ("Button",
/// "Toggle", "Dropdown", "Gear", "Panel", "SettingsPanel", "CashBar") are light and neutral
/// and take their colour from the tint; "ButtonBlue", "ButtonGreen", "ButtonOrange",
/// "ButtonRed" and "ButtonGrey" carry their own, for a white image.
class SpriteArt {
 public:
  /// Whether `name` has a picture.
  static bool has(std::string_view name);
  /// Paints `name` on `canvas` (begun on the image's quad); false, drawing nothing, when the
  /// name has no picture.
  static bool paint(std::string_view name, SpriteCanvas& canvas, SpriteState state = {});
  /// Paints the stand-in for a name without a picture: a magenta and black checker.
  static void paintMissing(SpriteCanvas& canvas);
  /// The exact names with a picture.
  static std::span<const std::string_view> names();
  /// The families: a name is in one when it starts with the prefix and, for a numbered family,
  /// goes on with digits only.
  struct Family {
    std::string_view prefix;
    bool numbered;
  };
  static std::span<const Family> families();
};

}  // namespace host
