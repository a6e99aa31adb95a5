#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class SceneObject;
}  // namespace engine

namespace game {

/// The rate-the-game panel. Four or five stars send the player to the game's store page; one to
/// three show the in-game review-submitted panel for 2 s and close the prompt. All waits are on
/// real time; nothing is stored or sent on the low-star path.
class RateManager : public engine::Component {
 public:
  /// The whole rate panel.
  engine::Ref<engine::SceneObject> RatePopup{this, "RatePopup"};
  /// The in-game review-submitted panel.
  engine::Ref<engine::SceneObject> FakeSubmissionPopup{this, "FakeSubmissionPopup"};
  /// The submit button; not pressable until the first star tap.
  engine::Ref<engine::Button> RateButton{this, "RateButton"};
  /// The lit-star images, first star first.
  engine::RefList<engine::SceneObject> mRateStars{this, "mRateStars"};
  /// The game's store page, opened for a rating of 4 or 5.
  std::string StorePageUrl =
      "https://play.google.com/store/apps/details?id=com.fernhollowgames.flight";

  /// Makes the rate button not pressable.
  void onCreate() override;
  /// Chooses `mCount` stars (1 to the number of star images): lights exactly the first
  /// `mCount` and makes the rate button pressable.
  void OnRateStarTap(int mCount);
  /// Starts the submit sequence.
  void OnRateSubmit();
  /// The submit sequence: after 0.1 s of real time, either opens the store page and closes the
  /// rate panel (4 stars or more) or shows the review-submitted panel and closes both 2 s later.
  engine::Sequence OnRateSubmitClicked();
  /// Closes both panels after 2 s of real time, showing nothing.
  void OnFakeReviewSubmission();
  /// The closing sequence: after `waitTime` seconds of real time hides both panels.
  engine::Sequence WaitAndExecute(float waitTime);

  /// Stars chosen; 5 until a star is tapped.
  int Rating() const { return RateCount; }

 private:
  int RateCount = 5;
};

}  // namespace game
