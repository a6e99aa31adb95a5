/*
 * Registers the flight range as a scene and loads it at once. The runway is worked out once from
 * the layout; the builder then makes the ground, the aircraft, the HUD and the autopilot in that
 * order, since the later ones are wired to the earlier. Builder and load share one FlightRange,
 * whose handles each build overwrites. The caller receives a copy taken after the first load, so a
 * later reload does not change the handles in that copy.
 */
#include "content/lab/FlightRange.h"

#include <memory>

#include "content/ThrottleLever.h"
#include "content/lab/CircuitFlight.h"
#include "content/lab/LabAircraft.h"
#include "content/lab/RangeHud.h"
#include "content/lab/RangeManager.h"
#include "content/lab/RangeRules.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/OnScreenJoystick.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/render/RenderShape.h"
#include "engine/ui/Button.h"
#include "engine/ui/HoldButton.h"
#include "engine/ui/Image.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiRect.h"
#include "game/flight/AeroplaneController.h"
#include "game/missions/TriggerRule.h"

namespace content {
namespace {

using engine::SceneObject;
using engine::Vector3;

constexpr float kRunwayThickness = 0.2f;  // half of it above the grass
constexpr float kRunwayZoneHeight = 6;
constexpr float kWaterDepth = 2;

void paint(SceneObject& object, engine::RenderShape::Kind kind, Vector3 size, engine::Color colour,
           bool wireframe = false) {
  auto& shape = object.addComponent<engine::RenderShape>();
  shape.kind = kind;
  shape.size = size;
  shape.color = colour;
  shape.wireframe = wireframe;
}

void buildGround(engine::Engine& engine, const FlightRangeLayout& layout) {
  SceneObject& grass = engine.createObject("Ground");
  grass.setTag("Terrain");
  grass.addComponent<engine::PlaneCollider>();
  paint(grass, engine::RenderShape::Kind::Plane, {8000, 0, 8000}, {0.35f, 0.6f, 0.3f, 1});

  SceneObject& runway = engine.createObject("Runway");
  runway.setTag(std::string(game::TriggerRule::kRunway));
  runway.transform().setPosition(layout.runwayCentre);
  Vector3 surface{layout.runwayWidth, kRunwayThickness, layout.runwayLength};
  runway.addComponent<engine::BoxCollider>().setSize(surface);
  paint(runway, engine::RenderShape::Kind::Box, surface, {0.3f, 0.3f, 0.32f, 1});
  // The zone over the runway where only an aircraft with its gear down may be.
  SceneObject& zone = runway.createChild("RunwayZone");
  zone.setTag(std::string(game::TriggerRule::kRunway));
  // Raised by half its height, 3, the zone reaches from the middle of the runway slab to 6 above
  // it, so it overlaps the slab's upper half and leaves no gap over the surface.
  zone.transform().setLocalPosition({0, kRunwayZoneHeight / 2, 0});
  auto& zoneBox = zone.addComponent<engine::BoxCollider>();
  zoneBox.setSize({layout.runwayWidth, kRunwayZoneHeight, layout.runwayLength});
  zoneBox.setTrigger(true);
  paint(zone, engine::RenderShape::Kind::Box, zoneBox.size(), {1, 1, 1, 0.2f}, true);

  SceneObject& water = engine.createObject("Water");
  water.setTag(std::string(game::TriggerRule::kWater));
  // Its surface lies just above the grass, so that the grass never hides it.
  water.transform().setPosition(layout.waterCentre + Vector3{0, 0.05f - kWaterDepth / 2, 0});
  // The box's centre is 0.95 below layout.waterCentre, which puts its top 0.05 above that point.
  // The layout's waterSize.y is not used: the depth is fixed here.
  Vector3 lake{layout.waterSize.x, kWaterDepth, layout.waterSize.z};
  water.addComponent<engine::BoxCollider>().setSize(lake);
  paint(water, engine::RenderShape::Kind::Box, lake, {0.2f, 0.4f, 0.75f, 1});
}

// Plain pointers to components that belong to the scene's objects, meant for wiring within one
// build; they must not be kept across a reload.
struct Hud {
  RangeHud* hud;
  engine::Scrollbar* throttle;
  engine::Button* gear;
  engine::Image* gearLight;
  engine::HoldButton* brake;
  engine::OnScreenJoystick* joystick;
};

// Both anchors are the same point, a fraction of the canvas, so the widget keeps its given size
// instead of stretching with the canvas.
SceneObject& widget(SceneObject& canvas, const char* name, engine::Vector2 anchor,
                    engine::Vector2 size) {
  SceneObject& object = canvas.createChild(name);
  object.addComponent<engine::UiRect>(
      engine::UiRectSettings{.anchorMin = anchor, .anchorMax = anchor, .size = size});
  return object;
}

Hud buildHud(engine::Engine& engine, game::AeroplaneController& plane) {
  SceneObject& canvas = engine.createObject("Canvas");
  canvas.addComponent<engine::UiCanvas>();
  auto& hud = canvas.addComponent<RangeHud>();
  hud.aircraft = plane;

  auto& throttle =
      widget(canvas, "ThrottleSlider", {0.93f, 0.35f}, {80, 400})
          .addComponent<engine::Scrollbar>(engine::ScrollbarSettings{
              .value = 0, .size = 0.15f, .direction = engine::UiDirection::BottomToTop});
  // The HUD, the lever and, through the returned Hud, the autopilot all share this one scrollbar,
  // so they work on a single throttle setting.
  hud.mThrottleSlider = throttle;
  throttle.object().addComponent<ThrottleLever>().slider = throttle;

  SceneObject& gearObject = widget(canvas, "GearButton", {0.85f, 0.1f}, {120, 120});
  auto& gear = gearObject.addComponent<engine::Button>();
  gearObject.addComponent<engine::Image>();
  gear.onClick.addListener(hud, &RangeHud::SwitchLandingGear);
  // The gear starts down: the aircraft stands on its wheels.
  auto& light = widget(canvas, "LandingGearEnabledImage", {0.85f, 0.2f}, {60, 60})
                    .addComponent<engine::Image>();
  light.setColor(engine::Color::green());
  // load hands this same image to the rules and the autopilot as well; replacing it means rewiring
  // all three.
  hud.LandingGearEnabledImage = light;

  SceneObject& brakeObject = widget(canvas, "BrakeButton", {0.75f, 0.1f}, {120, 120});
  auto& brake = brakeObject.addComponent<engine::HoldButton>();
  brake.virtualButton = "Fire1";
  brakeObject.addComponent<engine::Image>();
  brake.onClick.addListener(hud, &RangeHud::BrakesApplied);

  auto& joystick = widget(canvas, "Joystick", {0.12f, 0.2f}, {300, 300})
                       .addComponent<engine::OnScreenJoystick>();
  return {&hud, &throttle, &gear, &light, &brake, &joystick};
}

}  // namespace

// With `circuit` false the autopilot is still built and wired, but no CircuitFlight is added to
// command it and the range's circuit handle is left unset.
FlightRange FlightRange::load(engine::Engine& engine, const AircraftData& aircraft, bool circuit,
                              FlightRangeLayout layout) {
  // The builder outlives this call (a reload builds the range again), so it owns what it needs
  // and fills in the handles anew each time.
  auto range = std::make_shared<FlightRange>();
  range->layout = layout;
  Vector3 along{0, 0, 1};
  // The runway's top, 0.1 above the layout's centre height, because the slab is centred on that
  // point.
  float surface = layout.runwayCentre.y + kRunwayThickness / 2;
  Vector3 threshold =
      layout.runwayCentre - along * (layout.runwayLength / 2) + Vector3{0, kRunwayThickness / 2, 0};
  // For a centre at the origin and a length of 1000, the threshold is (0, 0.1, -500) and the end
  // (0, 0.1, 500), both on the top of the slab.
  range->runway = {.threshold = threshold,
                   .end = threshold + along * layout.runwayLength,
                   .width = layout.runwayWidth};

  // The aircraft data is captured by value because the builder may run again after the caller's
  // reference has gone.
  engine.registerScene(kSceneName, [range, aircraft, circuit, surface](engine::Engine& e) {
    const FlightRangeLayout& l = range->layout;
    buildGround(e, l);
    e.createObject("GameManager").addComponent<RangeManager>();

    Vector3 start = range->runway.threshold + Vector3{0, 0, l.startDistance};
    // Replaces the height rather than adding to it: the aircraft's origin goes one gear height
    // above the runway's top, not onto the surface itself.
    start.y = surface + LabAircraft::gearHeight(aircraft);
    // The identity rotation and the plain z offset of `start` fit only because the runway lies
    // along +z. Changing `along` means changing both, and turning the runway's boxes too.
    SceneObject& plane = LabAircraft::build(e, aircraft, start, engine::Quaternion::identity());
    auto& model = *plane.getComponent<game::AeroplaneController>();
    Hud hud = buildHud(e, model);
    auto& rules = *plane.getComponent<RangeRules>();
    // The rules come with the aircraft, which is built before the HUD, so their light can only be
    // filled in now.
    rules.gearLight = hud.gearLight;

    SceneObject& pilot = e.createObject("Autopilot");
    auto& autopilot = pilot.addComponent<game::Autopilot>();
    // The autopilot is given the same widgets a player uses, so the HUD has to be built before
    // this point.
    autopilot.aircraft = model;
    autopilot.throttleSlider = hud.throttle;
    autopilot.gearButton = hud.gear;
    autopilot.gearIndicator = hud.gearLight;
    autopilot.brakeButton = hud.brake;
    autopilot.joystick = hud.joystick;

    // Overwrites the handles of any earlier build, which would otherwise go on referring to that
    // build's objects.
    range->aircraftObject = plane;
    range->aircraft = model;
    range->autopilot = autopilot;
    range->hud = *hud.hud;
    range->rules = rules;
    if (circuit) {
      auto& flight = pilot.addComponent<CircuitFlight>();
      flight.autopilot = autopilot;
      flight.rules = rules;
      // The same runway that placed the aircraft is passed on, so the circuit's corners and the
      // landing are reckoned from the strip it starts on.
      flight.runway = range->runway;
      flight.circuitHeight = l.circuitHeight;
      range->circuit = flight;
    }
  });
  // Has to follow the registration and precede the return, because the handles copied out below
  // are filled in by the builder.
  engine.loadSceneNow(kSceneName);
  return *range;
}

}  // namespace content
