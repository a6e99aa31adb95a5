/*
 * Numbers meshes from one shared atomic counter, starting at 1; relaxed order is enough for
 * uniqueness.
 */
#include "engine/render/RenderShape.h"

#include <atomic>

namespace engine {

uint64_t RenderShape::nextMeshKey() {
  static std::atomic<uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace engine
