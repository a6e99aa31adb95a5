#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AnimationController;
class SceneObject;
class WheelCollider;
}  // namespace engine

namespace content {

/// The drawn undercarriage of an aircraft model, on its landing-gear object: folds the legs
/// up into the fuselage over a second when they are put away, and lets them down again; while
/// down, each tyre rides on its wheel's suspension. The wheels' colliders are not touched.
///
/// Two controllers move the gear. The pilot's gear selection (`animator`, set by the HUD's gear
/// button) goes "Retracted" or "Extended"; the aircraft's own altitude gear (`altitude`, set by
/// `game::LandingGear` as it climbs or descends through its altitude) goes "Raised" or
/// "Lowered". The latest change of either decides, except that the legs never show down while
/// the pilot's selection is up: what the player sees down is always what the runway allows.
class GearModel : public engine::Component {
 public:
  /// The landing-gear object's controller, whose state says up or down.
  engine::Ref<engine::AnimationController> animator{this, "animator"};
  /// The altitude gear's controller; without one only the pilot's selection counts.
  engine::Ref<engine::AnimationController> altitude{this, "altitude"};
  /// Holds every leg and tyre; its origin is the aircraft's, so folding it squeezes the legs
  /// towards the fuselage.
  engine::Ref<engine::SceneObject> legs{this, "legs"};
  struct Tyre {
    engine::Ref<engine::WheelCollider> wheel{nullptr, "GearModel.tyres.wheel"};
    engine::Ref<engine::SceneObject> tyre{nullptr, "GearModel.tyres.tyre"};
    float mountY = 0;  // the wheel's mount point, in the aircraft's frame
  };
  std::vector<Tyre> tyres;
  /// Share of the way folded or let down per second.
  float foldRate = 1.2f;

  /// 1 with the legs fully down, 0 folded away.
  float extended() const { return extended_; }
  /// Whether the legs are on their way down (or down), as the two controllers ask.
  bool wantedDown() const;

  void onLateFrame() override;

 private:
  float extended_ = 1;
  bool pilotDown_ = true;        // the pilot's selection as seen last frame
  bool altitudeRaised_ = false;  // the altitude gear as seen last frame
  bool stowed_ = false;          // the altitude gear put the legs away after the pilot's last call
};

}  // namespace content
