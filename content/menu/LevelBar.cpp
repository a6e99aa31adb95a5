/*
 * Moves the fill's right anchor with the slider: a normalized value of 0.4 covers the left 40
 * percent of the bar.
 */
#include "content/menu/LevelBar.h"

#include "engine/ui/Slider.h"
#include "engine/ui/UiRect.h"

namespace content {

void LevelBar::onLateFrame() {
  fill->setAnchors({0, 0}, {slider->normalizedValue(), 1});
}

}  // namespace content
