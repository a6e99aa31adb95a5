#include "content/game/GameScene.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "content/AircraftModel.h"
#include "content/SceneServices.h"
#include "content/game/BreakApart.h"
#include "content/game/FollowCamera.h"
#include "content/game/GameAircraft.h"
#include "content/game/GameWorld.h"
#include "content/game/GatePreviews.h"
#include "content/game/MissionPilot.h"
#include "content/game/TutorialConsole.h"
#include "content/game/TutorialPupil.h"
#include "content/game/Wildfire.h"
#include "engine/animation/LegacyAnimation.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/input/OnScreenJoystick.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderShape.h"
#include "engine/ui/Button.h"
#include "engine/ui/HoldButton.h"
#include "engine/ui/Image.h"
#include "engine/ui/JoystickPad.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/TouchArea.h"
#include "game/flight/AeroplaneController.h"
#include "game/flight/ArrowStick.h"
#include "game/flight/GUIManager.h"
#include "game/flight/MouseLookCamera.h"
#include "game/flight/TiltStick.h"
#include "game/flight/TutorialBackupCode.h"
#include "game/flight/TutorialHandler2.h"
#include "game/missions/AircraftManager.h"
#include "game/missions/AnimatedTarget.h"
#include "game/missions/AnimationSpeed.h"
#include "game/missions/AudioManager_Game.h"
#include "game/missions/GameManager.h"
#include "game/missions/LevelManager.h"
#include "game/missions/MissionData.h"
#include "game/missions/MissionPath.h"
#include "game/missions/Rotate.h"
#include "game/missions/RunwayNames.h"
#include "game/missions/SelfRotation.h"
#include "game/missions/TriggerRule.h"
#include "game/progress/GameData.h"
#include "game/services/NativeTextShare.h"
#include "platform/Minimap.h"
#include "platform/MinimapItem.h"

