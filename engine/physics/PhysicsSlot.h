#pragma once

#include <cstdint>

namespace engine {

namespace detail {
struct BodyTag;
struct ColliderTag;
struct WheelTag;
}  // namespace detail

/// Where a physics world keeps one body, collider or wheel: an index into its table and the
/// generation of the entry it was handed out for. Generations are unique in the process, so a
/// slot kept after its entry was freed (stale), or taken to another world (foreign), names
/// nothing there. The tag keeps a body's slot from being used as a collider's.
template <class Tag>
struct PhysicsSlot {
  static constexpr uint32_t kNoIndex = 0xffffffffu;
  uint32_t index = kNoIndex;
  uint32_t generation = 0;  // 0 only for the empty slot

  /// Whether the slot was handed out at all (it may still be stale).
  bool taken() const { return index != kNoIndex; }
  friend bool operator==(PhysicsSlot, PhysicsSlot) = default;
};

using BodySlot = PhysicsSlot<detail::BodyTag>;
using ColliderSlot = PhysicsSlot<detail::ColliderTag>;
using WheelSlot = PhysicsSlot<detail::WheelTag>;

}  // namespace engine
