/*
 * Draws random house-ad entries until one is acceptable, separately for the card and for the
 * entrance picture. Each selection is a sequence that waits, checks a single entry, and then
 * either publishes its picture and link or starts a fresh sequence and ends. The two link methods
 * open whatever was accepted last.
 */
#include "game/services/CrossPromotionManager.h"

#include "engine/core/Random.h"
#include "engine/device/Device.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

namespace game {

namespace {
constexpr double kDrawInterval = 0.1;  // real seconds between draws
}

void CrossPromotionManager::onStart() {
  startSequence(CardSelection());
}

void CrossPromotionManager::RefreshCrossPromotionAd() {
  startSequence(CardSelection());
}

void CrossPromotionManager::openLink() {
  engine::device().openUrl(GameLink);
}

void CrossPromotionManager::whatsNewButton() {
  startSequence(EntranceSelection());
}

void CrossPromotionManager::openEntranceAdUrl() {
  engine::device().openUrl(EntranceAdGameUrl);
}

engine::Sequence CrossPromotionManager::CardSelection() {
  // The draw below needs at least one entry. Its upper bound is exclusive, so three entries give
  // 0, 1 or 2.
  if (CP.empty()) co_return;
  const int index = engine::random().range(0, static_cast<int>(CP.size()));
  co_await engine::WaitRealSeconds{kDrawInterval};
  // The list may have been changed by the scene during the wait.
  const CrossProm& entry = engine::checkedAt(CP, index, this, "CP");
  if (entry.currentGame) {
    startSequence(CardSelection());
    co_return;
  }
  if (entry.game_Android_Link.empty() || !entry.ShowThisAd) {
    // The redraw runs as its own sequence, while the text is set to the last accepted name, not
    // the rejected entry's.
    startSequence(CardSelection());
    GameNameText->setText(GameName);
    co_return;
  }
  GameImage->setSprite(entry.gameImage_Android);
  GameLink = entry.game_Android_Link;
  GameName = entry.gameName_Android;
  GameNameText->setText(GameName);
}

engine::Sequence CrossPromotionManager::EntranceSelection() {
  if (EA.empty()) co_return;
  const int index = engine::random().range(0, static_cast<int>(EA.size()));
  co_await engine::WaitRealSeconds{kDrawInterval};
  const EntraceAd& entry = engine::checkedAt(EA, index, this, "EA");
  if (entry.currentGame || entry.game_Android_Link.empty() || !entry.ShowThisAd) {
    startSequence(EntranceSelection());
    co_return;
  }
  EAGameImage->setTexture(entry.gameImage);
  EntranceAdGameUrl = entry.game_Android_Link;
}

}  // namespace game
