#include "host/UiPainter.h"

namespace host {

UiPainter::UiPainter() = default;
UiPainter::~UiPainter() = default;

void UiPainter::draw(engine::Engine& /*engine*/, int /*widthPx*/, int /*heightPx*/) {}

void UiPainter::drawOverlay(engine::Engine& /*engine*/, double /*frameMs*/, bool /*visible*/) {}

}  // namespace host
