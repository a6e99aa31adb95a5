/*
 * Sets the playback speed of one named animation clip at start, without starting the clip itself.
 */
#include "game/missions/AnimationSpeed.h"

#include "engine/animation/LegacyAnimation.h"
#include "engine/core/SceneObject.h"

namespace game {

void AnimationSpeed::onStart() {
  anim = object().getComponent<engine::LegacyAnimation>();
  anim->clip(AnimationClipName).speed = speed;
}

}  // namespace game
