/*
 * Checks the text each frame and touches the plate only on a mismatch.
 */
#include "content/game/TextPlate.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace content {

void TextPlate::onLateFrame() {
  bool saying = !text->text().empty();
  if (plate->enabled() != saying) plate->setEnabled(saying);
}

}  // namespace content
