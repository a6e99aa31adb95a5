/*
 * Builds the ContentError messages for failed reference and index checks, kept out of the
 * templates that call them.
 */
#include "engine/core/Ref.h"

#include <fmt/format.h>

#include "engine/core/Component.h"

namespace engine::detail {

std::string describeOwner(const Component* owner) {
  // A default-made Ref has a null owner, and its errors must still be printable.
  return owner ? owner->describe() : std::string("(no owner)");
}

void throwUnset(const Component* owner, const char* field) {
  throw ContentError(fmt::format("field {} of {} is not set", field, describeOwner(owner)));
}

void throwGone(const Component* owner, const char* field) {
  throw ContentError(fmt::format("field {} of {} refers to an object that was destroyed", field,
                                 describeOwner(owner)));
}

// The index stays signed so a negative one is reported as given, such as -1.
void throwIndex(const Component* owner, const char* field, long long index, size_t size) {
  throw ContentError(fmt::format("index {} is outside {} of {}, which has {} entries", index, field,
                                 describeOwner(owner), size));
}

}  // namespace engine::detail
