/*
 * Checks that a ServiceRegistry finds services by type, keeps apart from other registries, and
 * destroys its services in reverse order of adding. Service<N> gives a distinct type for each N,
 * and its destructor reports to a shared Ends, which is declared before the registries so that it
 * outlives them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/ServiceRegistry.h"

namespace {

using engine::ServiceRegistry;

// Services that note their end, and whether their registry still found them as they went.
struct Ends {
  std::vector<std::string> order;
  std::vector<bool> foundWhileGoing;
};
template <int N>
struct Service {
  Service(Ends& e, const ServiceRegistry& r) : ends(e), registry(r) {}
  ~Service() {
    ends.order.push_back("service " + std::to_string(N));
    // Looks itself up while being destroyed: the registry must already answer null, or a caller
    // could be handed a half-destroyed service.
    ends.foundWhileGoing.push_back(registry.find<Service>() != nullptr);
  }
  Ends& ends;
  const ServiceRegistry& registry;
};

TEST(ServiceRegistry, FindsEachTypeInItsOwnRegistryOnly) {
  Ends ends;
  {
    ServiceRegistry a, b;
    EXPECT_EQ(a.find<Service<1>>(), nullptr);
    auto& one = a.add(std::make_unique<Service<1>>(ends, a));
    auto& two = b.add(std::make_unique<Service<2>>(ends, b));
    auto& three = a.add(std::make_unique<Service<3>>(ends, a));
    EXPECT_EQ(a.find<Service<1>>(), &one);
    EXPECT_EQ(a.find<const Service<3>>(), &three);
    EXPECT_EQ(a.find<Service<2>>(), nullptr);
    EXPECT_EQ(b.find<Service<2>>(), &two);
    EXPECT_EQ(b.find<Service<1>>(), nullptr);
  }
  // Each registry ends its services last made first, and none is found while it goes.
  EXPECT_EQ(ends.order, (std::vector<std::string>{"service 2", "service 3", "service 1"}));
  EXPECT_EQ(ends.foundWhileGoing, (std::vector<bool>{false, false, false}));
}

TEST(ServiceRegistry, AClearedRegistryCanBeFilledAgain) {
  Ends ends;
  ServiceRegistry r;
  r.add(std::make_unique<Service<1>>(ends, r));
  r.clear();
  EXPECT_EQ(r.find<Service<1>>(), nullptr);
  auto& again = r.add(std::make_unique<Service<1>>(ends, r));
  EXPECT_EQ(r.find<Service<1>>(), &again);
}

}  // namespace
