/*
 * Checks how references to tracked objects behave once their target is destroyed, and what their
 * errors say. Holder owns one Ref and one RefList; a test points them at scene objects, destroys
 * some, ticks so that the destruction takes place, and reads the error text through errorOf. The
 * last test goes beneath the references to Tracked::Life, without an engine.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "support/TestEngine.h"

using engine::Component;
using engine::ContentError;
using engine::Ref;
using engine::RefList;
using engine::SceneObject;
using engine::Tracked;
using testing_support::TestEngine;

namespace {

struct Holder : Component {
  Ref<SceneObject> target{this, "target"};
  RefList<SceneObject> route{this, "route"};
};

// Runs the given use and returns the text of the ContentError it throws, or an empty string when
// nothing is thrown. Exceptions of other types pass through and fail the test.
std::string errorOf(auto&& use) {
  try {
    use();
  } catch (const ContentError& e) {
    return e.what();
  }
  return "";
}

TEST(Ref, ADestroyedTargetStaysGoneWhenNewObjectsTakeItsPlace) {
  TestEngine t;
  auto& holder = t.engine.createObject("Holder").addComponent<Holder>();
  auto& victim = t.engine.createObject("Victim");
  holder.target = victim;
  Ref<SceneObject> copy = holder.target;
  t.engine.destroy(victim);
  t.engine.tick(0);
  // The freed places go to the next tracked things; the old references must not see them.
  std::vector<SceneObject*> newcomers;
  for (int i = 0; i < 8; ++i)
    newcomers.push_back(&t.engine.createObject("Newcomer"));
  EXPECT_EQ(holder.target.get(), nullptr);
  EXPECT_EQ(copy.get(), nullptr);
  // A reference whose target is gone still counts as set, which is why its error speaks of a
  // destroyed object and not of an unset field.
  EXPECT_TRUE(holder.target.isSet());
  EXPECT_EQ(errorOf([&] { holder.target->name(); }),
            "field target of Holder on Holder refers to an object that was destroyed");

  holder.target = *newcomers.back();
  EXPECT_EQ(holder.target.get(), newcomers.back());
}

TEST(Ref, ACopyTakesTheTargetAndKeepsItsOwnFieldName) {
  TestEngine t;
  auto& holder = t.engine.createObject("Holder").addComponent<Holder>();
  Ref<SceneObject> other(&holder, "other");
  auto& a = t.engine.createObject("A");
  other = a;
  // Assignment carries over the target alone: the owner and field name given at construction stay,
  // so later errors still name "target".
  holder.target = other;
  EXPECT_EQ(holder.target.get(), &a);
  EXPECT_STREQ(holder.target.field(), "target");
  holder.target = nullptr;
  EXPECT_FALSE(holder.target.isSet());
  EXPECT_EQ(errorOf([&] { *holder.target; }), "field target of Holder on Holder is not set");
}

TEST(Ref, ListsCheckTheIndexAndEachEntry) {
  TestEngine t;
  auto& holder = t.engine.createObject("Holder").addComponent<Holder>();
  auto& a = t.engine.createObject("A");
  auto& b = t.engine.createObject("B");
  holder.route.add(a);
  holder.route.add(b);
  EXPECT_EQ(&holder.route[1], &b);
  t.engine.destroy(a);
  t.engine.tick(0);
  // The destroyed entry keeps its place in the list: index 1 does not move down, and the size
  // stays 2 in the messages below.
  EXPECT_EQ(errorOf([&] { holder.route[0]; }),
            "field route of Holder on Holder refers to an object that was destroyed");
  EXPECT_EQ(errorOf([&] { holder.route[2]; }),
            "index 2 is outside route of Holder on Holder, which has 2 entries");
  EXPECT_EQ(errorOf([&] { holder.route[-1]; }),
            "index -1 is outside route of Holder on Holder, which has 2 entries");
}

TEST(Ref, ALifeKeptByValueTellsWhenItsThingWentWhateverWasMadeSince) {
  struct Thing : Tracked {};
  std::vector<Tracked::Life> lives;
  for (int round = 0; round < 3; ++round) {
    std::vector<std::unique_ptr<Thing>> things(5);
    for (auto& thing : things)
      thing = std::make_unique<Thing>();
    // The five things of a round are freed when its body ends, so this loop checks 0, 5 and then
    // 10 old lives, each time just after five new things were made.
    for (const Tracked::Life& life : lives)
      EXPECT_FALSE(life.alive()) << "round " << round;
    for (auto& thing : things) {
      EXPECT_TRUE(thing->life().alive());
      lives.push_back(thing->life());
    }
  }
  EXPECT_FALSE(Tracked::Life{}.alive());
}

}  // namespace
