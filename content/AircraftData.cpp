#include "content/AircraftData.h"

#include <fmt/format.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <span>
#include <sstream>

#include "content/DataFile.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "game/flight/AeroplaneController.h"
#include "game/flight/AeroplaneUserControl4Axis.h"

namespace content {
namespace {

using nlohmann::json;

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Thrown inside the reader only; `parse` turns it into the error line.
struct BadData {
  std::string message;
};

// The allowed values of one number: min < v (or min <= v) and v <= max.
struct Range {
  float min = 0;
  bool minIncluded = true;
  float max = kInfinity;
};

template <class Owner>
struct NumberField {
  const char* name;
  float Owner::*member;
  Range range;
};

using AircraftField = NumberField<AircraftData>;

constexpr Range kNonNegative{};
constexpr Range kPositive{.minIncluded = false};

// Each table is one object of the file, in the order a designer reads it.
const AircraftField kFlightFields[] = {
    {"m_MaxEnginePower", &AircraftData::m_MaxEnginePower, kNonNegative},
    {"m_Lift", &AircraftData::m_Lift, kNonNegative},
    {"m_ZeroLiftSpeed", &AircraftData::m_ZeroLiftSpeed, kNonNegative},
    {"m_RollEffect", &AircraftData::m_RollEffect, kNonNegative},
    {"m_PitchEffect", &AircraftData::m_PitchEffect, kNonNegative},
    {"m_YawEffect", &AircraftData::m_YawEffect, kNonNegative},
    {"m_BankedTurnEffect", &AircraftData::m_BankedTurnEffect, kNonNegative},
    {"m_AerodynamicEffect", &AircraftData::m_AerodynamicEffect, kNonNegative},
    {"m_AutoTurnPitch", &AircraftData::m_AutoTurnPitch, kNonNegative},
    {"m_AutoRollLevel", &AircraftData::m_AutoRollLevel, kNonNegative},
    {"m_AutoPitchLevel", &AircraftData::m_AutoPitchLevel, kNonNegative},
    // Below 1 the air brakes would make the aircraft slipperier.
    {"m_AirBrakesEffect", &AircraftData::m_AirBrakesEffect, {.min = 1}},
    // At 0 the throttle could never move.
    {"m_ThrottleChangeSpeed", &AircraftData::m_ThrottleChangeSpeed, kPositive},
    {"m_DragIncreaseFactor", &AircraftData::m_DragIncreaseFactor, kNonNegative},
};

const AircraftField kBodyFields[] = {
    {"mass", &AircraftData::mass, kPositive},
    {"drag", &AircraftData::drag, kNonNegative},
    {"angularDrag", &AircraftData::angularDrag, kNonNegative},
};

const AircraftField kInputFields[] = {
    {"maxRollAngle", &AircraftData::maxRollAngle, {.min = 0, .minIncluded = false, .max = 180}},
    {"maxPitchAngle", &AircraftData::maxPitchAngle, {.min = 0, .minIncluded = false, .max = 90}},
};

using WheelField = NumberField<WheelData>;
const WheelField kWheelFields[] = {
    {"radius", &WheelData::radius, kPositive},
    {"suspensionDistance", &WheelData::suspensionDistance, kNonNegative},
    {"spring", &WheelData::spring, kNonNegative},
    {"damper", &WheelData::damper, kNonNegative},
};

std::string typeName(const json& value) {
  switch (value.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return "a boolean";
    case json::value_t::string:
      return "a string";
    case json::value_t::array:
      return "an array";
    case json::value_t::object:
      return "an object";
    case json::value_t::binary:
    case json::value_t::discarded:
      return "not a value";
    default:
      return "a number";
  }
}

std::string rangeText(const Range& r) {
  std::string low = fmt::format("{} {}", r.minIncluded ? ">=" : ">", r.min);
  if (r.max == kInfinity) return "must be " + low;
  return fmt::format("must be {} and <= {}", low, r.max);
}

// Reads one JSON object and says where it is in every complaint.
class ObjectReader {
 public:
  // `where` names the entry ("aircraft.json: aircraft 0 (Trainer)"); `prefix` is the field path
  // of this object inside the entry ("flight.", "wheels[1].", or "").
  ObjectReader(const json& object, std::string where, std::string prefix,
               const char* separator = ", ")
      : object_(object),
        where_(std::move(where)),
        prefix_(std::move(prefix)),
        separator_(separator) {}

