/*
 * Drives the rating prompt from the first star tap to its closing. A tap stores the count and
 * unlocks the submit button; the submit sequence reads that count after its short wait and picks
 * one of two endings.
 */
#include "game/services/RateManager.h"

#include "engine/core/SceneObject.h"
#include "engine/device/Device.h"
#include "engine/ui/Button.h"

namespace game {

namespace {
constexpr double kSubmitDelay = 0.1;  // real seconds
constexpr float kThanksSeconds = 2;   // real seconds the review-submitted panel stays
constexpr int kStoreRating = 4;       // this many stars or more go to the store page
}  // namespace

void RateManager::onCreate() {
  RateButton->setInteractable(false);
}

void RateManager::OnRateStarTap(int mCount) {
  RateCount = mCount;
  // All stars go dark first, so lowering the choice from 5 to 3 leaves only indexes 0 to 2 lit.
  // The count must not exceed the number of star images.
  for (const auto& star : mRateStars)
    star->setActive(false);
  for (int i = 0; i < mCount; ++i)
    mRateStars[i].setActive(true);
  RateButton->setInteractable(true);
}

void RateManager::OnRateSubmit() {
  startSequence(OnRateSubmitClicked());
}

engine::Sequence RateManager::OnRateSubmitClicked() {
  co_await engine::WaitRealSeconds{kSubmitDelay};
  if (RateCount < kStoreRating) {
    FakeSubmissionPopup->setActive(true);
    // The closing runs as a sequence of its own, so this one ends here without waiting for it.
    startSequence(WaitAndExecute(kThanksSeconds));
    co_return;
  }
  RatePopup->setActive(false);
  engine::device().openUrl(StorePageUrl);
}

void RateManager::OnFakeReviewSubmission() {
  startSequence(WaitAndExecute(kThanksSeconds));
}

engine::Sequence RateManager::WaitAndExecute(float waitTime) {
  co_await engine::WaitRealSeconds{waitTime};
  FakeSubmissionPopup->setActive(false);
  RatePopup->setActive(false);
}

}  // namespace game
