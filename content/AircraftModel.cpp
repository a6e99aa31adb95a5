/*
 * Builds the scene objects of an aircraft from its AircraftData, or just its drawn shape for
 * display. A look is first turned into an Airframe, a plain list of pieces and positions, which
 * draw then puts on an object; build reuses that list for the broken model and for the top of the
 * gear legs. The box colliders come from a fixed table and the wheels from the data, so changing a
 * look leaves the physics alone. The flight controller is added early, and its references to
 * models, effects and cargo are filled in at the end, once those children exist.
 */
#include "content/AircraftModel.h"

#include <algorithm>
#include <vector>

#include "content/AircraftData.h"
#include "content/GearModel.h"
#include "content/PropellerSpin.h"
#include "engine/animation/AnimationController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/RenderShape.h"
#include "game/flight/AeroplaneAudio.h"
#include "game/flight/AeroplaneController.h"
#include "game/flight/AeroplaneUserControl4Axis.h"
#include "game/flight/LandingGear.h"

namespace content {
namespace {

using engine::SceneObject;
using engine::Vector3;

// A box of the collision airframe, with its centre in the aircraft's frame and its full extents,
// not half extents.
struct Part {
  const char* name;
  Vector3 centre;
  Vector3 size;
};

// The airframe: fuselage, wing, tailplane and fin. Their bounds give the body its inertia.
constexpr Part kAirframe[] = {
    {"Fuselage", {0, 0, 0}, {1.2f, 1.2f, 7}},
    {"Wing", {0, 0.5f, 0.6f}, {9, 0.2f, 1.6f}},
    {"Tailplane", {0, 0.3f, -3.1f}, {3, 0.15f, 0.9f}},
    {"Fin", {0, 1, -3.1f}, {0.15f, 1.2f, 0.9f}},
};

const engine::Color kGlass{0.16f, 0.24f, 0.34f, 1};
const engine::Color kTyre{0.09f, 0.09f, 0.1f, 1};
const engine::Color kMetal{0.35f, 0.36f, 0.38f, 1};
const engine::Color kCharred{0.25f, 0.22f, 0.2f, 1};

// Adds a new RenderShape on each call, so one object can carry many shapes. The offset sets them
// apart without a child object for each.
engine::RenderShape& shape(SceneObject& object, engine::RenderShape::Kind kind, Vector3 size,
                           engine::Color colour, Vector3 offset = {}) {
  auto& s = object.addComponent<engine::RenderShape>();
  s.kind = kind;
  s.size = size;
  s.color = colour;
  s.offset = offset;
  return s;
}

// The drawn airframe of a look: boxes and spheres in the aircraft's frame (x right, y up,
// z forward), the canopy, where the propellers turn and how long their blades are.
struct Piece {
  engine::RenderShape::Kind kind;
  Vector3 centre;
  Vector3 size;
  engine::Color colour;
};
// Plain data worked out before any object is created, so the same result can be drawn intact,
// drawn again as wreckage, and measured for the gear.
struct Airframe {
  std::vector<Piece> pieces;
  Vector3 canopy, canopyScale;
  std::vector<Vector3> propellers;
  float blade = 0;
  float gearTop = 0;  // where the gear legs meet the airframe
};

// Derives the proportions from length, span and fin height. The worked numbers below use the
// default look: length 7, span 9, girth 1.12 and chord 1.44.
Airframe airframe(const AircraftLook& look) {
  using Kind = engine::RenderShape::Kind;
  using Wings = AircraftLook::Wings;
  using Engine = AircraftLook::Engine;
  Airframe f;
  float length = look.length;
  float span = look.span;
  // The clamps keep extreme looks in proportion: a length of 4 would give a girth of 0.64 and is
  // held at 0.9, and a length of 14 would give 2.24 and is held at 1.9.
  float girth = std::clamp(0.16f * length, 0.9f, 1.9f);
  float chord = std::clamp(0.16f * span, 1.f, 2.4f);
  float thickness = 0.16f;
  auto add = [&f](Kind kind, Vector3 centre, Vector3 size, engine::Color colour) {
    f.pieces.push_back({kind, centre, size, colour});
  };

  // Fuselage: a cabin at the front, a slimmer boom to the tail, a stripe down each side.
  float cabin = 0.6f * length;
  // Cabin and boom share the length without gap or overlap. At length 7 the cabin is 4.2 long
  // around z = 1.4, from -0.7 to 3.5, and the boom fills -3.5 to -0.7.
  float cabinZ = 0.5f * length - cabin / 2;
  float boom = length - cabin;
  float boomZ = -0.5f * length + boom / 2;
  add(Kind::Box, {0, 0, cabinZ}, {girth, girth, cabin}, look.body);
  add(Kind::Box, {0, 0.1f * girth, boomZ}, {0.55f * girth, 0.6f * girth, boom}, look.body);
  // The stripe is 0.04 wider than the cabin, so it shows 0.02 on either side instead of lying in
  // the same plane.
  add(Kind::Box, {0, -0.05f * girth, cabinZ}, {girth + 0.04f, 0.2f * girth, cabin * 0.9f},
      look.trim);
  f.canopy = {0, 0.42f * girth, cabinZ + 0.12f * cabin};
  f.canopyScale = {0.78f * girth, 0.55f * girth, 0.45f * cabin};

  // The offset of 0.35 chord exceeds half the depth of both the tailplane (0.275) and the fin
  // (0.325), so neither sticks out behind the fuselage.
  float tailZ = -0.5f * length + 0.35f * chord;
  // This is the top of the boom: its centre at 0.1 girth plus half of its 0.6 girth height. The
  // fin stands on it.
  float tailY = 0.1f * girth + 0.3f * girth;
  add(Kind::Box, {0, tailY - 0.05f, tailZ}, {0.36f * span, 0.1f, 0.55f * chord}, look.wing);
  add(Kind::Box, {0, tailY + look.fin / 2, tailZ}, {0.12f, look.fin, 0.65f * chord}, look.trim);

  // Wings, with coloured tips; a biplane has two joined by struts.
  std::vector<float> wingHeights;
  // The upper wing must be pushed before the lower one: the biplane code takes index 0 as the
  // upper and index 1 as the lower. Each layout passes at least one test, so the list is never
  // empty.
  if (look.wings != Wings::Low) wingHeights.push_back(0.5f * girth + thickness / 2);
  if (look.wings != Wings::High) wingHeights.push_back(-0.3f * girth);
  // Lifts the biplane's upper wing clear of the cabin. With girth 1.12 it goes from 0.64 to 0.92,
  // above a lower wing at -0.336.
  if (look.wings == Wings::Double) wingHeights[0] += 0.25f * girth;
  float wingZ = cabinZ + 0.1f * cabin;
  for (float y : wingHeights) {
    add(Kind::Box, {0, y, wingZ}, {span, thickness, chord}, look.wing);
    for (float side : {-1.f, 1.f})
      // A little past the wing's end too, so that no face of the two shares a plane.
      add(Kind::Box, {side * (span / 2 - 0.33f), y, wingZ},
          {0.72f, thickness + 0.06f, chord + 0.06f}, look.trim);
  }
  if (look.wings == Wings::Double) {
    // The struts run from the middle of one wing to the middle of the other, so their ends are
    // buried in the wings.
    float gap = wingHeights[0] - wingHeights[1];
    for (float side : {-1.f, 1.f})
      add(Kind::Box, {side * 0.35f * span, (wingHeights[0] + wingHeights[1]) / 2, wingZ},
          {0.08f, gap, 0.08f}, kMetal);
  }
  float lowestWing = *std::min_element(wingHeights.begin(), wingHeights.end());
  // A high wing lies above the origin, and legs starting there would run down through the fuselage
  // height. The minimum brings the top down to -0.3 girth, the height at which a low wing sits.
  f.gearTop = std::min(lowestWing, -0.3f * girth);

  float nose = 0.5f * length;
  switch (look.engine) {
    case Engine::Propeller:
      add(Kind::Sphere, {0, 0, nose}, Vector3::one() * (0.45f * girth), look.trim);
      f.propellers.push_back({0, 0, nose + 0.2f * girth});
      // A span of 9 gives a blade of 1.98; the upper limit of 2.1 takes over at a span of about
      // 9.5.
      f.blade = std::clamp(0.22f * span, 1.4f, 2.1f);
      break;
    case Engine::Twin:
      add(Kind::Sphere, {0, 0, nose}, Vector3::one() * (0.7f * girth), look.body);
      for (float side : {-1.f, 1.f}) {
        Vector3 at{side * 0.27f * span, lowestWing, wingZ + 0.2f * chord};
        // At 1.2 chords or more, with its centre 0.2 chord ahead of the wing's, the pod reaches
        // past the wing's front edge, and the propeller turns 0.1 in front of the pod.
        float pod = std::max(0.3f * cabin, chord * 1.2f);
        add(Kind::Box, at, {0.45f * girth, 0.45f * girth, pod}, look.body);
        add(Kind::Sphere, at + Vector3{0, 0, pod / 2}, Vector3::one() * (0.3f * girth), look.trim);
        f.propellers.push_back(at + Vector3{0, 0, pod / 2 + 0.1f});
      }
      f.blade = std::clamp(0.16f * span, 1.2f, 2.f);
      break;
    // Leaves the propeller list empty and the blade at 0, so draw creates no propeller for a jet.
    case Engine::Jet:
      add(Kind::Sphere, {0, 0, nose}, Vector3::one() * (0.8f * girth), look.body);
      // The box is 0.3 deep and centred 0.1 inside the tail end, so it shows 0.05 behind the
      // fuselage.
      add(Kind::Box, {0, 0.1f * girth, -0.5f * length + 0.1f}, {0.5f * girth, 0.5f * girth, 0.3f},
          kTyre);
      for (float side : {-1.f, 1.f})
        add(Kind::Box, {side * 0.55f * girth, 0, cabinZ - 0.1f * cabin},
            {0.25f * girth, 0.45f * girth, 0.4f * cabin}, kMetal);
      break;
  }
  return f;
}

// The airframe's shapes on `model`; its propellers turn with `plane`, or at idle without one.
void draw(SceneObject& model, const Airframe& frame, game::AeroplaneController* plane) {
  for (const Piece& piece : frame.pieces)
    shape(model, piece.kind, piece.size, piece.colour, piece.centre);
  // The canopy is a child of its own because a unit sphere is stretched by the transform's scale,
  // which would distort the other pieces if it were set on `model`.
  SceneObject& canopy = model.createChild("Canopy");
  canopy.transform().setLocalPosition(frame.canopy);
  canopy.transform().setLocalScale(frame.canopyScale);
  shape(canopy, engine::RenderShape::Kind::Sphere, Vector3::one(), kGlass);
  for (const Vector3& hub : frame.propellers) {
    SceneObject& propeller = model.createChild("Propeller");
    propeller.transform().setLocalPosition(hub);
    shape(propeller, engine::RenderShape::Kind::Box, {0.16f, frame.blade, 0.05f}, kMetal);
    auto& spin = propeller.addComponent<PropellerSpin>();
    // Without a plane the reference keeps its default, which is the display case that buildDisplay
    // asks for.
    if (plane) spin.plane = *plane;
  }
}

// Creates a child that starts inactive. Components can still be added to it through the returned
// reference.
SceneObject& hidden(SceneObject& parent, const char* name) {
  SceneObject& child = parent.createChild(name);
  child.setActive(false);
  return child;
}

}  // namespace

// Takes the lowest tyre bottom at full suspension travel. A wheel mounted at y = -0.9 with 0.3 of
// travel and a radius of 0.5 reaches -1.7, giving a height of 1.7. Starting from 0 means the
// result is not negative, even with no wheels or with wheels entirely above the origin.
float AircraftModel::gearHeight(const AircraftData& data) {
  float lowest = 0;
  for (const WheelData& wheel : data.wheels)
    lowest = std::min(lowest, wheel.position.y - wheel.suspensionDistance - wheel.radius);
  return -lowest;
}

void AircraftModel::buildDisplay(SceneObject& parent, const AircraftLook& look) {
  draw(parent, airframe(look), nullptr);
}

Vector3 AircraftModel::cameraPivot(const AircraftData& data) {
  // Length 7 and span 9 are the reference size. The larger ratio wins and anything smaller counts
  // as 1, so a length of 14 with a span of 9 doubles the pivot to (0, 8, -32).
  float size = std::max({1.f, data.look.length / 7, data.look.span / 9});
  return Vector3{0, 4, -16} * size;
}

// The order of the steps matters: the rules are added after the sounds, and the references at the
// end need the children made before them. `addRules` is called unconditionally, so it must hold a
// callable.
SceneObject& AircraftModel::build(SceneObject& root, const AircraftData& data,
                                  const AddRules& addRules) {
  root.setTag("Player");
  auto& body = root.addComponent<engine::RigidBody>();
  data.applyTo(body);
  auto& plane = root.addComponent<game::AeroplaneController>();
  data.applyTo(plane);
  auto& input = root.addComponent<game::AeroplaneUserControl4Axis>();
  data.applyTo(input);
  // The blast sound must be the object's first audio source; the engine sounds add theirs later.
  root.addComponent<engine::AudioSource>().setClip({"Blast", 2.5f});
  auto& audio = root.addComponent<game::AeroplaneAudio>();
  audio.m_EngineSound = engine::AudioClip{"Engine", 4};
  audio.m_WindSound = engine::AudioClip{"Wind", 6};
  addRules(root, plane);

  SceneObject& colliders = root.createChild("ColliderObject");
  for (const Part& part : kAirframe) {
    SceneObject& piece = colliders.createChild(part.name);
    piece.transform().setLocalPosition(part.centre);
    piece.addComponent<engine::BoxCollider>().setSize(part.size);
  }

  SceneObject& model = root.createChild("AircraftBody");
  // Computed once and used three times below: for the intact model, the broken one and the gear
  // legs.
  Airframe frame = airframe(data.look);
  draw(model, frame, &plane);
  model.addComponent<engine::AnimationController>().setEnabled(false);

  SceneObject& broken = hidden(root, "FracturedBody");
  // The pieces keep their centres but shrink to 0.9 of their size, which opens gaps between parts
  // that used to touch. The canopy and propellers are not in `pieces`, so the wreck has neither.
  for (const Piece& piece : frame.pieces)
    shape(broken, piece.kind, piece.size * 0.9f, kCharred, piece.centre);
  hidden(root, "BlastEffect").addComponent<engine::ParticleSystem>().setEmissionRate(400);
  SceneObject& splash = hidden(root, "WaterSplash");
  splash.addComponent<engine::ParticleSystem>().setEmissionRate(300);
  splash.addComponent<engine::AudioSource>().setClip({"Splash", 1.5f});
  hidden(root, "HiSpeedEffect").addComponent<engine::ParticleSystem>().setEmissionRate(60);

  SceneObject& gearModel = root.createChild("LandingGear");
  auto& gearAnimation = gearModel.addComponent<engine::AnimationController>();
  gearAnimation.setState("Extended");
  // The trigger names have opposite effects in the two gear controllers: "Open" leads to Extended
  // here but to Raised on the bay below. Check which controller is meant before setting one.
  gearAnimation.addTransition("", "Open", "Extended");
  gearAnimation.addTransition("", "Close", "Retracted");
  // The drawn legs and tyres, apart from the wheels' colliders, so that folding them away
  // changes nothing the physics sees.
  SceneObject& legs = gearModel.createChild("Legs");
  auto& gearModelEffect = gearModel.addComponent<GearModel>();
  // GearModel is given both controllers, this one as `animator` and the bay's as `altitude`, along
  // with the legs object and the tyres added in the wheel loop.
  gearModelEffect.animator = gearAnimation;
  gearModelEffect.legs = legs;
  // The aircraft's own gear, raised as it climbs away and lowered as it comes down through its
  // altitude; its controller's "Open" is set on raising, "Close" on lowering.
  SceneObject& bay = gearModel.createChild("GearBay");
  auto& bayAnimation = bay.addComponent<engine::AnimationController>();
  bayAnimation.setState("Lowered");
  bayAnimation.addTransition("", "Open", "Raised");
  bayAnimation.addTransition("", "Close", "Lowered");
  root.addComponent<game::LandingGear>().m_Animator = bayAnimation;
  gearModelEffect.altitude = bayAnimation;
  for (const WheelData& wheel : data.wheels) {
    // The collider's object hangs on the root under the wheel's own name, while its leg and tyre
    // hang under `legs`, outside the collider's transform.
    SceneObject& w = root.createChild(wheel.name);
    w.transform().setLocalPosition(wheel.position);
    auto& collider = w.addComponent<engine::WheelCollider>();
    wheel.applyTo(collider);

    float top = frame.gearTop;
    // The leg ends at the axle with the suspension fully extended. With a top of -0.336, a mount
    // at -0.9 and 0.3 of travel, it is 0.864 long and centred at -0.768.
    float bottom = wheel.position.y - wheel.suspensionDistance;
    shape(legs, engine::RenderShape::Kind::Box, {0.12f, top - bottom, 0.12f}, kMetal,
          {wheel.position.x, (top + bottom) / 2, wheel.position.z});
    SceneObject& tyre = legs.createChild(wheel.name + "Tyre");
    tyre.transform().setLocalPosition(
        {wheel.position.x, wheel.position.y - wheel.suspensionDistance, wheel.position.z});
    // A cylinder stands along y: on its side it rolls along z.
    tyre.transform().setLocalEulerAngles({0, 0, 90});
    shape(tyre, engine::RenderShape::Kind::Cylinder, {wheel.radius * 2, 0.26f, 0}, kTyre);
    // Entries are added in the order of data.wheels, and each pairs a collider with its drawn tyre
    // and the mount height that the tyre's own position no longer shows.
    gearModelEffect.tyres.push_back({});
    gearModelEffect.tyres.back().wheel = collider;
    gearModelEffect.tyres.back().tyre = tyre;
    gearModelEffect.tyres.back().mountY = wheel.position.y;
  }

  plane.LandingGearObj = gearModel;
  // These effects were not kept in variables above, so they are found by name; the strings must
  // match those passed to hidden.
  plane.HiSpeedEffect = root.findChild("HiSpeedEffect");
  plane.AircraftBody = model;
  plane.FracturedBody = broken;
  plane.BlastEffect = root.findChild("BlastEffect");
  plane.ColliderObject = colliders;
  plane.WaterSplash = splash;
  // The two arrays run in parallel: name i labels the object stored in reference i. A new cargo
  // needs an entry at the same place in both, since the loop counts only `cargo`.
  const char* cargoNames[] = {"Plow",      "Magnet",     "Humvee",    "FuelUnit",
                              "Batteries", "Medicalbox", "Pesticides"};
  engine::Ref<SceneObject>* cargo[] = {&plane.mPlow,      &plane.mMagnet,    &plane.mHumvee,
                                       &plane.mFuelUnit,  &plane.mBatteries, &plane.mMedicalbox,
                                       &plane.mPesticides};
  for (size_t i = 0; i < std::size(cargo); ++i) {
    SceneObject& item = hidden(root, cargoNames[i]);
    // The cargo models share one spot below the fuselage centre and start hidden.
    item.transform().setLocalPosition({0, -1.2f, 0.4f});
    shape(item, engine::RenderShape::Kind::Box, {1, 0.6f, 1.4f}, {0.3f, 0.45f, 0.25f, 1});
    *cargo[i] = item;
  }
  return root;
}

}  // namespace content
