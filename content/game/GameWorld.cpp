#include "content/game/GameWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/HeightFieldCollider.h"
#include "engine/render/RenderShape.h"
#include "game/missions/RunwayNames.h"
#include "game/missions/TriggerRule.h"

namespace content {
namespace {

using engine::RenderShape;
using engine::SceneObject;
using engine::Vector3;

constexpr float kRunwayZoneHeight = 6;
constexpr float kRunwayCell = 10;

struct RunwayLayout {
  std::string_view name;
  Vector3 centre;  // on its surface
  float heading;   // degrees clockwise from +z
  float length;
  float width;
};

// Lengths are whole multiples of the surface's grid.
constexpr RunwayLayout kRunways[] = {
    {game::RunwayNames::kMain, {0, GameWorld::kRunwaySurface, 0}, 0, 1000, 30},
    {game::RunwayNames::kOld, {-2600, GameWorld::kRunwaySurface, 3400}, 90, 600, 30},
    {game::RunwayNames::kCarrier, {4200, GameWorld::kCarrierDeck, 1500}, 0, 300, 30},
};

const RunwayLayout& layout(std::string_view name) {
  for (const RunwayLayout& r : kRunways) {
    if (r.name == name) return r;
  }
  throw std::invalid_argument("no runway called " + std::string(name));
}

Vector3 along(float heading) {
  return {std::sin(heading * engine::kDegToRad), 0, std::cos(heading * engine::kDegToRad)};
}

RenderShape& paint(SceneObject& object, RenderShape::Kind kind, Vector3 size, engine::Color colour,
                   Vector3 offset = {}) {
  auto& shape = object.addComponent<RenderShape>();
  shape.kind = kind;
  shape.size = size;
  shape.color = colour;
  shape.offset = offset;
  return shape;
}

// A flat height field `columns` by `rows` cells of `cell` metres with its corner at the object's
// origin, solid. Drawn as it is when it has a `colour`; otherwise its children draw it.
void flatField(SceneObject& object, int columns, int rows, float cell,
               std::optional<engine::Color> colour) {
  std::vector<float> heights(static_cast<size_t>((columns + 1) * (rows + 1)), 0.f);
  auto& field = object.addComponent<engine::HeightFieldCollider>();
  field.setCellSize(cell);
  field.setHeights(columns + 1, rows + 1, heights);
  if (!colour) return;
  auto& shape =
      paint(object, RenderShape::Kind::HeightField,
            {cell * static_cast<float>(columns), 0, cell * static_cast<float>(rows)}, *colour);
  shape.heights = std::move(heights);
  shape.heightColumns = columns + 1;
}

// A whole number from a cell's coordinates, the same in every run: what patterns pick by.
uint32_t hashOf(int a, int b) {
  auto h = static_cast<uint32_t>(a) * 73856093u ^ static_cast<uint32_t>(b) * 19349663u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  return h ^ (h >> 15);
}

const engine::Color kWhitePaint{0.93f, 0.93f, 0.9f, 1};

void buildRunway(engine::Engine& engine, const RunwayLayout& r) {
  SceneObject& root = engine.createObject(std::string(r.name) + "Runway");
  root.transform().setPosition(r.centre);
  root.transform().setEulerAngles({0, r.heading, 0});

  SceneObject& surface = root.createChild("Surface");
  surface.setTag(std::string(game::TriggerRule::kRunway));
  surface.transform().setLocalPosition({-r.width / 2, 0, -r.length / 2});
  flatField(surface, static_cast<int>(r.width / kRunwayCell),
            static_cast<int>(r.length / kRunwayCell), kRunwayCell, std::nullopt);
  // Drawn as a slab whose top is the surface, standing out of the grass beneath, with its
  // markings raised on it: edge lines, a dashed centre line, and the bars at each threshold
  // and the aiming marks beyond them, so that a pilot sees where to put down from afar.
  constexpr float kSlab = 1;
  constexpr float kPaint = 0.06f;
  paint(surface, RenderShape::Kind::Box, {r.width + 2, kSlab, r.length + 2},
        {0.3f, 0.31f, 0.33f, 1}, {r.width / 2, -kSlab / 2, r.length / 2});
  auto mark = [&root](Vector3 size, float x, float z) {
    paint(root, RenderShape::Kind::Box, {size.x, kPaint, size.z}, kWhitePaint, {x, kPaint / 2, z});
  };
  for (float side : {-1.f, 1.f})
    mark({0.6f, 0, r.length - 4}, side * (r.width / 2 - 1), 0);
  for (float z = -r.length / 2 + 60; z < r.length / 2 - 60; z += 45)
    mark({0.9f, 0, 25}, 0, z);
  for (float end : {-1.f, 1.f}) {
    for (int bar = 0; bar < 4; ++bar) {
      float x = 2.5f + 3.f * static_cast<float>(bar);
      for (float side : {-1.f, 1.f})
        mark({1.8f, 0, 30}, side * x, end * (r.length / 2 - 20));
    }
    if (r.length >= 500)
      for (float side : {-1.f, 1.f})
        mark({4, 0, 45}, side * 5, end * (r.length / 2 - 150));
  }

  SceneObject& zone = root.createChild("RunwayZone");
  zone.setTag(std::string(game::TriggerRule::kRunway));
  zone.transform().setLocalPosition({0, kRunwayZoneHeight / 2, 0});
  auto& box = zone.addComponent<engine::BoxCollider>();
  box.setSize({r.width, kRunwayZoneHeight, r.length});
  box.setTrigger(true);
  paint(zone, RenderShape::Kind::Box, box.size(), {1, 1, 1, 0.15f}).wireframe = true;
}

// The ground's colours: a patchwork of meadows, crops and ploughland around the airfields, so
// that height and speed can be judged from the ground's pattern, and plain grass beyond. The
// tiles meet edge to edge and stop at the shore, so that no two lie in one plane. `ground` is
// the grass field's object, its corner at (-10000, -10000).
void buildFields(SceneObject& ground) {
  constexpr float kCorner = -GameWorld::kHalfSize;
  constexpr float kTile = 500;
  // The patchwork's extent, west of the shore; the sea covers x from 1500, z from -6000 to 6000.
  constexpr float kWest = -6000, kEast = 1500, kSouth = -6000, kNorth = 6000;
  const engine::Color kPatches[] = {
      {0.36f, 0.58f, 0.3f, 1},  {0.42f, 0.63f, 0.32f, 1}, {0.3f, 0.52f, 0.27f, 1},
      {0.62f, 0.6f, 0.32f, 1},  {0.5f, 0.42f, 0.3f, 1},   {0.45f, 0.6f, 0.25f, 1},
      {0.34f, 0.55f, 0.34f, 1}, {0.7f, 0.66f, 0.38f, 1},
  };
  auto tile = [&ground](float x0, float z0, float x1, float z1, engine::Color colour) {
    paint(ground, RenderShape::Kind::Plane, {x1 - x0, 0, z1 - z0}, colour,
          {(x0 + x1) / 2 - kCorner, 0, (z0 + z1) / 2 - kCorner});
  };
  for (float x = kWest; x < kEast; x += kTile) {
    for (float z = kSouth; z < kNorth; z += kTile) {
      uint32_t h = hashOf(static_cast<int>(x / kTile), static_cast<int>(z / kTile));
      tile(x, z, x + kTile, z + kTile, kPatches[h % std::size(kPatches)]);
    }
  }
  const engine::Color kGrass = kPatches[0];
  constexpr float kFar = GameWorld::kHalfSize;
  tile(-kFar, -kFar, kWest, kFar, kGrass);
  tile(kWest, -kFar, kFar, kSouth, kGrass);
  tile(kWest, kNorth, kFar, kFar, kGrass);
}

void buildGround(engine::Engine& engine) {
  // A bounded field rather than an endless plane: an aircraft in the air then stands clear of
  // the ground in the broadphase, instead of being tested against it every step.
  SceneObject& grass = engine.createObject("Ground");
  grass.setTag("Terrain");
  grass.transform().setPosition({-GameWorld::kHalfSize, 0, -GameWorld::kHalfSize});
  flatField(grass, 1, 1, 2 * GameWorld::kHalfSize, std::nullopt);
  buildFields(grass);

  // The sea lies a hand's breadth above the grass, so that its surface is what an aircraft
  // meets anywhere over it.
  SceneObject& sea = engine.createObject("Sea");
  sea.setTag(std::string(game::TriggerRule::kWater));
  sea.transform().setPosition({1500, 0.05f, -6000});
  flatField(sea, 1, 1, 12000, engine::Color{0.15f, 0.38f, 0.7f, 1});
}

// A range of peaks: the height at a point is the highest of a few cones, smoothed.
void buildMountains(engine::Engine& engine) {
  constexpr int kSamples = 41;
  constexpr float kCell = 60;
  struct Peak {
    float x, z, height, radius;
  };
  constexpr Peak kPeaks[] = {{900, 900, 620, 700},
                             {1600, 1500, 480, 600},
                             {700, 1800, 540, 650},
                             {1800, 600, 380, 500},
                             {1200, 2100, 420, 500}};
  std::vector<float> heights;
  heights.reserve(kSamples * kSamples);
  for (int row = 0; row < kSamples; ++row) {
    for (int column = 0; column < kSamples; ++column) {
      float x = static_cast<float>(column) * kCell;
      float z = static_cast<float>(row) * kCell;
      float h = 0;
      for (const Peak& p : kPeaks) {
        float d = std::hypot(x - p.x, z - p.z) / p.radius;
        if (d < 1) h = std::max(h, p.height * (0.5f + 0.5f * std::cos(d * engine::kPi)));
      }
      heights.push_back(h);
    }
  }
  SceneObject& mountains = engine.createObject("Mountains");
  mountains.setTag("Terrain");
  mountains.transform().setPosition({-4600, 0, -300});
  auto& field = mountains.addComponent<engine::HeightFieldCollider>();
  field.setCellSize(kCell);
  field.setHeights(kSamples, kSamples, heights);
  auto& shape =
      paint(mountains, RenderShape::Kind::HeightField,
            {kCell * (kSamples - 1), 0, kCell * (kSamples - 1)}, {0.45f, 0.42f, 0.38f, 1});
  // Drawn a little low, so that its flat rim lies under the grass instead of in its plane.
  shape.offset = {0, -1, 0};
  shape.heights = std::move(heights);
  shape.heightColumns = kSamples;
}

// Islands off the south coast, each a rounded hill rising from the sea. Their rims lie under the
// sea's surface, so that only the land above it is drawn and met.
void buildIslands(engine::Engine& engine) {
  struct Island {
    float x, z, radius, height;
  };
  constexpr Island kIslands[] = {
      {3000, -2200, 300, 70}, {4400, -3300, 350, 110}, {2500, -4300, 220, 45}};
  constexpr float kCell = 25;
  SceneObject& islands = engine.createObject("Islands");
  for (const Island& isle : kIslands) {
    int samples = static_cast<int>(2 * isle.radius / kCell) + 1;
    std::vector<float> heights;
    heights.reserve(static_cast<size_t>(samples * samples));
    for (int row = 0; row < samples; ++row) {
      for (int column = 0; column < samples; ++column) {
        float d = std::hypot(static_cast<float>(column) * kCell - isle.radius,
                             static_cast<float>(row) * kCell - isle.radius) /
                  isle.radius;
        heights.push_back(d < 1 ? isle.height * (0.5f + 0.5f * std::cos(d * engine::kPi)) : 0);
      }
    }
    SceneObject& island = islands.createChild("Island");
    island.setTag("Terrain");
    island.transform().setPosition({isle.x - isle.radius, 0, isle.z - isle.radius});
    auto& field = island.addComponent<engine::HeightFieldCollider>();
    field.setCellSize(kCell);
    field.setHeights(samples, samples, heights);
    float side = kCell * static_cast<float>(samples - 1);
    auto& shape =
        paint(island, RenderShape::Kind::HeightField, {side, 0, side}, {0.5f, 0.56f, 0.32f, 1});
    shape.offset = {0, -1, 0};
    shape.heights = std::move(heights);
    shape.heightColumns = samples;
  }
}

// Blocks of towers on a grid of streets; their heights follow a fixed pattern so that the
// skyline is the same in every run.
void buildCity(engine::Engine& engine) {
  SceneObject& city = engine.createObject("City");
  city.transform().setPosition({-1800, 0, -2600});
  constexpr int kBlocks = 8;
  constexpr float kSpacing = 120;
  // The four blocks in the middle make way for the hospital's square, where supplies are flown
  // in along the street from the east.
  auto square = [](int i, int j) { return (i == 3 || i == 4) && (j == 3 || j == 4); };
  for (int i = 0; i < kBlocks; ++i) {
    for (int j = 0; j < kBlocks; ++j) {
      if (square(i, j)) continue;
      float height = 20 + static_cast<float>((i * 37 + j * 53) % 9) * 12;
      SceneObject& tower = city.createChild("Building");
      tower.setTag("Building");
      tower.transform().setLocalPosition(
          {static_cast<float>(i) * kSpacing, height / 2, static_cast<float>(j) * kSpacing});
      Vector3 size{50, height, 50};
      tower.addComponent<engine::BoxCollider>().setSize(size);
      float shade = 0.55f + 0.05f * static_cast<float>((i + j) % 4);
      paint(tower, RenderShape::Kind::Box, size, {shade, shade, shade + 0.05f, 1});
    }
  }
  // The square's middle, between the blocks at 3 and 4 along both ways.
  const Vector3 middle{3.5f * kSpacing, 0, 3.5f * kSpacing};
  SceneObject& pad = city.createChild("HospitalPad");
  pad.transform().setLocalPosition(middle);
  paint(pad, RenderShape::Kind::Plane, {40, 0, 40}, {0.35f, 0.36f, 0.38f, 1}, {0, 0.12f, 0});
  paint(pad, RenderShape::Kind::Box, {24, 0.06f, 6}, {0.9f, 0.1f, 0.1f, 1}, {0, 0.15f, 0});
  paint(pad, RenderShape::Kind::Box, {6, 0.06f, 24}, {0.9f, 0.1f, 0.1f, 1}, {0, 0.15f, 0});
  SceneObject& hospital = city.createChild("Hospital");
  hospital.setTag("Building");
  Vector3 size{70, 22, 36};
  hospital.transform().setLocalPosition(middle + Vector3{0, size.y / 2, -110});
  hospital.addComponent<engine::BoxCollider>().setSize(size);
  paint(hospital, RenderShape::Kind::Box, size, {0.92f, 0.92f, 0.9f, 1});
  paint(hospital, RenderShape::Kind::Box, {16, 0.3f, 4}, {0.9f, 0.1f, 0.1f, 1},
        {0, size.y / 2 + 0.15f, 0});
  paint(hospital, RenderShape::Kind::Box, {4, 0.3f, 16}, {0.9f, 0.1f, 0.1f, 1},
        {0, size.y / 2 + 0.15f, 0});
}

// Woods and copses: trees in clumps over the farmland, none near a runway or its approaches,
// so that a low aircraft has the ground's scale beside it. They are scenery only.
void buildTrees(engine::Engine& engine) {
  SceneObject& woods = engine.createObject("Woods");
  struct Wood {
    float x, z, radius;
    int trees;
  };
  constexpr Wood kWoods[] = {
      {-420, -600, 120, 26},   {-520, 700, 150, 30},  {380, -900, 110, 20},   {-900, 1800, 160, 30},
      {-1200, -1300, 140, 26}, {600, 2300, 120, 22},  {-3200, 4200, 180, 30}, {-600, 4600, 150, 26},
      {-2200, -1800, 160, 26}, {900, -2200, 170, 40},
  };
  const engine::Color kLeaves[] = {
      {0.16f, 0.38f, 0.16f, 1}, {0.2f, 0.44f, 0.18f, 1}, {0.13f, 0.33f, 0.17f, 1}};
  const engine::Color kBark{0.36f, 0.26f, 0.17f, 1};
  int n = 0;
  for (const Wood& w : kWoods) {
    for (int i = 0; i < w.trees; ++i, ++n) {
      uint32_t h = hashOf(n, 7);
      float angle = static_cast<float>(h % 3600) * 0.1f * engine::kDegToRad;
      float distance = w.radius * std::sqrt(static_cast<float>((h >> 12) % 1000) / 1000.f);
      float height = 8 + static_cast<float>((h >> 4) % 9);
      float crown = 0.55f * height;
      Vector3 at{w.x + distance * std::cos(angle), 0, w.z + distance * std::sin(angle)};
      SceneObject& tree = woods.createChild("Tree");
      tree.transform().setPosition(at);
      paint(tree, RenderShape::Kind::Cylinder, {0.6f, height - crown / 2, 0}, kBark,
            {0, (height - crown / 2) / 2, 0});
      paint(tree, RenderShape::Kind::Sphere, Vector3::one() * crown,
            kLeaves[h % std::size(kLeaves)], {0, height - crown / 2, 0});
    }
  }
}

void buildAirportBuildings(engine::Engine& engine) {
  struct Hangar {
    const char* name;
    Vector3 position;
    Vector3 size;
    engine::Color colour;
  };
  const Hangar kHangars[] = {
      {"Terminal", {-120, 10, -150}, {60, 20, 140}, {0.8f, 0.78f, 0.72f, 1}},
      {"ControlTower", {-110, 20, 80}, {10, 40, 10}, {0.85f, 0.85f, 0.85f, 1}},
      {"OldHangar", {-2600, 8, 3490}, {80, 16, 40}, {0.55f, 0.45f, 0.35f, 1}},
      // South of the old runway: where the old airport's batteries are brought.
      {"GeneratorShed", {-2450, 3, 3240}, {14, 6, 10}, {0.5f, 0.52f, 0.46f, 1}},
  };
  for (const Hangar& h : kHangars) {
    SceneObject& o = engine.createObject(h.name);
    o.setTag("Building");
    o.transform().setPosition(h.position);
    o.addComponent<engine::BoxCollider>().setSize(h.size);
    paint(o, RenderShape::Kind::Box, h.size, h.colour);
  }
}

void buildCarrier(engine::Engine& engine) {
  const RunwayLayout& deck = layout(game::RunwayNames::kCarrier);
  // The hull stands below the deck's surface, so that only the deck's field is landed on.
  SceneObject& hull = engine.createObject("CarrierHull");
  hull.setTag("Ship");
  Vector3 size{deck.width + 10, GameWorld::kCarrierDeck - 1, deck.length + 20};
  hull.transform().setPosition({deck.centre.x, size.y / 2, deck.centre.z});
  hull.addComponent<engine::BoxCollider>().setSize(size);
  paint(hull, RenderShape::Kind::Box, size, {0.4f, 0.42f, 0.45f, 1});
  SceneObject& island = engine.createObject("CarrierIsland");
  island.setTag("Ship");
  Vector3 islandSize{8, 16, 30};
  // Beside the deck, not on it: a wing passing over the deck's edge stays clear of it.
  island.transform().setPosition({deck.centre.x + deck.width / 2 + islandSize.x / 2,
                                  GameWorld::kCarrierDeck + islandSize.y / 2, deck.centre.z});
  island.addComponent<engine::BoxCollider>().setSize(islandSize);
  paint(island, RenderShape::Kind::Box, islandSize, {0.5f, 0.5f, 0.52f, 1});
}

// What the missions' stories need to be seen: the rocks round the carrier, the castaway's raft,
// plantations, the fuel depot, the stacks of batteries and the stranded tourist's tent. The
// wildfire is the firefighting level's own, under its drop zone.
void buildLandmarks(engine::Engine& engine) {
  const RunwayLayout& deck = layout(game::RunwayNames::kCarrier);
  SceneObject& rocks = engine.createObject("CarrierRocks");
  for (int i = 0; i < 10; ++i) {
    float angle = static_cast<float>(i) * 36 * engine::kDegToRad;
    // Gaps to the west and east leave the carrier's approaches open.
    if (i == 2 || i == 7) continue;
    SceneObject& rock = rocks.createChild("Rock");
    rock.setTag("Terrain");
    float height = 14 + static_cast<float>(i % 3) * 6;
    rock.transform().setPosition(
        {deck.centre.x + 380 * std::sin(angle), height / 2, deck.centre.z + 380 * std::cos(angle)});
    Vector3 size{40, height, 36};
    rock.addComponent<engine::BoxCollider>().setSize(size);
    paint(rock, RenderShape::Kind::Box, size, {0.35f, 0.33f, 0.3f, 1});
  }
  SceneObject& raft = engine.createObject("CastawayRaft");
  raft.transform().setPosition({3000, 0.5f, 5000});
  paint(raft, RenderShape::Kind::Box, {4, 0.6f, 3}, {0.6f, 0.45f, 0.25f, 1});
  // The castaway stands on it in a life vest, and a distress flare's orange smoke rises beside
  // them: what a searching pilot spots from afar.
  SceneObject& castaway = raft.createChild("Castaway");
  castaway.transform().setLocalPosition({0.6f, 1.1f, 0});
  paint(castaway, RenderShape::Kind::Box, {0.6f, 1.6f, 0.5f}, {1, 0.5f, 0.1f, 1});
  SceneObject& flare = raft.createChild("DistressFlare");
  flare.transform().setLocalPosition({-1.2f, 0.6f, 0});
  auto& smoke = flare.addComponent<engine::ParticleSystem>();
  smoke.setEmissionRate(12);
  smoke.look = {
      .color = {1, 0.42f, 0.12f, 0.75f}, .size = 4, .speed = 5, .spread = 0.15f, .lifetime = 7};
  // Plantations: rows of bushes a pilot flies low along, one field after another up a gentle
  // curve to the north, each turned along the way from the one before.
  SceneObject& farms = engine.createObject("Plantations");
  struct Field {
    float x, z, heading;
  };
  constexpr Field kFields[] = {{800, 3300, 0}, {500, 4300, -17}, {-100, 5200, -34}};
  for (const Field& f : kFields) {
    SceneObject& field = farms.createChild("Plantation");
    field.transform().setPosition({f.x, 0, f.z});
    field.transform().setEulerAngles({0, f.heading, 0});
    paint(field, RenderShape::Kind::Plane, {100, 0, 220}, {0.45f, 0.36f, 0.24f, 1}, {0, 0.15f, 0});
    for (float x = -45; x <= 45; x += 7.5f)
      paint(field, RenderShape::Kind::Box, {3, 1.6f, 216}, {0.32f, 0.55f, 0.16f, 1}, {x, 0.8f, 0});
  }
  // The fuel depot on the coast, where the carrier's fuel is fetched: tanks in a row north of
  // the yard the fuel units are lifted from, clear of the way in and out.
  SceneObject& depot = engine.createObject("FuelDepot");
  depot.transform().setPosition({1100, 0, 1360});
  paint(depot, RenderShape::Kind::Plane, {140, 0, 60}, {0.42f, 0.42f, 0.4f, 1}, {0, 0.12f, 0});
  for (int i = 0; i < 3; ++i) {
    SceneObject& tank = depot.createChild("FuelTank");
    tank.setTag("Building");
    tank.transform().setLocalPosition({-45 + 45 * static_cast<float>(i), 7, 0});
    tank.addComponent<engine::BoxCollider>().setSize({24, 14, 24});
    paint(tank, RenderShape::Kind::Cylinder, {24, 14, 0}, {0.85f, 0.85f, 0.8f, 1});
    paint(tank, RenderShape::Kind::Cylinder, {24.4f, 2, 0}, {0.8f, 0.2f, 0.15f, 1}, {0, 4, 0});
  }
  // The stacks of batteries the old airport needs, in the farmland north-west of the main one.
  SceneObject& batteries = engine.createObject("BatteryStacks");
  for (Vector3 at : {Vector3{-600, 0, 1500}, Vector3{-1800, 0, 700}, Vector3{-700, 0, 3300}}) {
    SceneObject& stack = batteries.createChild("BatteryStack");
    stack.setTag("Building");
    stack.transform().setPosition(at + Vector3{0, 1.5f, 0});
    stack.addComponent<engine::BoxCollider>().setSize({6, 3, 4});
    paint(stack, RenderShape::Kind::Box, {6, 3, 4}, {0.2f, 0.22f, 0.25f, 1});
    paint(stack, RenderShape::Kind::Box, {6.2f, 0.5f, 4.2f}, {0.95f, 0.75f, 0.1f, 1}, {0, 1.2f, 0});
  }
  SceneObject& tent = engine.createObject("TouristTent");
  tent.transform().setPosition({-2150, 1.5f, 1750});
  paint(tent, RenderShape::Kind::Box, {3, 3, 4}, {0.9f, 0.6f, 0.1f, 1});
  // A flag the tourist has put up beside it, to be seen from the air.
  paint(tent, RenderShape::Kind::Cylinder, {0.3f, 9, 0}, {0.85f, 0.85f, 0.85f, 1}, {3, 3, 0});
  paint(tent, RenderShape::Kind::Box, {0.1f, 1.6f, 2.6f}, {0.95f, 0.1f, 0.1f, 1}, {3, 6.5f, 1.3f});
}

// A pad of concrete a little above the grass, so that the two never share a plane.
void pad(SceneObject& object, Vector3 size, engine::Color colour) {
  paint(object, RenderShape::Kind::Plane, {size.x, 0, size.z}, colour, {0, 0.15f, 0});
}

// The marines' vehicle depot south-east of the main airport, where the transport's vehicle is
// lifted: a yard with armoured vehicles in a row and two sheds beside it, clear of the way in
// from the airport.
void buildDepot(engine::Engine& engine) {
  SceneObject& depot = engine.createObject("VehicleDepot");
  depot.transform().setPosition({600, 0, -1600});
  pad(depot, {120, 0, 120}, {0.55f, 0.55f, 0.52f, 1});
  const engine::Color kOlive{0.33f, 0.37f, 0.2f, 1};
  for (int i = 0; i < 4; ++i) {
    SceneObject& vehicle = depot.createChild("Vehicle");
    vehicle.transform().setLocalPosition({-30 + 20 * static_cast<float>(i), 1.4f, 40});
    paint(vehicle, RenderShape::Kind::Box, {4, 2.5f, 7}, kOlive);
  }
  for (float z : {-30.f, 20.f}) {
    SceneObject& shed = depot.createChild("Shed");
    shed.setTag("Building");
    Vector3 size{30, 8, 40};
    shed.transform().setLocalPosition({85, size.y / 2, z});
    shed.addComponent<engine::BoxCollider>().setSize(size);
    paint(shed, RenderShape::Kind::Box, size, {0.5f, 0.52f, 0.45f, 1});
  }
}

// The friendly landing zone on the sea's southern shore, where the vehicle is set down: a pad
// marked with a white H and an orange beacon at each corner, seen from far out over the water.
void buildLandingZone(engine::Engine& engine) {
  SceneObject& zone = engine.createObject("FriendlyLandingZone");
  zone.transform().setPosition({3900, 0, -6500});
  constexpr float kSide = 50;
  pad(zone, {kSide, 0, kSide}, {0.4f, 0.42f, 0.3f, 1});
  auto stroke = [&zone](Vector3 size, float x, float z) {
    paint(zone, RenderShape::Kind::Box, {size.x, 0.1f, size.z}, kWhitePaint, {x, 0.2f, z});
  };
  stroke({3, 0, 24}, -8, 0);
  stroke({3, 0, 24}, 8, 0);
  stroke({13, 0, 3}, 0, 0);
  for (float x : {-0.5f, 0.5f}) {
    for (float z : {-0.5f, 0.5f}) {
      SceneObject& beacon = zone.createChild("Beacon");
      beacon.transform().setLocalPosition({x * kSide, 3, z * kSide});
      paint(beacon, RenderShape::Kind::Cylinder, {1.2f, 6, 0}, {1, 0.45f, 0.05f, 1});
    }
  }
}

}  // namespace

game::Runway GameWorld::runway(std::string_view name) {
  const RunwayLayout& r = layout(name);
  Vector3 way = along(r.heading);
  Vector3 threshold = r.centre - way * (r.length / 2);
  return {.threshold = threshold, .end = threshold + way * r.length, .width = r.width};
}

game::Runway GameWorld::takeOffRunway(std::string_view name, bool reverse) {
  game::Runway r = runway(name);
  if (reverse) std::swap(r.threshold, r.end);
  return r;
}

std::vector<game::Runway> GameWorld::runways() {
  std::vector<game::Runway> all;
  for (std::string_view name : game::RunwayNames::kAll)
    all.push_back(runway(name));
  return all;
}

void GameWorld::build(engine::Engine& engine) {
  buildGround(engine);
  for (const RunwayLayout& r : kRunways)
    buildRunway(engine, r);
  buildMountains(engine);
  buildIslands(engine);
  buildCity(engine);
  buildAirportBuildings(engine);
  buildTrees(engine);
  buildCarrier(engine);
  buildLandmarks(engine);
  buildDepot(engine);
  buildLandingZone(engine);
}

}  // namespace content
