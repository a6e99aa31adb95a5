/*
 * Blends the ground's colour afresh each frame from two global shader values.
 */
#include "content/game/BurnScar.h"

#include <algorithm>

#include "engine/effects/ShaderGlobals.h"
#include "engine/render/RenderShape.h"

namespace content {
namespace {

engine::Color mix(engine::Color a, engine::Color b, float t) {
  // Keeps out-of-range values from overshooting either colour.
  t = std::clamp(t, 0.f, 1.f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

}  // namespace

void BurnScar::onFrame() {
  const engine::ShaderGlobals& globals = engine::shaderGlobals();
  engine::Color burnt = mix(unburnt, charred, globals.getFloat("StartBurning"));
  // Starts from the first blend's result, so StopBurning at 1 gives ash whatever StartBurning is.
  shape->color = mix(burnt, ash, globals.getFloat("StopBurning"));
}

}  // namespace content