  [[noreturn]] void fail(std::string_view field, std::string_view problem) const {
    throw BadData{fmt::format("{}{}field {}{}: {}", where_, separator_, prefix_, field, problem)};
  }

  const json& require(const char* field, json::value_t type, const char* typeText) {
    seen_.insert(field);
    auto found = object_.find(field);
    if (found == object_.end()) fail(field, "missing");
    bool matches = type == json::value_t::number_float ? found->is_number() : found->type() == type;
    if (!matches) fail(field, fmt::format("must be {}, got {}", typeText, typeName(*found)));
    return *found;
  }

  float number(const char* field, Range range) {
    double value = require(field, json::value_t::number_float, "a number").get<double>();
    if (!std::isfinite(value) || std::abs(value) > std::numeric_limits<float>::max())
      fail(field, fmt::format("{} is not a usable number", value));
    auto single = static_cast<float>(value);
    bool low = range.minIncluded ? single >= range.min : single > range.min;
    if (!low || single > range.max) fail(field, fmt::format("{}, got {}", rangeText(range), value));
    return single;
  }

  // A count of cash: a JSON number without a fraction, 0 up to the largest int.
  int wholeNumber(const char* field) {
    const json& value = require(field, json::value_t::number_float, "a whole number");
    if (value.is_number_float() && value.get<double>() != std::floor(value.get<double>()))
      fail(field, "must be a whole number, got " + value.dump());
    if (value.get<double>() < 0) fail(field, "must be >= 0, got " + value.dump());
    if (value.get<double>() > std::numeric_limits<int>::max())
      fail(field,
           fmt::format("must be <= {}, got {}", std::numeric_limits<int>::max(), value.dump()));
    return static_cast<int>(value.get<double>());
  }

  std::string text(const char* field) {
    std::string value = require(field, json::value_t::string, "a string").get<std::string>();
    if (value.empty()) fail(field, "must not be empty");
    return value;
  }

  template <class Owner>
  void numbers(std::span<const NumberField<Owner>> fields, Owner& into) {
    for (const auto& f : fields)
      into.*f.member = number(f.name, f.range);
  }

  // Unknown fields are refused: a misspelt one would otherwise leave its value at a default.
  void refuseOthers() const {
    for (auto it = object_.begin(); it != object_.end(); ++it) {
      if (seen_.contains(it.key())) continue;
      std::string known;
      for (const std::string& name : seen_)
        known += (known.empty() ? "" : ", ") + name;
      fail(it.key(), fmt::format("unknown field (expected: {})", known));
    }
  }

  const std::string& where() const { return where_; }
  const std::string& prefix() const { return prefix_; }

