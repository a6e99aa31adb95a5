/*
 * Checks how aircraft data gets from JSON text into typed values and on into the game's
 * components. entry() builds one complete valid aircraft, file() wraps it as a document, and
 * parse() sends that through text into AircraftData::parse. Tests then either compare the loaded
 * values or spoil one field and look for the exact complaint. The last ones use the file system
 * and the FERNFLIGHT_DATA variable, and pin the prices in the game's own data file.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "content/AircraftData.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "game/flight/AeroplaneController.h"
#include "game/flight/AeroplaneUserControl4Axis.h"

namespace {

using content::AircraftData;
using nlohmann::json;

// One aircraft with every field, each value different so that a field read into the wrong
// place shows.
json entry() {
  // The tests below rely on these values: the error messages quote the name "Trainer", and the
  // spoilt cases point at wheels 0 and 1. A new required field has to be added here, or the tests
  // that expect a successful load fail.
  return json::parse(R"({
    "name": "Trainer",
    "price": 1500,
    "flight": {"m_MaxEnginePower": 2400, "m_Lift": 9.7, "m_ZeroLiftSpeed": 70,
               "m_RollEffect": 700, "m_PitchEffect": 450, "m_YawEffect": 600,
               "m_BankedTurnEffect": 140, "m_AerodynamicEffect": 0.03, "m_AutoTurnPitch": 0.5,
               "m_AutoRollLevel": 0.21, "m_AutoPitchLevel": 0.22, "m_AirBrakesEffect": 3,
               "m_ThrottleChangeSpeed": 0.3, "m_DragIncreaseFactor": 0.001},
    "body": {"mass": 600, "drag": 0.02, "angularDrag": 0.075},
    "input": {"maxRollAngle": 60, "maxPitchAngle": 30},
    "wheels": [
      {"name": "NoseWheel", "position": [0, -0.7, 2.5], "radius": 0.3,
       "suspensionDistance": 0.25, "spring": 30000, "damper": 3000},
      {"name": "LeftWheel", "position": [-1.4, -0.7, -0.4], "radius": 0.35,
       "suspensionDistance": 0.3, "spring": 31000, "damper": 3100}
    ],
    "look": {"body": "#FF8000", "wing": "#00ff80", "trim": "#102030", "length": 7.5,
             "span": 9.5, "fin": 1.25, "wings": "double", "engine": "twin"}
  })");
}

// json::array makes the list explicit. The outer braces hold one pair of a string and a value,
// which nlohmann reads as an object with the key "aircraft".
json file(json first = entry()) {
  return json{{"aircraft", json::array({std::move(first)})}};
}

// Dumps the document back to text, so the real parser is exercised. The second argument is the
// name that error messages start with.
AircraftData::Load parse(const json& document) {
  return AircraftData::parse(document.dump(), "aircraft.json");
}

TEST(AircraftData, ReadsEveryFieldOfEveryEntry) {
  json document = file();
  json second = entry();
  second["name"] = "Glider";
  // dump() keeps the point and writes 2500.0, so the parser under test does receive a
  // floating-point number.
  second["price"] = 2500.0;  // a whole number written with a point is still whole
  second["body"]["mass"] = 250;
  document["aircraft"].push_back(second);

  auto load = parse(document);
  ASSERT_TRUE(load.ok()) << load.error;
  // Must stop the test on failure, because entries 0 and 1 are indexed below.
  ASSERT_EQ(load.aircraft.size(), 2u);
  const AircraftData& a = load.aircraft[0];
  EXPECT_EQ(a.name, "Trainer");
  EXPECT_EQ(a.price, 1500);
  EXPECT_FLOAT_EQ(a.m_MaxEnginePower, 2400);
  // The roll and pitch levels differ only by 0.01, enough for a mix-up of the two neighbours to
  // fail here.
  EXPECT_FLOAT_EQ(a.m_AutoRollLevel, 0.21f);
  EXPECT_FLOAT_EQ(a.m_AutoPitchLevel, 0.22f);
  EXPECT_FLOAT_EQ(a.angularDrag, 0.075f);
  EXPECT_FLOAT_EQ(a.maxPitchAngle, 30);
  // Each pair of hex digits is one byte: FF, 80 and 00 give 255, 128 and 0.
  EXPECT_EQ(a.look.body, engine::Color::fromBytes(255, 128, 0));
  EXPECT_EQ(a.look.wing, engine::Color::fromBytes(0, 255, 128)) << "either case of hex digit";
  EXPECT_EQ(a.look.trim, engine::Color::fromBytes(16, 32, 48));
  EXPECT_FLOAT_EQ(a.look.length, 7.5f);
  EXPECT_FLOAT_EQ(a.look.span, 9.5f);
  EXPECT_FLOAT_EQ(a.look.fin, 1.25f);
  EXPECT_EQ(a.look.wings, content::AircraftLook::Wings::Double);
  EXPECT_EQ(a.look.engine, content::AircraftLook::Engine::Twin);
  ASSERT_EQ(a.wheels.size(), 2u);
  EXPECT_EQ(a.wheels[1].name, "LeftWheel");
  EXPECT_EQ(a.wheels[1].position, (engine::Vector3{-1.4f, -0.7f, -0.4f}));
  EXPECT_FLOAT_EQ(a.wheels[1].radius, 0.35f);
  EXPECT_FLOAT_EQ(a.wheels[1].suspensionDistance, 0.3f);
  EXPECT_FLOAT_EQ(a.wheels[1].spring, 31000);
  EXPECT_FLOAT_EQ(a.wheels[1].damper, 3100);
  EXPECT_EQ(load.aircraft[1].name, "Glider");
  EXPECT_EQ(load.aircraft[1].price, 2500);
  // Only the second entry has a mass of 250, so this also shows that it did not take over the
  // first entry's body.
  EXPECT_FLOAT_EQ(load.aircraft[1].mass, 250);
}

// Loads one aircraft, applies it to live components and reads the values back from those, so a
// value that is parsed properly but copied to the wrong member still fails.
TEST(AircraftData, PutsEachValueWhereTheGameReadsIt) {
  auto load = parse(file());
  ASSERT_TRUE(load.ok()) << load.error;
  const AircraftData& data = load.aircraft[0];

  engine::Engine engine;
  auto& object = engine.createObject("Aircraft");
  auto& plane = object.addComponent<game::AeroplaneController>();
  auto& input = object.addComponent<game::AeroplaneUserControl4Axis>();
  auto& body = object.addComponent<engine::RigidBody>();
  auto& wheel = object.createChild("Wheel").addComponent<engine::WheelCollider>();
  // applyTo is chosen by the type of its argument: the controller takes the flight values, the
  // user control the angle limits and the rigid body the mass and drags. Wheels carry their own
  // applyTo.
  data.applyTo(plane);
  data.applyTo(input);
  data.applyTo(body);
  // Uses the second wheel, whose radius, suspension, spring and damper all differ from those of
  // the first.
  data.wheels[1].applyTo(wheel);

  // Each pair holds the value read back from a component and the number written in entry().
  const std::pair<float, float> pairs[] = {{plane.m_MaxEnginePower, 2400},
                                           {plane.m_Lift, 9.7f},
                                           {plane.m_ZeroLiftSpeed, 70},
                                           {plane.m_RollEffect, 700},
                                           {plane.m_PitchEffect, 450},
                                           {plane.m_YawEffect, 600},
                                           {plane.m_BankedTurnEffect, 140},
                                           {plane.m_AerodynamicEffect, 0.03f},
                                           {plane.m_AutoTurnPitch, 0.5f},
                                           {plane.m_AutoRollLevel, 0.21f},
                                           {plane.m_AutoPitchLevel, 0.22f},
                                           {plane.m_AirBrakesEffect, 3},
                                           {plane.m_ThrottleChangeSpeed, 0.3f},
                                           {plane.m_DragIncreaseFactor, 0.001f},
                                           {input.maxRollAngle, 60},
                                           {input.maxPitchAngle, 30},
                                           {body.mass(), 600},
                                           {body.drag(), 0.02f},
                                           {body.angularDrag(), 0.075f},
                                           {wheel.radius(), 0.35f},
                                           {wheel.suspensionDistance(), 0.3f},
                                           {wheel.spring(), 31000},
                                           {wheel.damper(), 3100}};
  // A failure reports the position in the table, counted from 0: "value 16" is the mass of the
  // body.
  for (size_t i = 0; i < std::size(pairs); ++i)
    EXPECT_FLOAT_EQ(pairs[i].first, pairs[i].second) << "value " << i;
  // The speed switch is the HUD's, not the aircraft's.
  EXPECT_FLOAT_EQ(plane.m_MaxEnginePower_Multiplier, 1);
}

// How a file is spoilt, and the one line that must say so.
struct Spoilt {
  // Numbers in the path index arrays and other parts name keys, so "/aircraft/0/wheels/1/radius"
  // is the radius of the second wheel.
  const char* pointer;        // the JSON pointer to change
  // An empty optional is not the same as a JSON null, which would replace the field instead of
  // removing it.
  std::optional<json> value;  // the new value, or none to remove the field
  // Only searched for within the error, so an entry may leave out the file name or stop partway
  // through the line.
  const char* message;
};

// Applies one mistake at a time to a valid document and checks that the load fails as a whole,
// with a single line that leads to the spot.
TEST(AircraftData, NamesTheFileTheEntryAndTheFieldOfEachMistake) {
  // Covers missing fields, wrong types, limits, unknown names and duplicates. Some values sit just
  // beyond what the target type can hold: 1e39 is a valid double but exceeds the largest float,
  // about 3.4e38, and 3000000000 exceeds the largest 32-bit int, 2147483647. With an empty name,
  // the message identifies the entry by its index alone.
  const Spoilt cases[] = {
      {"/aircraft/0/flight/m_Lift", std::nullopt,
       "aircraft.json: aircraft 0 (Trainer): flight.m_Lift: missing"},
      {"/aircraft/0/flight/m_Lift", "high",
       "aircraft.json: aircraft 0 (Trainer): flight.m_Lift: must be a number, got a string"},
      {"/aircraft/0/body/mass", true,
       "aircraft.json: aircraft 0 (Trainer): body.mass: must be a number, got a boolean"},
      {"/aircraft/0/body/mass", 0,
       "aircraft.json: aircraft 0 (Trainer): body.mass: must be > 0, got 0"},
      {"/aircraft/0/body/drag", -0.5,
       "aircraft.json: aircraft 0 (Trainer): body.drag: must be >= 0, got -0.5"},
      {"/aircraft/0/flight/m_AirBrakesEffect", 0.5,
       "flight.m_AirBrakesEffect: must be >= 1, got 0.5"},
      {"/aircraft/0/flight/m_ThrottleChangeSpeed", 0,
       "flight.m_ThrottleChangeSpeed: must be > 0, got 0"},
      {"/aircraft/0/flight/m_MaxEnginePower", 1e39,
       "flight.m_MaxEnginePower: 1e+39 is out of range"},
      {"/aircraft/0/input/maxPitchAngle", 95,
       "aircraft.json: aircraft 0 (Trainer): input.maxPitchAngle: must be > 0 and <= 90, "
       "got 95"},
      {"/aircraft/0/input", json::array(),
       "aircraft 0 (Trainer): input: must be an object, got an array"},
      {"/aircraft/0/flight/m_Lfit", 0.002,
       "aircraft 0 (Trainer): flight.m_Lfit: unknown field (expected: "},
      {"/aircraft/0/colour", "red", "aircraft 0 (Trainer): colour: unknown field"},
      {"/aircraft/0/name", "", "aircraft.json: aircraft 0: name: must not be empty"},
      {"/aircraft/0/price", std::nullopt, "aircraft.json: aircraft 0 (Trainer): price: missing"},
      {"/aircraft/0/price", "1500",
       "aircraft.json: aircraft 0 (Trainer): price: must be a whole number, got a string"},
      {"/aircraft/0/price", 1499.5,
       "aircraft.json: aircraft 0 (Trainer): price: must be a whole number, got 1499.5"},
      {"/aircraft/0/price", -100,
       "aircraft.json: aircraft 0 (Trainer): price: must be >= 0, got -100"},
      {"/aircraft/0/price", 3000000000LL,
       "aircraft.json: aircraft 0 (Trainer): price: must be <= 2147483647, got 3000000000"},
      {"/aircraft/0/wheels", json::array(),
       "aircraft 0 (Trainer): wheels: must list at least one wheel"},
      {"/aircraft/0/wheels/1/radius", -0.3,
       "aircraft 0 (Trainer): wheels[1].radius: must be > 0, got -0.3"},
      {"/aircraft/0/wheels/1/position", json::array({1, 2}),
       "aircraft 0 (Trainer): wheels[1].position: must be an array of 3 numbers [x, y, z], "
       "got 2 values"},
      {"/aircraft/0/wheels/0/position/2", "front",
       "aircraft 0 (Trainer): wheels[0].position[2]: must be a number, got a string"},
      {"/aircraft/0/wheels/1/name", "NoseWheel",
       "aircraft 0 (Trainer): wheels[1].name: \"NoseWheel\" names another wheel too"},
      {"/aircraft/0/wheels/1", 7,
       "aircraft 0 (Trainer): wheels[1]: must be an object, got "
       "a number"},
      {"/aircraft/0/look", std::nullopt, "aircraft 0 (Trainer): look: missing"},
      {"/aircraft/0/look/body", "red",
       "aircraft 0 (Trainer): look.body: must be a colour \"#rrggbb\", got \"red\""},
      {"/aircraft/0/look/trim", "#12345G",
       "aircraft 0 (Trainer): look.trim: must be a colour \"#rrggbb\", got \"#12345G\""},
      {"/aircraft/0/look/span", 40,
       "aircraft 0 (Trainer): look.span: must be >= 4 and <= 20, got 40"},
      {"/aircraft/0/look/wings", "triple",
       "aircraft 0 (Trainer): look.wings: must be one of \"high\", \"low\", \"double\", "
       "got \"triple\""},
      {"/aircraft/0/look/engine", "rocket", "look.engine: must be one of"},
      {"/aircraft/0/look/colour", "#FFFFFF",
       "aircraft 0 (Trainer): look.colour: unknown field"},
      {"/aircraft", json::array(),
       "aircraft.json: top level: aircraft: must list at least one aircraft"},
      {"/aircraft", json::object(),
       "aircraft.json: top level: aircraft: must be an array of aircraft, got an object"},
      {"/fleet", 1, "aircraft.json: top level: fleet: unknown field (expected: aircraft)"},
  };
  for (const Spoilt& c : cases) {
    // A fresh document for each case, so that earlier mistakes do not add up.
    json document = file();
    json::json_pointer at(c.pointer);
    // Assigning through the pointer replaces a value that exists and creates a key that does not,
    // which is how unknown fields such as m_Lfit and fleet get in. Removal has to go through the
    // parent, since it is the parent object that erases the key.
    if (c.value)
      document[at] = *c.value;
    else
      document[at.parent_pointer()].erase(at.back());
    auto load = parse(document);
    EXPECT_FALSE(load.ok()) << c.pointer;
    // A single mistake must leave no aircraft at all, not the ones that were read before it.
    EXPECT_TRUE(load.aircraft.empty()) << c.pointer;
    EXPECT_NE(load.error.find(c.message), std::string::npos)
        << c.pointer << "\n  got:    " << load.error << "\n  wanted: " << c.message;
    // The expected texts are only searched for, so a second line would otherwise go unnoticed.
    EXPECT_EQ(load.error.find('\n'), std::string::npos) << "one line: " << load.error;
  }
}

// Leaves the first entry intact and breaks the second, so the reported index must be 1 and the
// name that of the second aircraft.
TEST(AircraftData, AMistakeInALaterEntryNamesThatEntry) {
  json document = file();
  json second = entry();
  second["name"] = "Glider";
  second["wheels"][0].erase("spring");
  document["aircraft"].push_back(second);
  // Compares the whole error, so nothing may stand before or after the complaint.
  EXPECT_EQ(parse(document).error, "aircraft.json: aircraft 1 (Glider): wheels[0].spring: missing");
}

// Covers text that is empty, is no JSON, or has the wrong shape at the top. 1e400 is too large
// even for a double, unlike the 1e39 above, and must still be reported with the entry it stands
// in.
TEST(AircraftData, RefusesTextThatIsNotAnAircraftFile) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "aircraft.json: is empty"},
      {" \n", "aircraft.json: is empty"},
      {"{\"aircraft\": [1e400]}", "aircraft.json: aircraft 0: 1e400 is out of range"},
      {"{\"aircraft\": [", "aircraft.json: not valid JSON: parse error"},
      {"[1, 2]", "aircraft.json: top level: must be an object, got an array"},
      {"{}", "aircraft.json: top level: aircraft: missing"},
      {"{\"aircraft\": [3]}", "aircraft.json: aircraft 0: must be an object, got a number"},
  };
  for (auto [text, message] : cases) {
    // Calls the parser directly, because the helper above takes a finished json value and could
    // not produce empty or truncated text.
    auto load = AircraftData::parse(text, "aircraft.json");
    EXPECT_NE(load.error.find(message), std::string::npos)
        << "text: " << text << "\n  got: " << load.error;
  }
}

TEST(AircraftData, AFileThatCannotBeReadIsAnErrorNamingIt) {
  // The folder is missing as well as the file, so the open fails with the system's "No such file
  // or directory", which the message must repeat after the full path.
  std::filesystem::path missing =
      std::filesystem::temp_directory_path() / "no-such-folder" / "aircraft.json";
  auto load = AircraftData::load(missing);
  EXPECT_EQ(load.error, missing.string() + ": cannot be read (No such file or directory)");
}

TEST(AircraftData, TheDataFolderCanBeChosenThroughTheEnvironment) {
  const char* before = std::getenv("FERNFLIGHT_DATA");
  // Copies the text at once, since the pointer from getenv may stop being valid when the variable
  // changes. An empty optional records that it was not set, which differs from being set to
  // nothing.
  std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
  // The variable may be set in the shell that runs the tests, so it is removed before the built-in
  // folder is checked.
  unsetenv("FERNFLIGHT_DATA");
  EXPECT_EQ(AircraftData::defaultFile(),
            std::filesystem::path(FERNFLIGHT_DATA_DIR) / "aircraft.json");
  // The last argument allows an existing value to be overwritten.
  setenv("FERNFLIGHT_DATA", "/somewhere/else", 1);
  EXPECT_EQ(AircraftData::defaultFile(), std::filesystem::path("/somewhere/else/aircraft.json"));
  setenv("FERNFLIGHT_DATA", "", 1);  // set but empty: the build's folder
  EXPECT_EQ(AircraftData::defaultFile(),
            std::filesystem::path(FERNFLIGHT_DATA_DIR) / "aircraft.json");
  // Puts the environment back for later tests in the same process. The checks above are EXPECTs,
  // which carry on after a failure; an ASSERT there would return before this point.
  if (saved)
    setenv("FERNFLIGHT_DATA", saved->c_str(), 1);
  else
    unsetenv("FERNFLIGHT_DATA");
}

// Loads the data the game itself uses, so a mistake made while editing that file shows up here.
TEST(AircraftData, TheGamesOwnFileLoads) {
  auto load = AircraftData::load(std::filesystem::path(FERNFLIGHT_DATA_DIR) / "aircraft.json");
  ASSERT_TRUE(load.ok()) << load.error;
  // Guards the access to element 0 below.
  ASSERT_FALSE(load.aircraft.empty());
  // The trainer stands on a nose wheel and two main wheels.
  EXPECT_GE(load.aircraft[0].wheels.size(), 3u);
  // The garage's prices rise with the index, and the first aircraft is free.
  std::vector<int> prices;
  for (const AircraftData& a : load.aircraft)
    prices.push_back(a.price);
  // Compares the full list, so adding, removing or repricing an aircraft means changing this line
  // too. It has 11 prices, matching the 11 aircraft the status command test expects, and index 7
  // is the 15,000 seen in its text output.
  EXPECT_EQ(prices,
            (std::vector<int>{0, 1500, 3000, 4500, 6500, 9000, 12000, 15000, 19000, 24000, 30000}));
}

}  // namespace
