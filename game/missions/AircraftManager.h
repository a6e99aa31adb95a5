#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class SceneObject;
}
namespace platform {
class Minimap;
}

namespace game {

/// Switches on the chosen aircraft when the game scene starts and puts it on the start marker
/// of the chosen mission's path. The game scene holds the chosen aircraft, switched off.
class AircraftManager : public engine::Component {
 public:
  /// The live aircraft manager of the game scene; empty once it is destroyed.
  static inline engine::Ref<AircraftManager> Agent{nullptr, "AircraftManager.Agent"};

  /// The aircraft of each aircraft index, 0 to 10; each carries the flight model and the
  /// collision rules. Only the chosen aircraft's place need be filled.
  engine::RefList<engine::SceneObject> mAircrafts{this, "mAircrafts"};
  /// The chosen aircraft, `mAircrafts[GameData::CurrentAircraft]`; set on creation.
  engine::Ref<engine::SceneObject> mCurrentAircraft{this, "mCurrentAircraft"};
  /// The minimap, made to follow the chosen aircraft.
  engine::Ref<platform::Minimap> mMap{this, "mMap"};
  /// Per aircraft index, the local position given to `Pivot`.
  std::vector<engine::Vector3> Pivotvalues;
  /// An object placed per aircraft (the camera's pivot).
  engine::Ref<engine::SceneObject> Pivot{this, "Pivot"};

  /// Publishes this manager, picks the chosen aircraft (still switched off) and points the
  /// minimap at it.
  void onCreate() override;
  /// Switches the chosen aircraft on, copies the start marker's local position and rotation to
  /// it, and places `Pivot` for it.
  void onStart() override;
};

}  // namespace game
