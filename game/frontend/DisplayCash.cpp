#include "game/frontend/DisplayCash.h"

#include "game/progress/GameData.h"
#include "game/ui/NumberFormat.h"

namespace game {

void DisplayCash::onCreate() {
  Agent = this;
  UpdateCash();
}

void DisplayCash::UpdateCash() {
  CashText = FormatThousands(GameData::GetTotalCash());
}

}  // namespace game
