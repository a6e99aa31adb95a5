/*
 * Walks a JSON value and its schema side by side and collects a line of text for each mismatch.
 * schemaFaults starts the walk at the root with an empty path, and check calls itself for object
 * members and array items, lengthening the path and adding to the same list. Mismatches in the
 * value are therefore returned together, while an unknown type name or a broken pattern in the
 * schema throws.
 */
#include "JsonSchema.h"

#include <cmath>
#include <fstream>
#include <regex>
#include <set>
#include <stdexcept>

namespace testing_support {
namespace {

using nlohmann::json;

// A float with no fraction passes as "integer", so 3.0 fits and 3.5 does not. An unknown type name
// throws, because it is a mistake in the schema and says nothing about the value.
bool hasType(const json& value, const std::string& type) {
  if (type == "object") return value.is_object();
  if (type == "array") return value.is_array();
  if (type == "string") return value.is_string();
  if (type == "boolean") return value.is_boolean();
  if (type == "null") return value.is_null();
  if (type == "number") return value.is_number();
  if (type == "integer")
    return value.is_number_integer() ||
           (value.is_number_float() && std::floor(value.get<double>()) == value.get<double>());
  throw std::invalid_argument("unknown type in schema: " + type);
}

// The path `at` is empty at the root and grows by "/name" or "/index" on the way down. Faults are
// appended in the order they are met, and the walk goes on after them except when the type is
// wrong.
void check(const json& schema, const json& value, const std::string& at,
           std::vector<std::string>& faults) {
  static const std::set<std::string> known = {"$schema",
                                              "title",
                                              "type",
                                              "enum",
                                              "properties",
                                              "required",
                                              "additionalProperties",
                                              "items",
                                              "minItems",
                                              "maxItems",
                                              "minimum",
                                              "maximum",
                                              "pattern"};
  std::string where = at.empty() ? "/" : at;
  // Looks at the keywords of the schema part in hand. The part for a property that the value lacks
  // is never reached, so its keywords are not looked at in that run.
  for (const auto& [keyword, _] : schema.items()) {
    if (!known.count(keyword)) faults.push_back(where + ": the schema uses " + keyword);
  }
  if (schema.contains("type")) {
    // A single type name is wrapped in an array so that one loop serves both forms.
    json types = schema["type"].is_array() ? schema["type"] : json::array({schema["type"]});
    bool any = false;
    for (const json& type : types)
      any = any || hasType(value, type.get<std::string>());
    if (!any) {
      faults.push_back(where + ": " + value.dump() + " is not of type " + schema["type"].dump());
      // Stops here because the remaining checks would add more faults for the same mistake: a
      // string where an enum of numbers is wanted would be reported twice.
      return;
    }
  }
  if (schema.contains("enum")) {
    bool listed = false;
    for (const json& option : schema["enum"])
      listed = listed || option == value;
    if (!listed)
      faults.push_back(where + ": " + value.dump() + " is not one of " + schema["enum"].dump());
  }
  // Limits apply to numbers alone and are inclusive: with a maximum of 15, 15 fits and 16 is a
  // fault. A null allowed by the type list skips them.
  if (value.is_number()) {
    if (schema.contains("minimum") && value.get<double>() < schema["minimum"].get<double>())
      faults.push_back(where + ": " + value.dump() + " is below " + schema["minimum"].dump());
    if (schema.contains("maximum") && value.get<double>() > schema["maximum"].get<double>())
      faults.push_back(where + ": " + value.dump() + " is above " + schema["maximum"].dump());
  }
  // regex_search accepts a match anywhere in the string, so a pattern that must cover the whole
  // text needs its own ^ and $.
  if (value.is_string() && schema.contains("pattern") &&
      !std::regex_search(value.get<std::string>(),
                         std::regex(schema["pattern"].get<std::string>(), std::regex::ECMAScript)))
    faults.push_back(where + ": " + value.dump() + " does not match " + schema["pattern"].dump());
  if (value.is_object()) {
    for (const json& name : schema.value("required", json::array())) {
      if (!value.contains(name.get<std::string>()))
        faults.push_back(where + ": " + name.get<std::string>() + " is missing");
    }
    const json properties = schema.value("properties", json::object());
    for (const auto& [name, member] : value.items()) {
      // A member named in properties is checked against its own schema. Another one is a fault
      // only if additionalProperties is false; when the keyword is absent the default of true lets
      // it through unchecked.
      if (properties.contains(name))
        check(properties[name], member, at + "/" + name, faults);
      else if (schema.value("additionalProperties", true) == false)
        faults.push_back(where + ": " + name + " is not in the schema");
    }
  }
  if (value.is_array()) {
    if (schema.contains("minItems") && value.size() < schema["minItems"].get<size_t>())
      faults.push_back(where + ": fewer than " + schema["minItems"].dump() + " items");
    if (schema.contains("maxItems") && value.size() > schema["maxItems"].get<size_t>())
      faults.push_back(where + ": more than " + schema["maxItems"].dump() + " items");
    if (schema.contains("items")) {
      // The one items schema serves all elements, and the index goes into the path, so the fourth
      // mission reports as /missions/3.
      for (size_t i = 0; i < value.size(); ++i)
        check(schema["items"], value[i], at + "/" + std::to_string(i), faults);
    }
  }
}

}  // namespace

std::vector<std::string> schemaFaults(const nlohmann::json& schema, const nlohmann::json& value) {
  std::vector<std::string> faults;
  check(schema, value, "", faults);
  return faults;
}

nlohmann::json readSchema(const std::string& name) {
  // The folder is fixed when the tests are built, so the working directory does not matter. A file
  // that opens but holds malformed JSON makes parse throw.
  std::ifstream in(std::string(FERNFLIGHT_SCHEMA_DIR) + "/" + name);
  if (!in) throw std::runtime_error("no schema " + name);
  return nlohmann::json::parse(in);
}

}  // namespace testing_support
