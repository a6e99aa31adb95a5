#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "apps/fernflight/WorldMap.h"
#include "engine/core/SceneObject.h"
#include "engine/render/RenderShape.h"
#include "support/TestEngine.h"

namespace {

using app::WorldMap;
using engine::RenderShape;
using engine::SceneObject;

engine::RenderShape& paint(SceneObject& object, RenderShape::Kind kind, engine::Vector3 size) {
  auto& shape = object.addComponent<RenderShape>();
  shape.kind = kind;
  shape.size = size;
  return shape;
}

const WorldMap::Footprint* find(const WorldMap& map, const std::string& group) {
  for (const WorldMap::Footprint& f : map.footprints()) {
    if (f.group == group) return &f;
  }
  return nullptr;
}

TEST(WorldMap, SeesEachShapeFromAboveWhereItStandsAndHowItIsTurned) {
  testing_support::TestEngine t;
  // A hangar turned to face east, its shape set off to one side of its object.
  SceneObject& hangar = t.engine.createObject("Hangar");
  hangar.transform().setPosition({100, 0, 200});
  hangar.transform().setEulerAngles({0, 90, 0});
  paint(hangar, RenderShape::Kind::Box, {10, 8, 40}).offset = {0, 4, 5};
  // A wood of trees below one root: each is a disc of its crown and belongs to the wood.
  SceneObject& wood = t.engine.createObject("Woods");
  SceneObject& tree = wood.createChild("Tree");
  tree.transform().setPosition({-50, 0, 30});
  paint(tree, RenderShape::Kind::Sphere, {6, 6, 6}).offset = {0, 9, 0};
  // What the map leaves out: paint, a trigger's outline, what is switched off, the grass, and
  // whatever the caller leaves out.
  SceneObject& marks = t.engine.createObject("Markings");
  paint(marks, RenderShape::Kind::Box, {1, 0.06f, 30});
  paint(t.engine.createObject("Zone"), RenderShape::Kind::Box, {5, 5, 5}).wireframe = true;
  SceneObject& off = t.engine.createObject("Off");
  paint(off, RenderShape::Kind::Box, {5, 5, 5});
  off.setActive(false);
  paint(t.engine.createObject("Ground"), RenderShape::Kind::Plane, {500, 0, 500});
  paint(t.engine.createObject("Aircraft"), RenderShape::Kind::Box, {5, 5, 5});

  WorldMap map =
      WorldMap::take(t.engine, [](const SceneObject& o) { return o.name() == "Aircraft"; });
  ASSERT_EQ(map.footprints().size(), 2u);
  const WorldMap::Footprint* h = find(map, "Hangar");
  ASSERT_NE(h, nullptr);
  // Its offset turned with it: 5 m along its own +z is 5 m east.
  EXPECT_NEAR(h->x, 105, 1e-3);
  EXPECT_NEAR(h->z, 200, 1e-3);
  EXPECT_NEAR(h->heading, 90, 1e-3);
  EXPECT_FLOAT_EQ(h->width, 10);
  EXPECT_FLOAT_EQ(h->depth, 40);
  EXPECT_NEAR(h->top, 8, 1e-3);
  const WorldMap::Footprint* w = find(map, "Woods");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->outline, WorldMap::Footprint::Outline::Disc);
  EXPECT_NEAR(w->x, -50, 1e-3);
  EXPECT_NEAR(w->z, 30, 1e-3);
  EXPECT_FLOAT_EQ(w->width, 6);
}

TEST(WorldMap, AHeightFieldIsItsRaisedCellsInBandsAndAFlatOneASheet) {
  testing_support::TestEngine t;
  // A field of 4 by 2 cells of 10 m with a ridge along its middle line of samples: the two
  // cells either side of the ridge stand half as high as its crest, the outer ones are flat.
  SceneObject& hill = t.engine.createObject("Hill");
  hill.transform().setPosition({1000, 0, 0});
  auto& shape = paint(hill, RenderShape::Kind::HeightField, {40, 0, 20});
  shape.heightColumns = 5;
  shape.heights = {0, 0, 100, 0, 0,  //
                   0, 0, 100, 0, 0,  //
                   0, 0, 100, 0, 0};
  auto& sea = paint(t.engine.createObject("Sea"), RenderShape::Kind::HeightField, {300, 0, 200});
  sea.heightColumns = 2;
  sea.heights = {0, 0, 0, 0};

  WorldMap map = WorldMap::take(t.engine);
  std::vector<WorldMap::Footprint> hills, seas;
  for (const WorldMap::Footprint& f : map.footprints())
    (f.group == "Hill" ? hills : seas).push_back(f);
  ASSERT_EQ(seas.size(), 1u);
  EXPECT_NEAR(seas[0].x, 150, 1e-3);
  EXPECT_NEAR(seas[0].z, 100, 1e-3);
  EXPECT_FLOAT_EQ(seas[0].width, 300);
  // Each row of cells gives one run of the two middle cells, in one band; the outer cells are
  // the ground.
  ASSERT_EQ(hills.size(), 2u);
  for (const WorldMap::Footprint& f : hills) {
    EXPECT_NEAR(f.x, 1020, 1e-3);
    EXPECT_FLOAT_EQ(f.width, 20);
    EXPECT_FLOAT_EQ(f.depth, 10);
  }
  EXPECT_NEAR(hills[0].z, 5, 1e-3);
  EXPECT_NEAR(hills[1].z, 15, 1e-3);
}

TEST(WorldMap, NamesAPlaceAfterItsObjectInWords) {
  for (auto [group, label] : {std::pair{"CarrierRocks", "Carrier rocks"},
                              {"City", "City"},
                              {"TouristTent", "Tourist tent"}})
    EXPECT_EQ(WorldMap::label(group), label);
}

}  // namespace
