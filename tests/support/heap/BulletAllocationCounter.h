#pragma once

#include <cstdint>

namespace testing_support {

/// Heap allocations the physics library has made in this process since the program started
/// (it allocates with `malloc`, out of sight of `operator new`). Linking this counter routes
/// the library's allocator through it before `main`; the shipped game never counts.
int64_t bulletAllocationCount();

}  // namespace testing_support
