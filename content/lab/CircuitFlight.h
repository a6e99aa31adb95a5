#pragma once

#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "game/flight/Autopilot.h"

namespace content {

class RangeRules;

/// The parts of a circuit, in the order they are flown.
enum class CircuitPhase { TakeOff, Climb, Turn, Approach, Landing, Stopped };

/// The phase's name as the lab prints it: "takeoff", "climb", "turn", "approach", "landing",
/// "stopped".
const char* circuitPhaseName(CircuitPhase phase);

/// Flies one right-hand circuit of a runway with the autopilot: take off, climb to the circuit
/// height, turn through a full circle round the runway (upwind, crosswind, downwind, base),
/// approach, land and stop. It also keeps the flight's figures. It starts with the scene.
class CircuitFlight : public engine::Component {
 public:
  engine::Ref<game::Autopilot> autopilot{this, "autopilot"};
  engine::Ref<RangeRules> rules{this, "rules"};
  game::Runway runway;
  float circuitHeight = 100;

  /// When a phase began, in game seconds since the circuit began.
  struct PhaseStart {
    CircuitPhase phase;
    double time;
  };

  CircuitPhase phase() const { return phase_; }
  const std::vector<PhaseStart>& phases() const { return phases_; }
  /// Stopped on the runway, crashed, or given up.
  bool finished() const { return crashed() || gaveUp_ || phase_ == CircuitPhase::Stopped; }
  bool completed() const { return !crashed() && phase_ == CircuitPhase::Stopped; }
  bool crashed() const;
  /// An aircraft still on its take-off roll after this many game seconds is not going to fly:
  /// the circuit is given up.
  static constexpr double kTakeOffLimit = 90;
  bool gaveUp() const { return gaveUp_; }
  /// Game seconds since the circuit began.
  double elapsed() const;

  /// The highest altitude the HUD showed, world units.
  float maxAltitude() const { return maxAltitude_; }
  /// The steepest bank either way, degrees.
  float maxRoll() const { return maxRoll_; }
  /// How far the nose has turned, degrees, right turns positive and left turns negative.
  float headingChange() const { return headingChange_; }

  void onStart() override;
  void onFrame() override;

 private:
  void enter(CircuitPhase phase);

  CircuitPhase phase_ = CircuitPhase::TakeOff;
  bool gaveUp_ = false;
  std::vector<PhaseStart> phases_;
  std::array<engine::Vector3, 4> route_{};
  size_t leg_ = 0;
  double startTime_ = 0;
  float maxAltitude_ = 0;
  float maxRoll_ = 0;
  float headingChange_ = 0;
  float lastHeading_ = 0;
};

}  // namespace content
