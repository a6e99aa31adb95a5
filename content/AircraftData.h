#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/ui/Color.h"
#include "game/flight/AeroplaneTuning.h"

namespace game {
class AeroplaneController;
class AeroplaneUserControl4Axis;
}  // namespace game

namespace engine {
class RigidBody;
class WheelCollider;
}  // namespace engine

namespace content {

/// One wheel of an aircraft's undercarriage, on its own child object of the aircraft.
struct WheelData {
  std::string name;                 // the wheel object's name, unique within the aircraft
  engine::Vector3 position;         // mount point in the aircraft's frame, metres
  float radius = 0.5f;              // metres, > 0
  float suspensionDistance = 0.3f;  // suspension travel, metres, >= 0
  float spring = 1000;              // N/m, >= 0
  float damper = 100;               // N·s/m, >= 0

  /// Sets radius, suspension, spring and damper on `wheel`.
  void applyTo(engine::WheelCollider& wheel) const;
};

/// How an aircraft looks: its colours and proportions. Only the drawn model follows them; the
/// colliders and the wheels are the same shape for every aircraft ("look" in the file).
struct AircraftLook {
  enum class Wings { High, Low, Double };      // above or below the fuselage, or a biplane's pair
  enum class Engine { Propeller, Twin, Jet };  // a nose propeller, two on the wings, a jet

  engine::Color body{0.93f, 0.93f, 0.9f, 1};  // "#rrggbb" in the file
  engine::Color wing{0.93f, 0.93f, 0.9f, 1};
  engine::Color trim{0.8f, 0.2f, 0.15f, 1};
  float length = 7;  // fuselage, metres, 4 to 14
  float span = 9;    // wingtip to wingtip, metres, 4 to 20
  float fin = 1.2f;  // height of the fin above the fuselage, metres, 0.3 to 4
  Wings wings = Wings::High;
  Engine engine = Engine::Propeller;
};

/// What a designer tunes per aircraft: its name and garage price, the flight model's tuning (the
/// fields of `AeroplaneTuning`, which the flight model carries; the X1/X2 multiplier belongs to
/// the HUD and is not tuning), the rigid body, the flight input's stick limits and the wheels. Read
/// from data/aircraft.json, whose top level is {"aircraft": [entry, ...]} in aircraft-index order;
/// every field below is required in each entry, unknown fields are refused.
struct AircraftData : game::AeroplaneTuning {  // "flight": the flight model's tuning
  /// Shown in the garage under the aircraft.
  std::string name;
  /// What the garage charges for it, in whole cash (>= 0); the first aircraft is free.
  int price = 0;

  // "body": kilograms, and drag per second.
  float mass = 1;
  float drag = 0;
  float angularDrag = 0.05f;

  // "input": degrees of bank and pitch that a full stick commands.
  float maxRollAngle = 80;
  float maxPitchAngle = 80;

  std::vector<WheelData> wheels;

  AircraftLook look;

  void applyTo(game::AeroplaneController& plane) const;
  void applyTo(engine::RigidBody& body) const;
  void applyTo(game::AeroplaneUserControl4Axis& input) const;

  /// The outcome of reading an aircraft file: the entries in index order, or one error line
  /// naming the file, the entry and the field ("aircraft.json: aircraft 0 (Trainer):
  /// flight.m_Lift: must be a number, got a string"), with `aircraft` empty.
  struct Load {
    std::vector<AircraftData> aircraft;
    std::string error;
    bool ok() const { return error.empty(); }
  };

  /// Reads and checks `file`. A missing or unreadable file, text that is not JSON, a missing or
  /// unknown field, a value of the wrong type or out of its range is an error.
  static Load load(const std::filesystem::path& file);
  /// Checks `text` as the contents of a file called `fileName` (used in messages only).
  static Load parse(std::string_view text, std::string_view fileName);

  /// The game's aircraft file: aircraft.json in the folder named by the environment variable
  /// FERNFLIGHT_DATA when it is set and not empty, else in the data folder the build was made
  /// with.
  static std::filesystem::path defaultFile();
};

}  // namespace content
