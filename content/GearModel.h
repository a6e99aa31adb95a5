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
/// up into the fuselage over a second when the gear's animation controller goes to
/// "Retracted", and lets them down again on "Extended"; while down, each tyre rides on its
/// wheel's suspension. The wheels' colliders are not touched.
class GearModel : public engine::Component {
 public:
  /// The landing-gear object's controller, whose state says up or down.
  engine::Ref<engine::AnimationController> animator{this, "animator"};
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

  void onLateFrame() override;

 private:
  float extended_ = 1;
};

}  // namespace content
