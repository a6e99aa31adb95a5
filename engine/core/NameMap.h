#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

/// Hashes names as views, so that a `NameMap` can be searched with a `std::string_view` or a
/// literal without building a `std::string`.
struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

/// A table keyed by name whose lookups (`find`, `contains`) allocate nothing.
template <class V>
using NameMap = std::unordered_map<std::string, V, NameHash, std::equal_to<>>;

/// Sets `name` to `value`; allocates only when the name is new.
template <class V>
void put(NameMap<V>& map, std::string_view name, V value) {
  if (auto found = map.find(name); found != map.end())
    found->second = std::move(value);
  else
    map.emplace(std::string(name), std::move(value));
}

/// The value under `name`, or `fallback`.
template <class V>
V read(const NameMap<V>& map, std::string_view name, V fallback) {
  auto found = map.find(name);
  return found == map.end() ? fallback : found->second;
}

}  // namespace engine
