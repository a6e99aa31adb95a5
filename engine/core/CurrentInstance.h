#pragma once

#include <cassert>

namespace engine {

/// Makes an object the current one of its kind `T` while this marker lives: the engine, the
/// platform services, the web service. One made while another lives stands in for it until it
/// goes, and then the one before is current again. Markers may end in any order: one that ends
/// while a later one lives only drops out from under it, so the current instance never names
/// an object that is gone. A class keeps its marker as its last member.
template <class T>
class CurrentInstance {
 public:
  explicit CurrentInstance(T& instance) : instance_(&instance), below_(top()) {
    if (below_) below_->above_ = this;
    top() = this;
  }
  ~CurrentInstance() {
    if (above_) {
      above_->below_ = below_;
    } else {
      assert(top() == this && "the current instance's marker lost its place");
      top() = below_;
    }
    if (below_) below_->above_ = above_;
  }
  CurrentInstance(const CurrentInstance&) = delete;
  CurrentInstance& operator=(const CurrentInstance&) = delete;

  /// The current instance of `T`, or null when none lives.
  static T* current() { return top() ? top()->instance_ : nullptr; }

 private:
  static CurrentInstance*& top() {
    static CurrentInstance* marker = nullptr;
    return marker;
  }

  T* instance_;
  CurrentInstance* below_;
  CurrentInstance* above_ = nullptr;
};

}  // namespace engine
