/*
 * Checks which sources the audio output lists and which listener it picks as components come and
 * go. Both follow the enabled flag of the component and the active flag of its object. Switching
 * takes effect at once, while the removal of a destroyed object is checked after a frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "support/TestEngine.h"

using engine::AudioListener;
using engine::AudioOutput;
using engine::AudioSource;

namespace {

TEST(AudioOutput, ListsTheSourcesThatAreSwitchedOn) {
  testing_support::TestEngine t;
  AudioOutput& output = t.engine.service<AudioOutput>();
  auto& a = t.engine.createObject("A").addComponent<AudioSource>();
  engine::SceneObject& bObject = t.engine.createObject("B");
  auto& b = bObject.addComponent<AudioSource>();
  auto& c = t.engine.createObject("C").addComponent<AudioSource>();
  EXPECT_EQ(output.sources(), (std::vector<AudioSource*>{&a, &b, &c}));

  // The two ways of switching off, by component and by object, must both take a source out of the
  // list.
  b.setEnabled(false);
  c.object().setActive(false);
  EXPECT_EQ(output.sources(), (std::vector<AudioSource*>{&a}));
  b.setEnabled(true);
  EXPECT_EQ(output.sources(), (std::vector<AudioSource*>{&a, &b}));

  t.engine.destroy(bObject);
  // Runs a frame so that the destruction is complete before the list is read.
  t.run(1);
  EXPECT_EQ(output.sources(), (std::vector<AudioSource*>{&a})) << "destroyed sources leave";
}

TEST(AudioOutput, TheListenerSwitchedOnLastHears) {
  testing_support::TestEngine t;
  AudioOutput& output = t.engine.service<AudioOutput>();
  EXPECT_EQ(output.listener(), nullptr);
  auto& camera = t.engine.createObject("Camera").addComponent<AudioListener>();
  auto& menuCamera = t.engine.createObject("MenuCamera").addComponent<AudioListener>();
  EXPECT_EQ(output.listener(), &menuCamera);
  menuCamera.object().setActive(false);
  // With the later listener gone, the earlier one that is still on takes over again.
  EXPECT_EQ(output.listener(), &camera);
  camera.setEnabled(false);
  EXPECT_EQ(output.listener(), nullptr);
  // Being switched on again makes a listener the current one, even after there was none.
  menuCamera.object().setActive(true);
  EXPECT_EQ(output.listener(), &menuCamera);
}

}  // namespace
