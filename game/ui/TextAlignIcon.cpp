/*
 * Changes a row's spacing twice, with a pause between, each time the component is enabled.
 */
#include "game/ui/TextAlignIcon.h"

#include "engine/core/ContentError.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/HorizontalLayoutGroup.h"

namespace game {

namespace {
constexpr float kNudgedSpacing = 9;
constexpr float kSpacing = 10;
constexpr double kDelay = 1;  // real seconds: the row's text is filled in meanwhile
}  // namespace

void TextAlignIcon::onEnable() {
  startSequence(Realign());
}

engine::Sequence TextAlignIcon::Realign() {
  // The lookup is repeated for each use, so no reference to the layout group is held across the
  // wait.
  auto row = [this]() -> engine::HorizontalLayoutGroup& {
    auto* group = X2Text->getComponent<engine::HorizontalLayoutGroup>();
    if (!group)
      throw engine::ContentError(describe() + ": X2Text (" + X2Text->path() +
                                 ") has no horizontal layout group");
    return *group;
  };
  // The two spacings must differ, or the second call would change nothing.
  row().setSpacing(kNudgedSpacing);
  co_await engine::WaitRealSeconds{kDelay};
  row().setSpacing(kSpacing);
}

}  // namespace game
