#pragma once

#include <memory>

namespace engine {

/// Something a `Ref` can point at: it knows whether it still exists. Scene objects and
/// components are tracked.
class Tracked {
 public:
  struct Life {
    bool alive = true;
  };
  Tracked() : life_(std::make_shared<Life>()) {}
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;
  virtual ~Tracked() { life_->alive = false; }

  const std::shared_ptr<Life>& life() const { return life_; }

 private:
  std::shared_ptr<Life> life_;
};

}  // namespace engine
