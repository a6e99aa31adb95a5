/*
 * Checks which object engine::CurrentInstance reports as current while objects holding one come
 * and go. A Service registers itself through its member, so the tests steer the result purely by
 * the order of construction and destruction: nested scopes first, then unique_ptrs reset from the
 * bottom, the top and the middle. Both tests end with nothing current.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/CurrentInstance.h"

namespace {

struct Service {
  // Passing *this ties the entry to this object's own lifetime, so no separate call is needed to
  // enter or leave.
  engine::CurrentInstance<Service> current{*this};
};
using Current = engine::CurrentInstance<Service>;

TEST(CurrentInstance, ANestedInstanceStandsInUntilItGoesAndTheOuterOneIsCurrentAgain) {
  EXPECT_EQ(Current::current(), nullptr);
  {
    Service outer;
    EXPECT_EQ(Current::current(), &outer);
    {
      Service inner;
      EXPECT_EQ(Current::current(), &inner);
    }
    EXPECT_EQ(Current::current(), &outer);
  }
  EXPECT_EQ(Current::current(), nullptr);
}

TEST(CurrentInstance, InstancesEndingOutOfOrderNeverLeaveAGoneOneCurrent) {
  auto first = std::make_unique<Service>();
  auto second = std::make_unique<Service>();
  auto third = std::make_unique<Service>();
  Service* secondAddress = second.get();
  first.reset();  // the bottom goes first
  EXPECT_EQ(Current::current(), third.get());
  third.reset();  // the top goes: the one below it that still lives is current
  EXPECT_EQ(Current::current(), secondAddress);
  second.reset();
  EXPECT_EQ(Current::current(), nullptr);

  auto a = std::make_unique<Service>();
  auto b = std::make_unique<Service>();
  auto c = std::make_unique<Service>();
  b.reset();  // from the middle
  EXPECT_EQ(Current::current(), c.get());
  c.reset();
  EXPECT_EQ(Current::current(), a.get());
  a.reset();
  EXPECT_EQ(Current::current(), nullptr);
}

}  // namespace
