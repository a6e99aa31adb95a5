#include "engine/core/Tracked.h"

#include <cstdlib>
#include <new>

namespace engine {

namespace {
uint32_t* grow(uint32_t* data, uint32_t capacity) {
  void* grown = std::realloc(data, sizeof(uint32_t) * capacity);
  if (!grown) throw std::bad_alloc();
  return static_cast<uint32_t*>(grown);
}
}  // namespace

Tracked::Tracked() {
  detail::LifeTable& t = detail::lifeTable;
  if (t.freeCount > 0) {
    // The most recently freed place first: it is warm in the cache.
    uint32_t place = t.freePlaces[--t.freeCount];
    life_ = {place, t.generations[place]};
    return;
  }
  if (t.size == t.capacity) {
    uint32_t capacity = t.capacity ? t.capacity * 2 : 1024;
    t.generations = grow(t.generations, capacity);
    t.freePlaces = grow(t.freePlaces, capacity);
    t.capacity = capacity;
  }
  uint32_t place = t.size++;
  t.generations[place] = 1;
  life_ = {place, 1};
}

Tracked::~Tracked() {
  detail::LifeTable& t = detail::lifeTable;
  uint32_t& generation = t.generations[life_.place];
  // A place would have to be reused four billion times for a generation to come round again.
  generation = generation + 1 == 0 ? 1 : generation + 1;
  t.freePlaces[t.freeCount++] = life_.place;
}

}  // namespace engine