 private:
  const json& object_;
  std::string where_;
  std::string prefix_;
  const char* separator_;
  std::set<std::string, std::less<>> seen_;
};

ObjectReader subObject(ObjectReader& parent, const char* field) {
  const json& value = parent.require(field, json::value_t::object, "an object");
  return ObjectReader(value, parent.where(), parent.prefix() + field + ".");
}

WheelData readWheel(const json& value, const std::string& where, size_t index,
                    std::set<std::string>& names) {
  std::string prefix = fmt::format("wheels[{}].", index);
  if (!value.is_object()) {
    throw BadData{fmt::format("{}, field wheels[{}]: must be an object, got {}", where, index,
                              typeName(value))};
  }
  ObjectReader reader(value, where, prefix);
  WheelData wheel;
  wheel.name = reader.text("name");
  if (!names.insert(wheel.name).second)
    reader.fail("name", fmt::format("\"{}\" names another wheel too", wheel.name));
  const json& position = reader.require("position", json::value_t::array, "an array [x, y, z]");
  if (position.size() != 3) {
    reader.fail("position",
                fmt::format("must be an array [x, y, z] of 3 numbers, got {}", position.size()));
  }
  float xyz[3];
  for (size_t i = 0; i < 3; ++i) {
    const json& n = position[i];
    if (!n.is_number() || !std::isfinite(n.get<double>()))
      reader.fail(fmt::format("position[{}]", i), "must be a number, got " + typeName(n));
    xyz[i] = n.get<float>();
  }
  wheel.position = {xyz[0], xyz[1], xyz[2]};
  reader.numbers<WheelData>(kWheelFields, wheel);
  reader.refuseOthers();
  return wheel;
}

AircraftData readAircraft(const json& value, std::string_view file, size_t index) {
  std::string where = fmt::format("{}: aircraft {}", file, index);
  if (!value.is_object())
    throw BadData{fmt::format("{}: must be an object, got {}", where, typeName(value))};
  // The name goes into every later message of the entry, so it is read first.
  if (auto name = value.find("name");
      name != value.end() && name->is_string() && !name->get<std::string>().empty())
    where += fmt::format(" ({})", name->get<std::string>());

  ObjectReader entry(value, where, "");
  AircraftData data;
  data.name = entry.text("name");
  data.price = entry.wholeNumber("price");

  ObjectReader flight = subObject(entry, "flight");
  flight.numbers<AircraftData>(kFlightFields, data);
  flight.refuseOthers();
  ObjectReader body = subObject(entry, "body");
  body.numbers<AircraftData>(kBodyFields, data);
  body.refuseOthers();
  ObjectReader input = subObject(entry, "input");
  input.numbers<AircraftData>(kInputFields, data);
  input.refuseOthers();

  const json& wheels = entry.require("wheels", json::value_t::array, "an array of wheels");
  if (wheels.empty()) entry.fail("wheels", "must list at least one wheel");
  std::set<std::string> names;
  for (size_t i = 0; i < wheels.size(); ++i)
    data.wheels.push_back(readWheel(wheels[i], where, i, names));
  entry.refuseOthers();
  return data;
}

AircraftData::Load failure(std::string message) {
  AircraftData::Load load;
  load.error = std::move(message);
  return load;
}

}  // namespace

void WheelData::applyTo(engine::WheelCollider& wheel) const {
  wheel.setRadius(radius);
  wheel.setSuspensionDistance(suspensionDistance);
  wheel.setSpring(spring);
  wheel.setDamper(damper);
}

void AircraftData::applyTo(game::AeroplaneController& plane) const {
  plane.m_MaxEnginePower = m_MaxEnginePower;
  plane.m_Lift = m_Lift;
  plane.m_ZeroLiftSpeed = m_ZeroLiftSpeed;
  plane.m_RollEffect = m_RollEffect;
  plane.m_PitchEffect = m_PitchEffect;
  plane.m_YawEffect = m_YawEffect;
  plane.m_BankedTurnEffect = m_BankedTurnEffect;
  plane.m_AerodynamicEffect = m_AerodynamicEffect;
  plane.m_AutoTurnPitch = m_AutoTurnPitch;
  plane.m_AutoRollLevel = m_AutoRollLevel;
  plane.m_AutoPitchLevel = m_AutoPitchLevel;
  plane.m_AirBrakesEffect = m_AirBrakesEffect;
  plane.m_ThrottleChangeSpeed = m_ThrottleChangeSpeed;
  plane.m_DragIncreaseFactor = m_DragIncreaseFactor;
}

void AircraftData::applyTo(engine::RigidBody& body) const {
  body.setMass(mass);
  body.setDrag(drag);
  body.setAngularDrag(angularDrag);
}

void AircraftData::applyTo(game::AeroplaneUserControl4Axis& input) const {
  input.maxRollAngle = maxRollAngle;
  input.maxPitchAngle = maxPitchAngle;
}

AircraftData::Load AircraftData::parse(std::string_view text, std::string_view fileName) {
  json document;
  try {
    document = json::parse(text);
  } catch (const json::parse_error& error) {
    std::string detail = error.what();
    // "[json.exception.parse_error.101] parse error at line 3, column 5: ..." reads better
    // without the library's own prefix.
    if (auto at = detail.find("parse error"); at != std::string::npos) detail = detail.substr(at);
    return failure(fmt::format("{}: not valid JSON: {}", fileName, detail));
  }
  try {
    if (!document.is_object()) {
      throw BadData{
          fmt::format("{}: the top level must be an object {{\"aircraft\": [...]}}, got {}",
                      fileName, typeName(document))};
    }
    ObjectReader top(document, std::string(fileName), "", ": ");
    const json& list = top.require("aircraft", json::value_t::array, "an array of aircraft");
    if (list.empty()) top.fail("aircraft", "must list at least one aircraft");
    Load load;
    for (size_t i = 0; i < list.size(); ++i)
      load.aircraft.push_back(readAircraft(list[i], fileName, i));
    top.refuseOthers();
    return load;
  } catch (const BadData& bad) {
    return failure(bad.message);
  }
}

AircraftData::Load AircraftData::load(const std::filesystem::path& file) {
  std::string error;
  std::optional<std::string> text = readDataFile(file, error);
  if (!text) return failure(error);
  return parse(*text, file.string());
}

std::filesystem::path AircraftData::defaultFile() {
  return dataFile("aircraft.json");
}

}  // namespace content
