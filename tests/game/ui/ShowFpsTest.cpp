/*
 * Feeds the frame-rate readout frames of a chosen length and reads its label and its average.
 * Readout sets the device to values the component must change, wires the fields while the object
 * is off, then switches it on. The tests cover the frame pacing, the hidden state, the smoothing,
 * the refresh interval and a missing label.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/device/Device.h"
#include "engine/ui/Text.h"
#include "game/ui/ShowFps.h"
#include "support/TestEngine.h"

using game::ShowFps;
using testing_support::TestEngine;

namespace {

// A frame-rate readout made as a scene build makes it: wired first, then switched on.
struct Readout {
  Readout(bool show, float refresh, bool withLabel) {
    engine::device().setScreenRefreshRate(90);
    // Starts at 0 so that the 1 expected by the pacing test must come from ShowFps.
    engine::device().setVSyncCount(0);
    object = &t.engine.createObject("Fps");
    object->setActive(false);
    label = &object->addComponent<engine::Text>("FPS");
    fps = &object->addComponent<ShowFps>();
    fps->showFps = show;
    fps->refresh = refresh;
    // The Text exists either way; only the link to it is left out, so a test can see that its
    // "FPS" stays untouched.
    if (withLabel) fps->m_Text = label;
    object->setActive(true);
  }

  TestEngine t;
  engine::SceneObject* object = nullptr;
  engine::Text* label = nullptr;
  ShowFps* fps = nullptr;
};

TEST(ShowFps, SetsTheFramePacingAtCreationWhetherOrNotTheRateIsShown) {
  for (bool show : {false, true}) {
    SCOPED_TRACE(show);
    Readout r(show, 0, true);
    EXPECT_EQ(engine::device().vSyncCount(), 1);
    EXPECT_EQ(engine::device().targetFrameRate(), 90);
  }
}

TEST(ShowFps, HiddenItClearsTheLabelAndNeverWritesIt) {
  Readout r(false, 0, true);
  r.t.run(30, 1.0 / 60);
  EXPECT_EQ(r.label->text(), "");
  EXPECT_EQ(r.fps->AverageFramerate(), 0);
}

TEST(ShowFps, ShowsTheWholeFrameRateOfTheSmoothedFrameTime) {
  Readout r(true, 0, true);
  // Many equal frames let the smoothed time settle: two seconds at 60 a second, then four at 30.
  r.t.run(120, 1.0 / 60);
  EXPECT_EQ(r.label->text(), "60 Fps");
  r.t.run(120, 1.0 / 30);
  EXPECT_EQ(r.label->text(), "30 Fps");
}

TEST(ShowFps, WithARefreshIntervalTheLabelRepeatsTheLastRateInBetween) {
  Readout r(true, 0.5f, true);
  r.t.run(120, 1.0 / 60);
  ASSERT_EQ(r.label->text(), "60 Fps");
  // The frames slow down; the readout holds its value until the interval has run out.
  std::vector<std::string> shown;
  // Sixty frames of 1/20 second make three seconds, and one refresh interval is ten frames. Index
  // 4 is therefore a quarter of a second in, with the old rate still showing. Six updates fit into
  // the three seconds, and the limit of 7 allows one more.
  for (int i = 0; i < 60; ++i) {
    r.t.run(1, 1.0 / 20);
    shown.push_back(r.label->text());
  }
  EXPECT_EQ(shown[0], "60 Fps");
  EXPECT_EQ(shown[4], "60 Fps");
  EXPECT_EQ(shown.back(), "20 Fps");
  int changes = 0;
  for (size_t i = 1; i < shown.size(); ++i)
    changes += shown[i] != shown[i - 1];
  EXPECT_LE(changes, 7) << "about one update every half second over three seconds";
}

TEST(ShowFps, WithoutALabelItComputesTheRateAndTouchesNoText) {
  Readout r(true, 0, false);
  r.t.run(120, 1.0 / 60);
  EXPECT_EQ(r.label->text(), "FPS");
  EXPECT_EQ(r.fps->AverageFramerate(), 60);
  EXPECT_TRUE(r.t.logSink->lines().empty());
}

}  // namespace
