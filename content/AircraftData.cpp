/*
 * Turns the text of an aircraft file into checked AircraftData entries, and copies a finished
 * entry's values onto physics, flight and input objects. Reading runs from the top-level list down
 * to one entry, then to its sections, wheels and look, with a JsonReader for each JSON object.
 * Plain numbers go through tables that pair a key with a member and its range; text, colours,
 * choices and vectors are read one by one. An object's known fields are read before its
 * refuseOthers call, so a new field needs its read placed above that call.
 */
#include "content/AircraftData.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <span>

#include "content/DataFile.h"
#include "content/JsonReader.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "game/flight/AeroplaneController.h"
#include "game/flight/AeroplaneUserControl4Axis.h"

namespace content {
namespace {

using nlohmann::json;

// A row ties a JSON key to a float member by pointer to member, so one loop can fill different
// structs. Members inherited from AeroplaneTuning fit as well, since a pointer to a base member
// converts to one of the derived type.
template <class Owner>
struct NumberField {
  const char* name;
  float Owner::*member;
  NumberRange range;
};

using AircraftField = NumberField<AircraftData>;

// Zero itself passes kNonNegative but not kPositive, whose lower bound is excluded. Neither sets
// an upper bound of its own.
constexpr NumberRange kNonNegative{.min = 0};
constexpr NumberRange kPositive{.min = 0, .minIncluded = false};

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

// Assigns through the member pointers in table order. A member without a row in its table is not
// touched here and keeps its default.
template <class Owner>
void readNumbers(JsonReader& reader, std::span<const NumberField<Owner>> fields, Owner& into) {
  for (const auto& f : fields)
    into.*f.member = reader.number(f.name, f.range);
}

// One object of the entry whose fields are all numbers of `fields`.
template <class Owner>
void readSection(JsonReader& entry, const char* name, std::span<const NumberField<Owner>> fields,
                 Owner& into) {
  JsonReader section = entry.object(name);
  readNumbers(section, fields, into);
  section.refuseOthers();
}

// `names` is shared by the wheels of one aircraft and grows with each call. Two aircraft may use
// the same wheel names, because readAircraft starts a new set for each entry.
WheelData readWheel(JsonReader wheel, std::set<std::string>& names) {
  WheelData data;
  data.name = wheel.text("name");
  // insert reports false in `second` when the name is already in the set, so the later of two
  // equal names is the one refused.
  if (!names.insert(data.name).second)
    wheel.fail("name", fmt::format("\"{}\" names another wheel too", data.name));
  data.position = wheel.vector("position");
  // The struct type is spelled out because a plain array cannot be deduced as a span of a template
  // type.
  readNumbers<WheelData>(wheel, kWheelFields, data);
  wheel.refuseOthers();
  return data;
}

// Accepts '#' and exactly six hex digits in either case. "#ff8000" gives channel(1) = 255,
// channel(3) = 128 and channel(5) = 0.
engine::Color readColour(JsonReader& reader, const char* field) {
  std::string text = reader.text(field);
  // The digits are checked before any conversion, since std::stoi would throw on "zz" and would
  // take "+f" as 15. The cast keeps a negative char out of isxdigit, where it is undefined
  // behaviour.
  bool hex = text.size() == 7 && text[0] == '#' &&
             std::all_of(text.begin() + 1, text.end(),
                         [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
  if (!hex) reader.fail(field, fmt::format("must be a colour \"#rrggbb\", got \"{}\"", text));
  auto channel = [&text](size_t at) {
    return static_cast<uint8_t>(std::stoi(text.substr(at, 2), nullptr, 16));
  };
  return engine::Color::fromBytes(channel(1), channel(3), channel(5));
}

// Matches the text exactly, including case, against the listed names. The list for the message is
// built along the way, so it is complete by the time the loop runs out without a match.
template <class Choice, size_t N>
Choice readChoice(JsonReader& reader, const char* field,
                  const std::array<std::pair<const char*, Choice>, N>& choices) {
  std::string text = reader.text(field);
  std::string known;
  for (const auto& [name, value] : choices) {
    if (text == name) return value;
    known += fmt::format("{}\"{}\"", known.empty() ? "" : ", ", name);
  }
  // No return follows, so this relies on fail never coming back to its caller.
  reader.fail(field, fmt::format("must be one of {}, got \"{}\"", known, text));
}

AircraftLook readLook(JsonReader look) {
  using Wings = AircraftLook::Wings;
  using Engine = AircraftLook::Engine;
  AircraftLook out;
  out.body = readColour(look, "body");
  out.wing = readColour(look, "wing");
  out.trim = readColour(look, "trim");
  out.length = look.number("length", {.min = 4, .max = 14});
  out.span = look.number("span", {.min = 4, .max = 20});
  out.fin = look.number("fin", {.min = 0.3, .max = 4});
  // The type and count are given explicitly because nested braces cannot be deduced as a
  // std::array of pairs.
  out.wings = readChoice<Wings, 3>(
      look, "wings", {{{"high", Wings::High}, {"low", Wings::Low}, {"double", Wings::Double}}});
  out.engine = readChoice<Engine, 3>(
      look, "engine",
      {{{"propeller", Engine::Propeller}, {"twin", Engine::Twin}, {"jet", Engine::Jet}}});
  look.refuseOthers();
  return out;
}

// Builds the label used in messages first: index 0 with the name Trainer becomes "aircraft 0
// (Trainer)", while an entry with no usable name stays "aircraft 0".
AircraftData readAircraft(const JsonReader& top, const json& value, size_t index) {
  std::string name = fmt::format("aircraft {}", index);
  // The name goes into every later fault of the entry, so it is looked at first.
  if (value.is_object()) {
    // This look at the name only serves the label and reports nothing; the required field is read
    // by entry.text below.
    auto it = value.find("name");
    if (it != value.end() && it->is_string() && !it->get_ref<const std::string&>().empty())
      name += fmt::format(" ({})", it->get_ref<const std::string&>());
  }

  JsonReader entry = top.entry(value, name);
  AircraftData data;
  data.name = entry.text("name");
  data.price = entry.integer("price", 0, std::numeric_limits<int>::max());
  // The three sections are nested objects in the file but fill the same flat struct, so their
  // tables must not share a member.
  readSection<AircraftData>(entry, "flight", kFlightFields, data);
  readSection<AircraftData>(entry, "body", kBodyFields, data);
  readSection<AircraftData>(entry, "input", kInputFields, data);

  const json& wheels = entry.array("wheels", "an array of wheels");
  if (wheels.empty()) entry.fail("wheels", "must list at least one wheel");
  std::set<std::string> names;
  for (size_t i = 0; i < wheels.size(); ++i)
    data.wheels.push_back(readWheel(entry.element(wheels, "wheels", i), names));
  data.look = readLook(entry.object("look"));
  entry.refuseOthers();
  return data;
}

}  // namespace

// Leaves out the name and the position, which belong to the wheel's scene object and not to its
// collider.
void WheelData::applyTo(engine::WheelCollider& wheel) const {
  wheel.setRadius(radius);
  wheel.setSuspensionDistance(suspensionDistance);
  wheel.setSpring(spring);
  wheel.setDamper(damper);
}

// Assigns just the AeroplaneTuning base of both sides. The name, price, mass, wheels and look are
// sliced off, and the controller's other state stays as it was.
void AircraftData::applyTo(game::AeroplaneController& plane) const {
  static_cast<game::AeroplaneTuning&>(plane) = *this;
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
  return readJson<Load>(text, fileName, {.list = "aircraft", .word = "aircraft"},
                        [&](const json& document, Load& out) {
                          JsonReader top(document, std::string(fileName), "top level");
                          const json& list = top.array("aircraft", "an array of aircraft");
                          if (list.empty()) top.fail("aircraft", "must list at least one aircraft");
                          top.refuseOthers();
                          // Entries are appended in file order, so an aircraft's position in the
                          // vector equals its index in the file and in the messages.
                          for (size_t i = 0; i < list.size(); ++i)
                            out.aircraft.push_back(readAircraft(top, list[i], i));
                        });
}

AircraftData::Load AircraftData::load(const std::filesystem::path& file) {
  return loadDataFile<Load>(file, &AircraftData::parse);
}

std::filesystem::path AircraftData::defaultFile() {
  return dataFile("aircraft.json");
}

}  // namespace content
