#pragma once

// The registry of one kind of physics record (bodies, colliders, wheels): records live in one
// vector so the per-step passes run through memory in order, and are handed out as
// generation-carrying slots that are checked when they come back.

#include <atomic>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/physics/PhysicsSlot.h"

namespace engine::detail {

/// A generation no entry of any table in the process has had before (never 0).
inline uint32_t freshSlotGeneration() {
  static std::atomic<uint32_t> last{0};
  uint32_t generation = last.fetch_add(1, std::memory_order_relaxed) + 1;
  while (generation == 0)
    generation = last.fetch_add(1, std::memory_order_relaxed) + 1;
  return generation;
}

/// `Record` is default-constructible; a default record is a free entry. Iterating visits every
/// entry, free ones included (their records are default ones).
template <class Record, class Tag>
class SlotTable {
 public:
  using Slot = PhysicsSlot<Tag>;

  /// A fresh default record and its slot; freed indices are reused first.
  Slot take() {
    uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
      records_[index] = Record{};
    } else {
      index = static_cast<uint32_t>(records_.size());
      records_.emplace_back();
      generations_.push_back(0);
    }
    generations_[index] = freshSlotGeneration();
    return {index, generations_[index]};
  }

  /// Frees the entry of `slot`, resetting its record; a slot that is not live here is ignored.
  void release(Slot slot) {
    if (!live(slot)) return;
    records_[slot.index] = Record{};
    generations_[slot.index] = 0;
    free_.push_back(slot.index);
  }

  /// Whether `slot` names an entry of this table that has not been freed since.
  bool live(Slot slot) const {
    return slot.index < generations_.size() && generations_[slot.index] == slot.generation &&
           slot.generation != 0;
  }

  /// The record of `slot`, or null when the slot is empty, stale or another table's.
  Record* find(Slot slot) { return live(slot) ? &records_[slot.index] : nullptr; }
  const Record* find(Slot slot) const { return live(slot) ? &records_[slot.index] : nullptr; }

  /// The record of a slot the world itself keeps (a body's colliders, a wheel's body), which
  /// must be live; checked in debug builds.
  Record& operator[](Slot slot) {
    assert(live(slot) && "a physics slot outlived its entry");
    return records_[slot.index];
  }
  const Record& operator[](Slot slot) const {
    assert(live(slot) && "a physics slot outlived its entry");
    return records_[slot.index];
  }

  /// The slot of the entry at `index` (< size()), empty when that entry is free.
  Slot slotAt(size_t index) const {
    uint32_t generation = generations_[index];
    return generation ? Slot{static_cast<uint32_t>(index), generation} : Slot{};
  }
  Record& at(size_t index) { return records_[index]; }
  const Record& at(size_t index) const { return records_[index]; }
  size_t size() const { return records_.size(); }

  auto begin() { return records_.begin(); }
  auto end() { return records_.end(); }
  auto begin() const { return records_.begin(); }
  auto end() const { return records_.end(); }

 private:
  std::vector<Record> records_;
  std::vector<uint32_t> generations_;  // 0: free
  std::vector<uint32_t> free_;
};

}  // namespace engine::detail
