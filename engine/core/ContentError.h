#pragma once

#include <stdexcept>
#include <string>

namespace engine {

/// A fault in what a scene or a data file supplied: a reference that was not set, an index past
/// its list. The engine's callback boundary logs it and carries on with the next callback.
class ContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace engine
