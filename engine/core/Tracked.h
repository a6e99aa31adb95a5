#pragma once

#include <cstdint>

namespace engine {

namespace detail {
// Every tracked thing's generation, by its place. Plain memory, set up before any code runs
// and never taken down, so that it serves tracked things made and destroyed at any time; the
// engine makes and destroys them on its one thread, so nothing here is atomic.
struct LifeTable {
  uint32_t* generations = nullptr;
  uint32_t* freePlaces = nullptr;
  uint32_t size = 0;
  uint32_t freeCount = 0;
  uint32_t capacity = 0;
};
inline constinit LifeTable lifeTable;
}  // namespace detail

/// Something a `Ref` can point at: it knows whether it still exists. Scene objects and
/// components are tracked.
class Tracked {
 public:
  /// Names one tracked thing: its place in the process's table of lives and the generation it
  /// got there. When the thing goes, its place moves on to a new generation before it is given
  /// to another, so a life kept after its thing went stays dead. A plain value: copy it freely.
  struct Life {
    uint32_t place = 0;
    uint32_t generation = 0;  // 0 for a life that names nothing
    bool alive() const {
      return generation != 0 && detail::lifeTable.generations[place] == generation;
    }
    friend bool operator==(Life, Life) = default;
  };

  Tracked();
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;
  virtual ~Tracked();

  Life life() const { return life_; }

 private:
  Life life_;
};

}  // namespace engine
