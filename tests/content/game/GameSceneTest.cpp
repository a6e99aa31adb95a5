/*
 * Loads the flight scene from the real data files and checks it from its start on the runway
 * through gates, HUD and settings to the ways out of it. The fixture's `load` registers the scene,
 * picks the mission and aircraft through static fields, loads it and runs one frame. Tests then
 * advance the engine by frames or seconds and read the outcome from the scene's handles, the
 * stored game data and the error log. With the pilot on, the aircraft flies the mission by itself;
 * with it off, the test supplies any input.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "content/AircraftData.h"
#include "content/GameLinks.h"
#include "content/LevelData.h"
#include "content/SettingsData.h"
#include "content/game/GameScene.h"
#include "content/game/GameWorld.h"
#include "content/game/MissionPilot.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/input/VirtualInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/RenderShape.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/HoldButton.h"
#include "engine/ui/JoystickPad.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/TouchArea.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiEvents.h"
#include "engine/ui/UiRect.h"
#include "game/flight/AeroplaneController.h"
#include "game/flight/ArrowStick.h"
#include "game/flight/GUIManager.h"
#include "game/flight/MouseLookCamera.h"
#include "game/flight/TutorialHandler2.h"
#include "game/missions/AircraftManager.h"
#include "game/missions/GameManager.h"
#include "game/missions/LevelManager.h"
#include "game/missions/MissionData.h"
#include "game/missions/MissionPath.h"
#include "game/missions/TimerController.h"
#include "game/progress/GameData.h"
#include "game/progress/Preferences.h"
#include "platform/Platform.h"
#include "support/TestEngine.h"

namespace {

using content::GameScene;

platform::PlatformSettings adAccount() {
  platform::PlatformSettings settings;
  // The ad settings alone come from the file; the other platform settings keep their defaults.
  settings.ads =
      content::SettingsData::load(std::string(FERNFLIGHT_DATA_DIR) + "/settings.json").ads;
  return settings;
}

// The game scene as the game ships it: the real level and aircraft files.
struct GameSceneFixture : ::testing::Test {
  testing_support::TestEngine t;
  // Members are built in declaration order and destroyed in reverse, so the platform finds the
  // engine ready and is gone before it.
  platform::Platform platform{t.engine, adAccount()};
  std::shared_ptr<GameScene> scene;
  /// The aircraft the next `load` flies.
  int chosenAircraft = 0;

  // Has to return void, because the ASSERT macros leave the function they stand in with a plain
  // return. Set `chosenAircraft` before calling it.
  void load(int mission, bool pilot, content::GameLinks links = {}) {
    content::LevelData::Load levels =
        content::LevelData::load(std::string(FERNFLIGHT_DATA_DIR) + "/levels.json");
    content::AircraftData::Load aircraft =
        content::AircraftData::load(std::string(FERNFLIGHT_DATA_DIR) + "/aircraft.json");
    ASSERT_TRUE(levels.ok()) << levels.error;
    ASSERT_TRUE(aircraft.ok()) << aircraft.error;
    scene = GameScene::registerWith(t.engine, levels.levels, aircraft.aircraft,
                                    {.pilot = pilot, .links = std::move(links)});
    // The scene is built for one mission and one aircraft, so both choices must be in place before
    // the load.
    game::GameData::CurrentMission = mission;
    game::GameData::CurrentAircraft = chosenAircraft;
    t.engine.loadSceneNow(GameScene::kSceneName);
    t.run(1);
  }
  // These fields are static and outlive the fixture. Going back to 0 keeps one test's mission and
  // aircraft from leaking into the next.
  ~GameSceneFixture() override {
    game::GameData::CurrentMission = 0;
    game::GameData::CurrentAircraft = 0;
  }

  std::vector<std::string> errors() const { return t.logSink->texts(engine::LogLevel::Error); }

  /// A player's press as it arrives in the input phase of a frame, after that frame's physics
  /// steps; runs the frame and tells whether the button took the press.
  bool pressInFrame(engine::Button& button) {
    // A temporary engine system, so that the click happens where the engine reads input and not
    // between two frames.
    struct Touch : engine::EngineSystem {
      engine::Button* target = nullptr;
      bool took = false;
      void readInput() override {
        if (target) took = target->click();
        // Cleared after use, so one press gives one click.
        target = nullptr;
      }
    } touch;
    touch.target = &button;
    t.engine.addSystem(touch);
    t.run(1);
    // `touch` lives on this function's stack, so the engine must let go of it before the return.
    t.engine.removeSystem(touch);
    return touch.took;
  }

  /// Pauses with the HUD's button and opens the settings screen from the pause panel.
  content::SettingsScreen& openSettings() {
    // EXPECT and not ASSERT, since a function that returns a reference cannot use the ASSERT
    // macros.
    EXPECT_TRUE(scene->hud.pauseButton->click());
    EXPECT_TRUE(scene->hud.pauseSettings->click());
    t.run(1);
    EXPECT_TRUE(scene->hud.settings.panel->activeInHierarchy());
    return scene->hud.settings;
  }
};

TEST_F(GameSceneFixture, ACountingMissionStartsOnTheRunwayWithItsFirstGateOpen) {
  load(1, false);
  EXPECT_TRUE(errors().empty()) << errors().front();
  EXPECT_EQ(scene->hud.counter->text(), "0/5");
  EXPECT_TRUE(scene->aircraft->activeInHierarchy());

  // On its wheels at the start marker, as far along the main runway as the level puts it, and
  // still there a second later: the runway holds it up and nothing crashed it.
  t.runFor(1);
  // `load` keeps its copy of the level file local, so the expected start is read afresh here.
  content::LevelData::Load levels =
      content::LevelData::load(std::string(FERNFLIGHT_DATA_DIR) + "/levels.json");
  const content::LevelData* level = levels.find(1);
  ASSERT_NE(level, nullptr);
  // The sums below hold just for this runway flown forwards: the start distance is added to the
  // threshold's z alone, with x unchanged. A level that moved to another runway or turned round
  // should stop the test here instead of failing on positions.
  ASSERT_EQ(level->runway, "Main");
  ASSERT_FALSE(level->reverse);
  game::Runway runway = content::GameWorld::runway("Main");
  engine::Vector3 at = scene->aircraft->transform().position();
  EXPECT_NEAR(at.x, runway.threshold.x, 0.5f);
  EXPECT_NEAR(at.z, runway.threshold.z + level->startDistance, 0.5f);
  EXPECT_LT(scene->plane->Altitude(), 3.f);
  EXPECT_TRUE(scene->plane->AircraftBody->activeSelf()) << "the aircraft is intact";

  game::MissionPath& path = *scene->path;
  ASSERT_EQ(path.Checkpoints.size(), 5u);
  EXPECT_TRUE(path.Checkpoints[0].activeSelf());
  // Gates open one at a time, so at the start the four after the first are inactive.
  for (long long i = 1; i < 5; ++i)
    EXPECT_FALSE(path.Checkpoints[i].activeSelf()) << i;
  // The instruction is not expected at once; by now about two and a half seconds have passed since
  // the load.
  t.runFor(1.5);
  EXPECT_EQ(scene->hud.instruction->text(), path.mInstructions[0]);
  EXPECT_TRUE(errors().empty()) << errors().front();
}

// Walks `object` and everything below it.
void visit(const engine::SceneObject& object,
           const std::function<void(const engine::SceneObject&)>& each) {
  // The parent is handed over before its children, and `object` itself is included.
  each(object);
  for (size_t i = 0; i < object.childCount(); ++i)
    visit(object.child(i), each);
}

TEST_F(GameSceneFixture, EverythingAnAircraftCanTouchCanBeSeen) {
  load(8, false);
  std::vector<std::string> unseen;
  // Counted so that the test cannot pass on an empty world, where `unseen` would be empty too.
  int solids = 0;
  for (engine::SceneObject* root : t.engine.roots()) {
    // The aircraft are drawn by their models, not by their collision boxes.
    if (root->name() == "Aircraft") continue;
    visit(*root, [&](const engine::SceneObject& o) {
      const auto* collider = o.getComponent<engine::Collider>();
      if (!collider) return;
      // Triggers do not count as solids, yet they still have to be drawn like the rest.
      if (!collider->isTrigger()) ++solids;
      // A collider counts as drawn if its own object or a direct child has a shape. Shapes further
      // down are not looked at.
      bool drawn = o.getComponent<engine::RenderShape>() != nullptr;
      for (size_t i = 0; i < o.childCount() && !drawn; ++i)
        drawn = o.child(i).getComponent<engine::RenderShape>() != nullptr;
      if (!drawn) unseen.push_back(o.path());
    });
  }
  EXPECT_GT(solids, 50) << "ground, sea, runways, mountains, city, carrier and rocks";
  EXPECT_TRUE(unseen.empty()) << unseen.front();
}

// A wing that crosses a runway's edge on the roll, or a landing that floats a little high,
// must meet nothing: no solid box of the world reaches into the space over any runway.
TEST_F(GameSceneFixture, NothingSolidStandsOverARunway) {
  load(15, false);
  constexpr float kClearHeight = 40;
  std::vector<std::string> inside;
  for (engine::SceneObject* root : t.engine.roots()) {
    if (root->name() == "Aircraft") continue;
    visit(*root, [&](const engine::SceneObject& o) {
      const auto* box = o.getComponent<engine::BoxCollider>();
      // Triggers and inactive objects stop no aircraft, so they may reach over a runway.
      if (!box || box->isTrigger() || !o.activeInHierarchy()) return;
      for (const game::Runway& r : content::GameWorld::runways()) {
        // The runway's own axes on the ground: `way` runs from threshold to end, and `right` is
        // `way` turned a quarter. A `way` of (0, 0, 1) gives a `right` of (1, 0, 0).
        engine::Vector3 way = (r.end - r.threshold).normalized();
        engine::Vector3 right{way.z, 0, -way.x};
        float length = engine::distance(r.threshold, r.end);
        // The box's corners against the runway's own axes: overlapping on all three is inside.
        float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
        // The three bits of `corner` pick the sign on x, y and z. Corner 5, binary 101, is +x, -y,
        // +z.
        for (int corner = 0; corner < 8; ++corner) {
          engine::Vector3 local{(corner & 1 ? 0.5f : -0.5f) * box->size().x,
                                (corner & 2 ? 0.5f : -0.5f) * box->size().y,
                                (corner & 4 ? 0.5f : -0.5f) * box->size().z};
          // Going through the transform takes in the object's rotation and scale. Subtracting the
          // threshold makes all heights and distances relative to it.
          engine::Vector3 p = o.transform().transformPoint(box->center() + local) - r.threshold;
          float axes[3] = {dot(p, right), p.y, dot(p, way)};
          for (int a = 0; a < 3; ++a) {
            lo[a] = std::min(lo[a], axes[a]);
            hi[a] = std::max(hi[a], axes[a]);
          }
        }
        // Across, the runway spans half its width to either side of the centre line; along, it
        // runs from 0 to `length`. The comparisons are strict, so a box that merely touches the
        // space is left out: ground whose top is level with the threshold has `hi[1]` 0 and
        // passes. With a width of 40, a box from 20 to 30 on the right is clear and one from 19 to
        // 30 is not. A box turned at an angle is judged by its extents on these axes, which can be
        // larger than the box itself.
        if (hi[0] > -r.width / 2 && lo[0] < r.width / 2 && hi[1] > 0 && lo[1] < kClearHeight &&
            hi[2] > 0 && lo[2] < length) {
          inside.push_back(o.path());
        }
      }
    });
  }
  EXPECT_TRUE(inside.empty()) << inside.front();
}

TEST_F(GameSceneFixture, AReversedStartTakesOffFromTheRunwaysFarEndTheOtherWay) {
  content::LevelData::Load levels =
      content::LevelData::load(std::string(FERNFLIGHT_DATA_DIR) + "/levels.json");
  constexpr int kTransport = 4;
  const content::LevelData* level = levels.find(kTransport);
  ASSERT_NE(level, nullptr);
  // A precondition: if the level file no longer reversed this mission, the test would say nothing
  // about reversed starts.
  ASSERT_TRUE(level->reverse) << "the vehicle lift takes off to the south";
  load(kTransport, false);
  t.runFor(1);

  game::Runway runway = content::GameWorld::runway(level->runway);
  engine::Vector3 way = (runway.end - runway.threshold).normalized();
  // The start distance is measured back from the far end. On a runway from z 0 to z 1000, a
  // distance of 50 puts the aircraft at z 950.
  engine::Vector3 expected = runway.end - way * level->startDistance;
  engine::Vector3 at = scene->aircraft->transform().position();
  EXPECT_NEAR(at.x, expected.x, 0.5f);
  EXPECT_NEAR(at.z, expected.z, 0.5f);
  // Below -0.99 the nose is within about 8 degrees of the opposite direction.
  EXPECT_LT(dot(scene->aircraft->transform().forward(), way), -0.99f) << "facing back along it";
  EXPECT_TRUE(scene->plane->AircraftBody->activeSelf()) << "the aircraft is intact";
  EXPECT_TRUE(errors().empty()) << errors().front();
}

// A checkpoint's look, by the mission that uses it: what the look adds to each of its zones.
struct LookCase {
  int mission;
  const char* part;
};

// Joins the scene fixture to a parameter, so each look gets its own engine and its own load.
class CheckpointLooks : public GameSceneFixture, public ::testing::WithParamInterface<LookCase> {};

TEST_P(CheckpointLooks, StandInTheirZonesWithNothingSolidToHit) {
  const LookCase& c = GetParam();
  load(c.mission, false);
  game::MissionPath& path = *scene->path;
  ASSERT_EQ(path.Checkpoints.size(), 5u);
  for (long long i = 0; i < 5; ++i) {
    engine::SceneObject& zone = path.Checkpoints[i];
    // Without this count, a part whose name had changed would match nothing and the checks inside
    // the walk would never run.
    int parts = 0;
    visit(zone, [&](const engine::SceneObject& o) {
      if (o.name() != c.part) return;
      ++parts;
      EXPECT_NE(o.getComponent<engine::RenderShape>(), nullptr) << o.path();
      EXPECT_EQ(o.getComponent<engine::Collider>(), nullptr) << o.path();
    });
    // Each of the five zones must hold the part, including those not open yet; the walk reaches
    // inactive objects as well.
    EXPECT_GT(parts, 0) << zone.path();
    // Parts of the zone: breaking it takes them with it.
    EXPECT_EQ(zone.activeSelf(), i == 0) << zone.path();
  }
  EXPECT_TRUE(errors().empty()) << errors().front();
}

INSTANTIATE_TEST_SUITE_P(Missions, CheckpointLooks,
                         ::testing::Values(LookCase{1, "Pylon"}, LookCase{5, "Iceberg"}),
                         [](const ::testing::TestParamInfo<LookCase>& look) {
                           // Gives names such as "Pylons" and "Icebergs". They must be unique
                           // within the suite and hold just letters, digits and underscores.
                           return std::string(look.param.part) + "s";
                         });

// A flight's scene holds only what it flies, each at its own place in the set-up's lists,
// which keep a place for every mission and every aircraft of the file.
struct ChosenCase {
  int mission;
  int aircraft;
};

class ChosenContent : public GameSceneFixture, public ::testing::WithParamInterface<ChosenCase> {};

TEST_P(ChosenContent, IsAllTheSceneHoldsOfTheLevelsAndTheFleet) {
  const ChosenCase& c = GetParam();
  chosenAircraft = c.aircraft;
  load(c.mission, false);
  ASSERT_TRUE(errors().empty()) << errors().front();

  // The list keeps its full length with empty places, so a mission number is also its index.
  // `at(m).get()` reads a place that may be null, while `levels[m]` is used for the filled one.
  const auto& levels = game::LevelManager::Agent->mLevels;
  ASSERT_EQ(levels.size(), static_cast<size_t>(game::MissionData::kLevelCount));
  for (long long m = 0; m < game::MissionData::kLevelCount; ++m)
    EXPECT_EQ(levels.at(m).get() != nullptr, m == c.mission) << "mission " << m;
  // The filled place and the scene's own handle must be the same object, not two copies of the
  // level.
  EXPECT_EQ(&levels[c.mission], scene->level.get());
  EXPECT_TRUE(scene->level->activeSelf());
  EXPECT_EQ(t.engine.find("Levels")->childCount(), 1u);

  const auto& fleet = game::AircraftManager::Agent->mAircrafts;
  content::AircraftData::Load file =
      content::AircraftData::load(std::string(FERNFLIGHT_DATA_DIR) + "/aircraft.json");
  ASSERT_EQ(fleet.size(), file.aircraft.size());
  // The pivot values are looked up alongside the aircraft, so the two lists have to stay equally
  // long.
  EXPECT_EQ(game::AircraftManager::Agent->Pivotvalues.size(), file.aircraft.size());
  for (long long a = 0; a < static_cast<long long>(fleet.size()); ++a)
    EXPECT_EQ(fleet.at(a).get() != nullptr, a == c.aircraft) << "aircraft " << a;
  EXPECT_EQ(&fleet[c.aircraft], scene->aircraft.get());
  // The slot's name carries the index in two digits: aircraft 5 sits under "Slot05" and aircraft
  // 10 under "Slot10".
  EXPECT_EQ(scene->aircraft->parent()->name(), fmt::format("Slot{:02}", c.aircraft));
  EXPECT_TRUE(scene->aircraft->activeInHierarchy());
  EXPECT_EQ(t.engine.find("Aircraft")->childCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Flights, ChosenContent,
                         ::testing::Values(ChosenCase{0, 0}, ChosenCase{9, 5},
                                           ChosenCase{game::MissionData::kLastMission, 10},
                                           ChosenCase{game::MissionData::kTutorialMission, 3}),
                         [](const ::testing::TestParamInfo<ChosenCase>& c) {
                           // Names the flights like "Mission9Aircraft5", so a failure tells which
                           // pair it was.
                           return fmt::format("Mission{}Aircraft{}", c.param.mission,
                                              c.param.aircraft);
                         });

TEST_F(GameSceneFixture, AReloadedSceneStartsAsFreshAsTheFirst) {
  load(0, true);
  t.runFor(20);
  // As retry and next mission do: the load comes at the end of a frame.
  t.engine.loadScene(GameScene::kSceneName);
  t.run(1);
  // One build from `load` and one from this reload. The `scene` object is shared by both, so the
  // handles read below belong to the new flight.
  EXPECT_EQ(scene->builds, 2);
  t.runFor(20);
  EXPECT_GT(scene->plane->Altitude(), 10.f) << "taken off again";
  EXPECT_TRUE(scene->plane->AircraftBody->activeSelf()) << "the aircraft is intact";
  EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(GameSceneFixture, ThePilotFliesTheRaceGatesToTheCompletionPanel) {
  load(1, true);
  // Looks once a second and gives up after 400, so a pilot that gets lost fails the test instead
  // of hanging it.
  for (int second = 0; second < 400 && !scene->hud.completedPanel->activeSelf(); ++second)
    t.runFor(1);
  ASSERT_TRUE(scene->hud.completedPanel->activeSelf()) << "still at " << scene->path->index;
  EXPECT_FALSE(scene->hud.failedPanel->activeSelf());
  EXPECT_EQ(scene->hud.counter->text(), "5/5");
  EXPECT_EQ(scene->hud.completed.title->text(), "Race Gates");
  EXPECT_EQ(scene->hud.completed.reward->text(), "1000");
  // The total equals the reward, so it was paid once and into an empty store.
  EXPECT_EQ(game::GameData::GetTotalCash(), 1000);
  // Finishing mission 1 opens the one after it.
  EXPECT_EQ(game::GameData::GetMissionUnlocked(2), 1);
  EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(GameSceneFixture, ThePilotComesRoundForARingItMissed) {
  load(0, true);
  game::MissionPath& path = *scene->path;
  // Waits until the pilot has done with ring 0 and is heading for ring 1, so that the move below
  // changes the ring it is flying at.
  for (int second = 0; second < 120 && scene->pilot->target() < 1; ++second)
    t.runFor(1);
  ASSERT_EQ(scene->pilot->target(), 1);
  // The ring it heads for moves 300 m to the side behind its back: it flies past where the ring
  // was, then turns round for it and goes through.
  engine::SceneObject& ring = path.Checkpoints[1];
  ring.transform().setPosition(ring.transform().position() + engine::Vector3{300, 0, 0});
  // `path.index` counts what the mission has accepted, apart from the pilot's own target. It
  // reaches 2 when ring 1 has been flown through.
  for (int second = 0; second < 240 && path.index < 2; ++second)
    t.runFor(1);
  EXPECT_EQ(path.index, 2) << "still looking for the ring";
  EXPECT_FALSE(scene->hud.failedPanel->activeSelf());
  EXPECT_TRUE(errors().empty()) << errors().front();
}

// Where a finger touches a widget: the centre of its rect, on the screen.
engine::Vector2 centreOf(const engine::Component& widget) {
  // The widget's object must carry a UiRect. Its centre is in canvas units, while the event calls
  // take screen points, hence the conversion.
  const engine::UiRect& rect = *widget.object().getComponent<engine::UiRect>();
  return rect.canvas()->canvasToScreen(rect.canvasRect().center());
}

TEST_F(GameSceneFixture, TheHudsControlsAnswerAPlayersFingers) {
  load(0, false);
  t.runFor(1.5);  // the camera's touch area shows after a second
  const content::GameHud& hud = scene->hud;
  engine::Engine& e = t.engine;
  using engine::UiEvents;

  // The first mission opens on the controls lesson, over the HUD; its back control closes it.
  ASSERT_TRUE(hud.lessons[1]->activeInHierarchy());
  // `press` returns the widget that took the touch, so the comparison also shows that nothing else
  // lies over the button at that point.
  EXPECT_EQ(UiEvents::press(e, centreOf(*hud.lessonBack[1])), hud.lessonBack[1].get());
  EXPECT_FALSE(hud.lessons[1]->activeInHierarchy());

  // The brake holds the air brakes while a finger is on it.
  engine::Vector2 brake = centreOf(*hud.brakeButton);
  // The number is the finger's id. Distinct ids let the brake stay held while another finger works
  // the lever.
  EXPECT_EQ(UiEvents::pointerDown(e, 1, brake), hud.brakeButton.get());
  t.run(2);
  EXPECT_TRUE(engine::input().button("Fire1"));
  EXPECT_EQ(hud.hud->Break, 1);
  // Meanwhile a second finger drags the throttle lever up from its foot.
  engine::Vector2 lever = centreOf(*hud.throttle);
  EXPECT_EQ(UiEvents::pointerDown(e, 2, lever), hud.throttle.get());
  // The move goes far past the top of the lever, and the value stops at 1. The 40 to the side
  // makes no difference.
  UiEvents::pointerMove(e, 2, lever + engine::Vector2{40, 1000});
  EXPECT_EQ(hud.throttle->value(), 1.f);
  // The throttle follows the lever over time, so it gets 30 frames to open.
  t.run(30);
  EXPECT_GT(scene->plane->Throttle(), 0.1f) << "the lever opens the throttle through Vertical";
  // The finger lifts 300 to the side of the button. The release still goes to the widget the
  // finger went down on, otherwise the brake would stay held.
  UiEvents::pointerUp(e, 1, brake + engine::Vector2{300, 0});
  t.run(1);
  EXPECT_FALSE(engine::input().button("Fire1"));
  UiEvents::pointerUp(e, 2, lever);

  // A drag over the touch area swings the camera and leaves the stick alone.
  auto& camera = *e.find("FlightCamera")->getComponent<game::MouseLookCamera>();
  engine::Vector2 middle = centreOf(*hud.touch);
  EXPECT_EQ(UiEvents::pointerDown(e, 3, middle), hud.touch.get());
  t.run(1);
  EXPECT_TRUE(camera.isRotating);
  // Taken once the drag has begun, so the later comparison measures the move alone.
  float yaw = camera.rotationY;
  UiEvents::pointerMove(e, 3, middle + engine::Vector2{100, 0});
  t.run(1);
  EXPECT_GT(camera.rotationY, yaw + 1);
  // The camera turned while this axis stayed at 0, so the drag did not pass through it.
  EXPECT_EQ(engine::input().axis("Mouse X"), 0.f);
  UiEvents::pointerUp(e, 3, middle);
  // No frame runs in between: lifting the finger ends the rotation by itself.
  EXPECT_FALSE(camera.isRotating);

  // The info button pauses the game on the lesson; back resumes it.
  EXPECT_EQ(UiEvents::press(e, centreOf(*hud.infoButton)), hud.infoButton.get());
  EXPECT_TRUE(hud.lessons[1]->activeInHierarchy());
  // Checked right after the press, as the pause and the resume both take effect without waiting
  // for a frame.
  EXPECT_EQ(engine::time().timeScale(), 0.f);
  UiEvents::press(e, centreOf(*hud.lessonBack[1]));
  EXPECT_EQ(engine::time().timeScale(), 1.f);
  EXPECT_TRUE(errors().empty()) << errors().front();
}

// The autopilot flies the race gates through the controls a player of each scheme and layout
// has: it tilts the phone, holds the arrows of the shown group, or pushes the shown joystick
// pad, and never touches the other layout's controls.
TEST(GameSceneControls, EverySchemeAndLayoutFliesTheRaceGatesThroughItsOwnControls) {
  struct Case {
    int scheme, layout;
  };
  // Scheme 0, the tilt, is flown with layout 0 alone; the arrows and the joystick are flown with
  // both layouts.
  for (Case c : {Case{0, 0}, Case{1, 0}, Case{1, 1}, Case{2, 0}, Case{2, 1}}) {
    SCOPED_TRACE(testing::Message() << "scheme " << c.scheme << ", layout " << c.layout);
    // A test fixture is abstract until it has a TestBody. The empty one lets the loop create a
    // fixture per case, with a new engine and store each time round.
    struct Flight : GameSceneFixture {
      void TestBody() override {}
    } f;
    // Written once `f` has brought up its store and before `load` builds the scene that is to use
    // them.
    game::GameData::SetDefaultControls(c.scheme);
    game::GameData::SetDefaultLayout(c.layout);
    f.load(1, true);
    const content::GameHud& hud = f.scene->hud;
    size_t shown = c.layout == 0 ? 0 : 1;
    bool worked = false, otherWorked = false;
    // 400 seconds at 60 frames a second, or 24000 frames. Looking after each frame catches short
    // presses that a check once a second could miss.
    for (int frame = 0; frame < 400 * 60 && !hud.completedPanel->activeSelf(); ++frame) {
      f.t.run(1);
      // Tells whether the controls of one side are in use in this frame. Tilt has no sides, so it
      // counts as side 0 and side 1 reads false.
      auto held = [&](size_t side) {
        if (c.scheme == 1) {
          const game::ArrowStick& a = *hud.arrows[side];
          return a.left->held() || a.right->held() || a.up->held() || a.down->held();
        }
        if (c.scheme == 2) return hud.joystickPads[side]->holding();
        return side == 0 && engine::device().tiltX() != 0;
      };
      worked = worked || held(shown);
      // `1 - shown` is the other side: 0 becomes 1 and 1 becomes 0. Like `worked`, it stays true
      // once set, so a single touch on the wrong controls in the whole flight fails the case.
      otherWorked = otherWorked || held(1 - shown);
    }
    EXPECT_TRUE(hud.completedPanel->activeSelf()) << "still at " << f.scene->path->index;
    EXPECT_TRUE(worked);
    EXPECT_FALSE(otherWorked);
    EXPECT_TRUE(f.errors().empty()) << f.errors().front();
  }
}

TEST_F(GameSceneFixture, TheTutorialFlightEndsAtTheMissionList) {
  // An empty scene under this name gives the way out of the tutorial something to load.
  t.engine.registerScene("Menu", [](engine::Engine&) {});
  load(game::MissionData::kTutorialMission, true);
  engine::SceneObject* done = t.engine.find("Canvas/TutorialMissionCompleted");
  ASSERT_NE(done, nullptr);
  for (int second = 0; second < 300 && !done->activeSelf(); ++second)
    t.runFor(1);
  ASSERT_TRUE(done->activeSelf()) << "still at " << scene->path->index;
  EXPECT_EQ(game::TutorialHandler2::Agent->ReadyToTakeOff, -1) << "the zone on the runway";
  EXPECT_EQ(game::TutorialHandler2::Agent->ReadyToCruise, -1) << "the zone after the climb";
  EXPECT_EQ(t.prefs->getInt("TutorialLevel_01", 0), 1);
  // The completion panel stays up for a while before the menu loads, so the scene is checked a few
  // seconds later.
  t.runFor(3.5);
  EXPECT_EQ(t.engine.scene().name(), "Menu");
  EXPECT_EQ(game::GameData::GetTotalCash(), 0) << "the tutorial pays nothing";
  EXPECT_TRUE(errors().empty()) << errors().front();
}

}  // namespace

namespace {

TEST_F(GameSceneFixture, ResetFromThePausedSettingsFliesAgainFromAnEmptyStore) {
  load(1, false);
  // What the game itself writes as the flight starts, and so writes again after the reset.
  const size_t keysAtStart = t.prefs->table().size();
  // Progress that differs from an empty store, so that the zeros after the reset mean something
  // was erased.
  game::GameData::SetTotalCash(4200);
  game::GameData::SetMissionUnlocked(3);
  game::GameData::SetLevelFailedCount(1, 2);
  game::Preferences::SetLevelCompleteCounter(5);

  content::SettingsScreen& settings = openSettings();
  ASSERT_EQ(engine::time().timeScale(), 0.f);
  settings.music->click();
  settings.vibration->click();
  settings.units->choose(2);
  settings.controls->choose(1);
  settings.layout->choose(1);
  settings.quality->choose(2);
  settings.controlType->choose(1);
  // Two samples showing that the screen's controls reached the store. Had they not, finding the
  // defaults later would prove nothing.
  ASSERT_EQ(game::GameData::GetDefaultUnits(), 2);
  ASSERT_EQ(game::GameData::GetDefaultVibration(), "NO");

  // Pressed inside a frame, so that the build count right after it shows the reload happened in
  // that same frame.
  ASSERT_TRUE(pressInFrame(*settings.reset));
  EXPECT_EQ(scene->builds, 2) << "reloaded at the end of the frame of the press";
  t.run(1);
  EXPECT_EQ(t.engine.scene().name(), GameScene::kSceneName);
  // The reset is pressed while paused; a time scale left at 0 would freeze the new flight.
  EXPECT_EQ(engine::time().timeScale(), 1.f);
  EXPECT_FALSE(scene->hud.pausePanel->activeSelf());
  EXPECT_FALSE(scene->hud.settings.panel->activeSelf());
  // A static field and not a stored value, so emptying the store leaves it alone and the same
  // mission loads again.
  EXPECT_EQ(game::GameData::CurrentMission, 1) << "the run's fields stay";

  EXPECT_EQ(game::GameData::GetTotalCash(), 0);
  EXPECT_EQ(game::GameData::GetMissionUnlocked(3), 0);
  EXPECT_EQ(game::GameData::GetLevelFailedCount(1), 0);
  EXPECT_EQ(game::Preferences::LevelCompleteCounter(), 0);
  EXPECT_EQ(game::GameData::GetMasterVolume(), 1);
  EXPECT_EQ(game::GameData::GetDefaultVibration(), "YES");
  EXPECT_EQ(game::GameData::GetDefaultUnits(), 0);
  EXPECT_EQ(game::GameData::GetDefaultControls(), 1);
  EXPECT_EQ(game::GameData::GetDefaultLayout(), 0);
  EXPECT_EQ(game::GameData::GetDefaultQuality(), 0);
  EXPECT_EQ(game::GameData::GetDefaultControlType(), 0);
  // Equal counts mean no key from the changes above was left behind.
  EXPECT_EQ(t.prefs->table().size(), keysAtStart);
  EXPECT_EQ(engine::audio().volume(), 1.f) << "the sound is back on";
  // The stored quality is 0 while the device reports level 2, so the two numbers are not on the
  // same scale.
  EXPECT_EQ(engine::device().qualityLevel(), 2) << "the best quality again";
  EXPECT_EQ(scene->hud.hud->CurrentUnit, " KM/H") << "the new HUD read the emptied store";

  t.runFor(2);
  // Compared as text. "00:00:00" is the lowest value of this form, so a single digit that has
  // moved on makes it greater.
  EXPECT_GT(scene->hud.clock->TimerText->text(), "00:00:00") << "the flight runs";
  EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(GameSceneFixture, BackLeavesTheSettingsAtOnceForThePausePanel) {
  load(1, false);
  content::SettingsScreen& settings = openSettings();
  EXPECT_TRUE(settings.background->activeSelf()) << "the flight scene shows it behind";
  // Taken before leaving, so that ads shown earlier in the flight do not count against the back
  // button.
  const size_t shows = platform.simulatedAds().shows().size();

  ASSERT_TRUE(settings.back->click());
  EXPECT_FALSE(settings.panel->activeSelf());
  EXPECT_FALSE(settings.background->activeSelf());
  EXPECT_TRUE(scene->hud.pausePanel->activeSelf());
  EXPECT_TRUE(scene->hud.resumeButton->isPressable());

  // Gives a late advert or a late resume time to show itself before the checks.
  t.runFor(1);
  EXPECT_EQ(engine::time().timeScale(), 0.f) << "still paused";
  EXPECT_EQ(platform.simulatedAds().shows().size(), shows) << "no interstitial";
  EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(GameSceneFixture, ADifferentUnitShowsOnTheSpeedReadoutAtOnce) {
  load(1, false);
  // Fixes the starting unit, so the change to " MPH" below is a real one.
  ASSERT_TRUE(scene->hud.speed->text().ends_with(" KM/H")) << scene->hud.speed->text();
  content::SettingsScreen& settings = openSettings();
  settings.units->choose(1);
  // The unit changes within the call itself. The readout's text follows on the next frame, even
  // though the game is paused.
  EXPECT_EQ(scene->hud.hud->CurrentUnit, " MPH");
  t.run(1);
  EXPECT_TRUE(scene->hud.speed->text().ends_with(" MPH")) << scene->hud.speed->text();
  EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(GameSceneFixture, TheScenesLinksAreRatedPromotedAndShared) {
  content::GameLinks links;
  links.storeAndroid = "https://store.test/android";
  links.storeIos = "https://store.test/ios";
  links.developerPage = "https://store.test/maker";
  load(1, false, links);
  content::SettingsScreen& settings = openSettings();
  settings.rate->click();
  settings.moreGames->click();
  // The whole list is compared in order: rating opens the Android link, more games opens the
  // developer page, and the iOS link is not opened.
  EXPECT_EQ(t.engine.device().openedUrls(),
            (std::vector<std::string>{links.storeAndroid, links.developerPage}));

  // Shown by hand to reach its share button without flying the mission.
  scene->hud.completedPanel->setActive(true);
  ASSERT_TRUE(scene->hud.completedShare->click());
  t.runFor(1.5);
  const auto& started = platform.recordedAndroid().startedActivities();
  // One entry, the share. The two links opened before it are recorded as URLs on the device and
  // not as activities here.
  ASSERT_EQ(started.size(), 1u);
  const std::string* text = started[0].intent.extra("android.intent.extra.TEXT");
  ASSERT_NE(text, nullptr);
  // Checks the end of the message alone, so the wording in front of the links is free to change.
  EXPECT_TRUE(text->ends_with("ANDROID: https://store.test/android\nIOS: https://store.test/ios"))
      << *text;
  EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(GameSceneFixture, LeavingFromThePausePanelOnTheRunwayCountsNoFailure) {
  t.engine.registerScene("Menu", [](engine::Engine&) {});
  load(0, false);
  t.runFor(2);  // standing on the runway, gear down
  ASSERT_TRUE(scene->hud.pauseButton->click());
  t.run(1);
  // The way home runs the game at time scale 1 behind the hidden HUD until the menu loads.
  ASSERT_TRUE(scene->hud.pauseHome->click());
  // Long enough for the menu to load, with the game running and the aircraft still standing on the
  // runway. A flight that took this for a failure would raise the count checked below.
  t.runFor(2);
  EXPECT_EQ(t.engine.scene().name(), "Menu");
  EXPECT_EQ(game::GameData::GetLevelFailedCount(0), 0);
  EXPECT_TRUE(errors().empty()) << errors().front();
}

}  // namespace