namespace content {
namespace {

using engine::RenderShape;
using engine::SceneObject;
using engine::Vector3;

RenderShape& paint(SceneObject& object, RenderShape::Kind kind, Vector3 size,
                   engine::Color colour) {
  auto& shape = object.addComponent<RenderShape>();
  shape.kind = kind;
  shape.size = size;
  shape.color = colour;
  return shape;
}

using Rule = game::TriggerRule::Rule;

bool hasRule(const std::string& tag, Rule kind) {
  const game::TriggerRule* rule = game::TriggerRule::Find(tag);
  return rule && rule->rule == kind;
}

engine::Color colourOf(const std::string& tag) {
  const game::TriggerRule* rule = game::TriggerRule::Find(tag);
  if (hasRule(tag, Rule::Target)) return {1, 0.45f, 0.1f, 1};
  if (rule && rule->completes) return {0.2f, 0.9f, 0.3f, 1};
  if (hasRule(tag, Rule::Checkpoint)) return {1, 0.85f, 0.1f, 1};
  return {0.3f, 0.6f, 1, 1};
}

// The runway a level's flight takes off from, as the pilot sees it: from the end it starts at
// towards the other.
game::Runway startRunway(const LevelData* data) {
  return data ? GameWorld::takeOffRunway(data->runway, data->reverse)
              : GameWorld::runway(game::RunwayNames::kMain);
}

constexpr float kHoopTube = 3.5f;
constexpr float kPoleHeight = 14;

// A dim hoop where a later checkpoint waits, shown while it is ahead (see `GatePreviews`).
SceneObject* buildPreview(SceneObject& level, const CheckpointData& data, size_t index) {
  bool hoop = hasRule(data.tag, Rule::Checkpoint) || hasRule(data.tag, Rule::Target) ||
              hasRule(data.tag, Rule::Destination);
  if (!hoop) return nullptr;
  SceneObject& preview = level.createChild(fmt::format("Preview{}", index));
  preview.transform().setLocalPosition(data.position);
  preview.transform().setLocalEulerAngles({0, data.heading, 0});
  SceneObject& ring = preview.createChild("Hoop");
  ring.transform().setLocalEulerAngles({90, 0, 0});
  engine::Color bright = colourOf(data.tag);
  paint(ring, RenderShape::Kind::Ring, {std::min(data.size.x, data.size.y) * 0.9f, 1.5f, 0},
        {bright.r * 0.55f, bright.g * 0.55f, bright.b * 0.55f, 1});
  preview.setActive(false);
  return &preview;
}

constexpr float kBreakSpeed = 1.6f;  // the break animation plays out in well under a second

// A target's break animation, beside the target rather than under it: the hit switches the
// target off, and the burst must still show. Sparks burst, and the hoop's shards tumble out and
// shrink away.
SceneObject& buildBreak(SceneObject& level, const CheckpointData& data, size_t index,
                        engine::Color colour) {
  SceneObject& burst = level.createChild(fmt::format("AnimTarget{}", index));
  burst.transform().setLocalPosition(data.position);
  burst.transform().setLocalEulerAngles({0, data.heading, 0});
  auto& sparks = burst.addComponent<engine::ParticleSystem>();
  sparks.setEmissionRate(200);
  sparks.look = {
      .color = {1, 0.8f, 0.3f, 1}, .size = 0.7f, .speed = 12, .spread = 1, .lifetime = 0.8f};
  auto& animation = burst.addComponent<engine::LegacyAnimation>();
  animation.addClip("Break", 1, false);
  auto& speed = burst.addComponent<game::AnimationSpeed>();
  speed.AnimationClipName = "Break";
  speed.speed = kBreakSpeed;
  auto& apart = burst.addComponent<BreakApart>();
  apart.animation = animation;
  float radius = std::min(data.size.x, data.size.y) / 2;
  constexpr int kShards = 8;
  for (int i = 0; i < kShards; ++i) {
    float a = static_cast<float>(i) * 2 * engine::kPi / kShards;
    Vector3 way{std::cos(a), std::sin(a), 0.3f * (i % 2 == 0 ? 1.f : -1.f)};
    SceneObject& shard = burst.createChild("Shard");
    auto& tumble = shard.addComponent<game::SelfRotation>();
    tumble.RotationSpeedX = 7.f + static_cast<float>(i);
    tumble.RotationSpeedY = 5.f - static_cast<float>(i);
    tumble.RotationSpeedZ = 9;
    paint(shard, RenderShape::Kind::Box, {radius * 0.5f, kHoopTube, kHoopTube}, colour);
    apart.shards.push_back({});
    apart.shards.back().object = shard;
    apart.shards.back().way = way;
  }
  apart.reach = radius * 1.4f;
  burst.setActive(false);
  return burst;
}

// What a checkpoint's look adds to its zone, in the zone's frame (x across the way, the zone's
// centre at the origin, the ground `data.position.y` below it). Parts of the zone, they go when
// it is passed.
void buildLook(SceneObject& zone, const CheckpointData& data) {
  const float ground = -data.position.y;
  switch (data.look) {
    case CheckpointLook::Standard:
      return;
    case CheckpointLook::Gate: {
      // Race pylons stand on the ground either side of the hoop, chequered at the top.
      float top = data.size.y / 2 + 4;
      float height = top - ground;
      for (float side : {-1.f, 1.f}) {
        SceneObject& pylon = zone.createChild("Pylon");
        pylon.transform().setLocalPosition({side * (data.size.x / 2 + 3), ground + height / 2, 0});
        paint(pylon, RenderShape::Kind::Cylinder, {2.5f, height, 0}, {0.92f, 0.15f, 0.12f, 1});
        SceneObject& cap = pylon.createChild("Cap");
        cap.transform().setLocalPosition({0, height / 2 - 2, 0});
        paint(cap, RenderShape::Kind::Cylinder, {2.8f, 4, 0}, {0.95f, 0.95f, 0.95f, 1});
      }
      return;
    }
    case CheckpointLook::Iceberg: {
      // A floe standing out of the sea, its peak a little below the hoop's centre where the
      // aircraft passes: broad at the water line, a peak and a shoulder above, pale
      // blue-white. Not solid: flying through the hoop breaks it.
      const engine::Color kIce{0.86f, 0.93f, 0.98f, 1};
      const engine::Color kShade{0.7f, 0.84f, 0.93f, 1};
      float peak = std::max(6.f, data.position.y - 12);
      struct Block {
        Vector3 at, size;
        engine::Color colour;
      };
      const Block kBlocks[] = {
          {{0, peak * 0.2f, 0}, {data.size.x * 0.8f, peak * 0.4f, data.size.x * 0.6f}, kShade},
          {{-4, peak * 0.5f, 2}, {data.size.x * 0.5f, peak * 0.6f, data.size.x * 0.4f}, kIce},
          {{6, peak * 0.75f, -3}, {data.size.x * 0.25f, peak * 0.5f, data.size.x * 0.25f}, kIce},
      };
      for (const Block& b : kBlocks) {
        SceneObject& ice = zone.createChild("Iceberg");
        ice.transform().setLocalPosition({b.at.x, ground + b.at.y, b.at.z});
        paint(ice, RenderShape::Kind::Box, b.size, b.colour);
      }
      return;
    }
  }
}

// A target spins while it waits to be broken, its hoop still square across the way so that
// the player sees how to fly through: studs run round the hoop, and a target in the open holds
// a badge that turns about the vertical at its centre.
void buildSpin(SceneObject& zone, const CheckpointData& data) {
  float radius = std::min(data.size.x, data.size.y) / 2;
  SceneObject& spinner = zone.createChild("Spinner");
  spinner.addComponent<game::SelfRotation>().RotationSpeedZ = 1.5f;  // a quarter turn a second
  for (int i = 0; i < 4; ++i) {
    float a = static_cast<float>(i) * engine::kPi / 2;
    SceneObject& stud = spinner.createChild("Stud");
    stud.transform().setLocalPosition({std::cos(a) * radius, std::sin(a) * radius, 0});
    paint(stud, RenderShape::Kind::Box, {kHoopTube * 1.6f, kHoopTube * 1.6f, kHoopTube * 1.6f},
          {1, 1, 1, 1});
  }
  if (data.look != CheckpointLook::Standard) return;
  SceneObject& badge = zone.createChild("Badge");
  badge.transform().setLocalEulerAngles({0, 0, 45});
  badge.addComponent<game::Rotate>();
  paint(badge, RenderShape::Kind::Box, {radius * 0.3f, radius * 0.3f, 0.8f}, {1, 0.85f, 0.2f, 1});
}

// The trigger zone of one checkpoint; hoops for the zones flown through, boxes for the rest.
SceneObject& buildCheckpoint(SceneObject& level, const CheckpointData& data, size_t index) {
  SceneObject& zone = level.createChild(fmt::format("{}{}", data.tag, index));
  zone.setTag(data.tag);
  zone.transform().setLocalPosition(data.position);
  zone.transform().setLocalEulerAngles({0, data.heading, 0});
  auto& box = zone.addComponent<engine::BoxCollider>();
  box.setSize(data.size);
  box.setTrigger(true);
  bool hoop = hasRule(data.tag, Rule::Checkpoint) || hasRule(data.tag, Rule::Target) ||
              hasRule(data.tag, Rule::Destination);
  if (hoop) {
    // A ring lies flat; the hoop stands it up across the way. Thick enough to read from afar.
    SceneObject& ring = zone.createChild("Hoop");
    ring.transform().setLocalEulerAngles({90, 0, 0});
    paint(ring, RenderShape::Kind::Ring, {std::min(data.size.x, data.size.y), kHoopTube, 0},
          colourOf(data.tag));
  } else {
    paint(zone, RenderShape::Kind::Box, data.size, colourOf(data.tag)).wireframe = true;
    // A zone on the ground is marked by a pole at each corner.
    for (float x : {-0.5f, 0.5f}) {
      for (float z : {-0.5f, 0.5f}) {
        SceneObject& pole = zone.createChild("Pole");
        pole.transform().setLocalPosition(
            {x * data.size.x, kPoleHeight / 2 - data.size.y / 2, z * data.size.z});
        paint(pole, RenderShape::Kind::Cylinder, {0.8f, kPoleHeight, 0}, colourOf(data.tag));
      }
    }
  }
  buildLook(zone, data);
  zone.createChild("Minimap").addComponent<platform::MinimapItem>();
  if (hasRule(data.tag, Rule::Target)) {
    buildSpin(zone, data);
    zone.addComponent<game::AnimatedTarget>().AnimTarget =
        buildBreak(level, data, index, colourOf(data.tag));
  }
  zone.setActive(false);
  return zone;
}

SceneObject& buildLevel(SceneObject& levels, int mission, const LevelData* data) {
  SceneObject& level = levels.createChild(fmt::format("Level{:02}", mission + 1));
  level.addComponent<engine::AudioSource>().setClip({"Checkpoint", 1});
  auto& path = level.addComponent<game::MissionPath>();

  SceneObject& start = level.createChild("StartPosition");
  game::Runway runway = startRunway(data);
  Vector3 way = (runway.end - runway.threshold).normalized();
  start.transform().setLocalPosition(runway.threshold + way * (data ? data->startDistance : 30));
  start.transform().setLocalEulerAngles({0, std::atan2(way.x, way.z) * engine::kRadToDeg, 0});
  path.InstantiatePosition = start;

  SceneObject& addon = level.createChild("Addon");
  if (data && data->addon) {
    addon.transform().setLocalPosition(data->addon->position +
                                       Vector3{0, data->addon->size.y / 2, 0});
    paint(addon, RenderShape::Kind::Box, data->addon->size, {0.6f, 0.5f, 0.3f, 1});
  }
  addon.setActive(false);
  path.mAddon = addon;

  if (data) {
    for (size_t i = 0; i < data->zones.size(); ++i) {
      const ZoneData& z = data->zones[i];
      SceneObject& zone = level.createChild(fmt::format("{}{}", z.tag, i));
      zone.setTag(z.tag);
      zone.transform().setLocalPosition(z.position);
      auto& box = zone.addComponent<engine::BoxCollider>();
      box.setSize(z.size);
      box.setTrigger(true);
      paint(zone, RenderShape::Kind::Box, z.size, colourOf(z.tag)).wireframe = true;
    }
    auto& previews = level.addComponent<GatePreviews>();
    previews.path = path;
    for (size_t i = 0; i < data->checkpoints.size(); ++i) {
      const CheckpointData& checkpoint = data->checkpoints[i];
      SceneObject& zone = buildCheckpoint(level, checkpoint, i);
      path.Checkpoints.add(zone);
      path.mInstructions.push_back(checkpoint.instruction);
      previews.add(buildPreview(level, checkpoint, i));
      // A water drop puts out a fire on the ground beneath it, which lights when the drop
      // zone opens.
      if (checkpoint.tag == game::TriggerRule::kWaterDrop) {
        Vector3 from =
            i > 0 ? data->checkpoints[i - 1].position : start.transform().localPosition();
        Vector3 leg = checkpoint.position - from;
        Wildfire::build(level, {checkpoint.position.x, 0, checkpoint.position.z}, zone,
                        std::hypot(leg.x, leg.z));
      }
    }
  }
  level.setActive(false);
  return level;
}

game::TutorialHandler2& buildServices(engine::Engine& e) {
  buildSceneServices(e);

  // The tutorial controller the mission path and the flow address; in this game its operations
  // change nothing, so only the instruction header it switches is set.
  SceneObject& tutorial = e.createObject("TutorialHandler2");
  auto& handler = tutorial.addComponent<game::TutorialHandler2>();
  handler.InstructionHeader = tutorial.createChild("InstructionHeader");

  SceneObject& audio = e.createObject("AudioManager_Game");
  auto& hit = audio.addComponent<engine::AudioSource>();
  hit.setClip({"TargetHit", 1});
  audio.addComponent<game::AudioManager_Game>().mTargetHit = hit;
  return handler;
}

game::NativeTextShare& buildShare(engine::Engine& e, const GameLinks& links) {
  auto& share = e.createObject("NativeTextShare").addComponent<game::NativeTextShare>();
  if (!links.storeAndroid.empty()) share.StoreLinkANDROID = links.storeAndroid;
  if (!links.storeIos.empty()) share.StoreLinkIOS = links.storeIos;
  return share;
}

// One aircraft of the file, switched off. Its slot lifts it by its gear height, so that every
// start marker (on a runway's surface) puts it on its wheels.
SceneObject& buildAircraft(SceneObject& fleet, const AircraftData& data, size_t index) {
  SceneObject& slot = fleet.createChild(fmt::format("Slot{:02}", index));
  slot.transform().setLocalPosition({0, AircraftModel::gearHeight(data), 0});
  SceneObject& plane = GameAircraft::build(data, slot);
  plane.setActive(false);
  return plane;
}

}  // namespace

std::shared_ptr<GameScene> GameScene::registerWith(engine::Engine& engine,
                                                   std::vector<LevelData> levels,
                                                   std::vector<AircraftData> aircraft,
                                                   GameSceneOptions options) {
  auto state = std::make_shared<GameScene>();
  engine.registerScene(kSceneName, [state, levels = std::move(levels),
                                    aircraft = std::move(aircraft), options](engine::Engine& e) {
    GameScene& s = *state;
    ++s.builds;
    game::TutorialHandler2& tutorial = buildServices(e);
    s.share = buildShare(e, options.links);
    GameWorld::build(e);
    s.hud = GameHud::build(e, options.links);

    int mission = game::GameData::CurrentMission;
    int chosen = game::GameData::CurrentAircraft;
    auto& managers = e.createObject("Managers");
    auto& levelManager = managers.addComponent<game::LevelManager>();
    SceneObject& levelRoot = e.createObject("Levels");
    // Only the chosen mission's level is built: the others would stay switched off all
    // flight, and a new mission loads the scene afresh.
    s.level = nullptr;
    s.path = nullptr;
    for (int m = 0; m < game::MissionData::kLevelCount; ++m) {
      if (m != mission) {
        levelManager.mLevels.add(nullptr);
        continue;
      }
      const LevelData* data = nullptr;
      for (const LevelData& l : levels) {
        if (l.mission == m) data = &l;
      }
      SceneObject& level = buildLevel(levelRoot, m, data);
      levelManager.mLevels.add(level);
      s.level = level;
      s.path = level.getComponent<game::MissionPath>();
      s.runway = startRunway(data);
    }

    auto& aircraftManager = managers.addComponent<game::AircraftManager>();
    SceneObject& fleet = e.createObject("Aircraft");
    s.aircraft = nullptr;
    s.plane = nullptr;
    // Likewise only the chosen aircraft: the garage in the menu is where the others are seen.
    for (size_t i = 0; i < aircraft.size(); ++i) {
      aircraftManager.Pivotvalues.push_back(AircraftModel::cameraPivot(aircraft[i]));
      if (static_cast<int>(i) != chosen) {
        aircraftManager.mAircrafts.add(nullptr);
        continue;
      }
      SceneObject& plane = buildAircraft(fleet, aircraft[i], i);
      aircraftManager.mAircrafts.add(plane);
      s.aircraft = plane;
      s.plane = plane.getComponent<game::AeroplaneController>();
    }
    aircraftManager.mMap = s.hud.minimap.get();
    aircraftManager.Pivot = e.createObject("Pivot");

    // The flight camera orbits the chosen aircraft while a finger drags over the HUD, at the
    // distance the rig follows it from; otherwise the rig keeps it behind the aircraft.
    SceneObject& camera = e.createObject("FlightCamera");
    camera.transform().setPosition({0, 10, -530});
    auto& eye = camera.addComponent<engine::Camera>();
    eye.fieldOfView = 60;
    eye.nearClip = 1;
    eye.farClip = 20000;
    auto& look = camera.addComponent<game::MouseLookCamera>();
    look.TouchUI = s.hud.touchArea.get();
    s.hud.touch->onTouch.addListener(look, &game::MouseLookCamera::RotateTrue);
    if (s.aircraft.get()) {
      look._distanceFromTarget =
          AircraftModel::cameraPivot(aircraft[static_cast<size_t>(chosen)]).magnitude();
      auto& rig = camera.addComponent<FollowCamera>();
      rig.target = s.aircraft.get();
      rig.pivot = aircraftManager.Pivot.get();
      rig.look = look;
    }
    camera.addComponent<engine::AudioListener>();  // the player hears what the camera sees

    // The tutorial flight's lesson, over the HUD and raised by its own zones.
    s.lessons = nullptr;
    if (mission == game::MissionData::kTutorialMission && s.aircraft.get() && s.path.get())
      s.lessons = TutorialConsole::build(s.hud, *s.level, *s.path, *s.aircraft, tutorial);

    s.autopilot = nullptr;
    s.pilot = nullptr;
    if (options.pilot && s.plane.get() && s.path.get()) {
      SceneObject& pilotObject = e.createObject("Pilot");
      auto& autopilot = pilotObject.addComponent<game::Autopilot>();
      autopilot.aircraft = s.plane.get();
      autopilot.throttleSlider = s.hud.throttle.get();
      autopilot.gearButton = s.hud.gearButton.get();
      autopilot.gearIndicator = s.hud.gearLight.get();
      autopilot.brakeButton = s.hud.brakeButton.get();
      autopilot.joystick = s.hud.joystick.get();
      for (const auto& pad : s.hud.joystickPads)
        autopilot.joystickPads.add(pad.get());
      for (const auto& arrows : s.hud.arrows)
        autopilot.arrowSticks.add(arrows.get());
      autopilot.tiltStick = s.hud.tilt.get();
      auto& pilot = pilotObject.addComponent<MissionPilot>();
      pilot.autopilot = autopilot;
      pilot.path = s.path.get();
      pilot.runway = s.runway;
      pilot.runways = GameWorld::runways();
      s.autopilot = autopilot;
      s.pilot = pilot;
      // In the tutorial flight the pilot presses what each lesson teaches.
      if (s.lessons.get()) pilotObject.addComponent<TutorialPupil>().lessons = s.lessons.get();
    }
  });
  return state;
}

}  // namespace content
