#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace testing_support {

/// Checks `value` against `schema`, for the part of JSON Schema the command line's schemas use:
/// type (one name or a list; "integer" is a number without a fraction), enum, properties,
/// required, additionalProperties (true or false), items, minItems, maxItems, minimum, maximum
/// and pattern. Returns one line per fault, each naming where it is ("/missions/3/unlocked");
/// empty when the value fits. A keyword outside that part is itself a fault, so a schema cannot
/// silently ask for more than is checked.
std::vector<std::string> schemaFaults(const nlohmann::json& schema, const nlohmann::json& value);

/// Reads the schema `name` ("fly.json") from apps/fernflight/schema.
nlohmann::json readSchema(const std::string& name);

}  // namespace testing_support
