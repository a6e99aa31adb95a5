#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/services/CrossProm.h"
#include "game/services/EntraceAd.h"

namespace engine {
class Image;
class RawImage;
class Text;
}  // namespace engine

namespace game {

/// The menu's house-ad card and entrance picture. Each selection draws a random entry every
/// 0.1 s of real time until it draws one that may be shown (not this game, with an Android link,
/// flagged to show), and shows it; an empty list selects nothing.
class CrossPromotionManager : public engine::Component {
 public:
  /// Card entries.
  std::vector<CrossProm> CP;
  /// Name of the entry on the card; empty until one is accepted.
  std::string GameName;
  engine::Ref<engine::Text> GameNameText{this, "GameNameText"};
  engine::Ref<engine::Image> GameImage{this, "GameImage"};
  /// Link of the entry on the card; empty until one is accepted.
  std::string GameLink;
  /// Entrance-promotion entries.
  std::vector<EntraceAd> EA;
  /// Link of the entrance entry shown; empty until one is accepted.
  std::string EntranceAdGameUrl;
  engine::Ref<engine::RawImage> EAGameImage{this, "EAGameImage"};

  /// Starts the card selection.
  void onStart() override;
  /// Starts another card selection, independent of any still drawing; the last accepted wins.
  void RefreshCrossPromotionAd();
  /// Opens `GameLink` with the system's URL opener, empty or not.
  void openLink();
  /// Starts an entrance selection.
  void whatsNewButton();
  /// Opens `EntranceAdGameUrl` with the system's URL opener, empty or not.
  void openEntranceAdUrl();

 private:
  engine::Sequence CardSelection();
  engine::Sequence EntranceSelection();
};

}  // namespace game
