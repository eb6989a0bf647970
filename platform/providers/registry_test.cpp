#include "platform/providers/registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

using Lines = std::vector<std::string>;

struct Service {
  virtual ~Service() = default;
  virtual std::string name() const = 0;
};
struct RealService : Service {
  std::string name() const override { return "real"; }
};
struct PreviewService : Service {
  std::string name() const override { return "preview"; }
};

// Logs its own destruction so teardown order is visible.
struct Tracked {
  Tracked(Lines& log, std::string name) : log(log), name(std::move(name)) {}
  ~Tracked() { log.push_back("destroy " + name); }
  Lines& log;
  std::string name;
};
struct A : Tracked { using Tracked::Tracked; };
struct B : Tracked { using Tracked::Tracked; };
struct C : Tracked { using Tracked::Tracked; };
struct D : Tracked { using Tracked::Tracked; };

TEST(RegistryTest, ReadsEagerAndLazyEntriesAndReportsMissingOnes) {
  auto root = Registry::createRoot();
  root->provide<Service>(std::make_shared<RealService>());
  int made = 0;
  root->provideLazy<std::string>([&] {
    ++made;
    return std::make_shared<std::string>("lazy");
  });
  EXPECT_EQ(made, 0);
  EXPECT_EQ(*root->read<std::string>(), "lazy");
  EXPECT_EQ(root->read<std::string>(), root->read<std::string>());
  EXPECT_EQ(made, 1);
  EXPECT_EQ(root->read<Service>()->name(), "real");
  EXPECT_EQ(root->maybeRead<int>(), nullptr);
  EXPECT_FALSE(root->contains<int>());
  try {
    root->read<int>();
    FAIL() << "expected ProviderNotFoundError";
  } catch (const ProviderNotFoundError& e) {
    EXPECT_EQ(e.typeName(), "int");
  }
  EXPECT_THROW(root->provide<Service>(std::make_shared<PreviewService>()), ProviderError);
}

TEST(RegistryTest, ChildScopeSeesParentAndShadowsWithoutChangingIt) {
  auto root = Registry::createRoot();
  root->provide<Service>(std::make_shared<RealService>());
  root->provide<int>(std::make_shared<int>(7));
  auto child = root->createChild();
  child->provide<Service>(std::make_shared<PreviewService>());
  EXPECT_EQ(child->read<Service>()->name(), "preview");
  EXPECT_EQ(*child->read<int>(), 7);
  EXPECT_EQ(root->read<Service>()->name(), "real");
  EXPECT_TRUE(child->contains<int>());
  EXPECT_EQ(child->parent(), root.get());
}

TEST(RegistryTest, LazyFactoryReadsTheScopeItWasProvidedIn) {
  auto root = Registry::createRoot();
  root->provide<Service>(std::make_shared<RealService>());
  root->provideLazy<std::string>([](Registry& scope) {
    return std::make_shared<std::string>("built over " + scope.read<Service>()->name());
  });
  auto child = root->createChild();
  child->provide<Service>(std::make_shared<PreviewService>());
  // The root's lazy entry is built in the root, so the child's shadowing does not leak in.
  EXPECT_EQ(*child->read<std::string>(), "built over real");
}

TEST(RegistryTest, TeardownRunsInReverseCreationOrderCountingLazyEntriesFromCreation) {
  Lines log;
  {
    auto root = Registry::createRoot();
    auto disposeHook = [&](auto& t) { log.push_back("dispose " + t.name); };
    root->provide<A>(std::make_shared<A>(log, "A"), std::function<void(A&)>(disposeHook));
    // C's factory reads B, so B is created (and counted) before C. D is never read: never
    // created, never disposed.
    root->provideLazy<B>([&] { return std::make_shared<B>(log, "B"); },
                         std::function<void(B&)>(disposeHook));
    root->provideLazy<C>(
        [&](Registry& r) {
          r.read<B>();
          return std::make_shared<C>(log, "C");
        },
        std::function<void(C&)>(disposeHook));
    root->provideLazy<D>([&] { return std::make_shared<D>(log, "D"); });
    auto child = root->createChild();
    child->provide<int>(std::make_shared<int>(1), std::function<void(int&)>([&](int&) { log.push_back("dispose child"); }));
    root->read<C>();
    log.push_back("teardown");
  }
  EXPECT_EQ(log, (Lines{"teardown", "dispose child", "dispose C", "destroy C", "dispose B", "destroy B",
                        "dispose A", "destroy A"}));
}

TEST(RegistryTest, CyclesAndFailingFactoriesGiveTypedErrors) {
  auto root = Registry::createRoot();
  root->provideLazy<int>([](Registry& r) { return std::make_shared<int>(*r.read<int>()); });
  EXPECT_THROW(root->read<int>(), ProviderError);
  int attempts = 0;
  root->provideLazy<std::string>([&]() -> std::shared_ptr<std::string> {
    if (++attempts == 1) throw std::runtime_error("not yet");
    return std::make_shared<std::string>("second try");
  });
  EXPECT_THROW(root->read<std::string>(), std::runtime_error);
  EXPECT_EQ(*root->read<std::string>(), "second try");
  root->provideLazy<double>([] { return std::shared_ptr<double>(); });
  EXPECT_THROW(root->read<double>(), ProviderError);
}

TEST(RegistryTest, ThrowingDisposeHookDoesNotStopTeardown) {
  Lines log;
  auto root = Registry::createRoot();
  root->provide<A>(std::make_shared<A>(log, "A"));
  root->provide<B>(std::make_shared<B>(log, "B"), std::function<void(B&)>([](B&) { throw std::runtime_error("dispose failed"); }));
  root->dispose();
  EXPECT_EQ(log, (Lines{"destroy B", "destroy A"}));
  EXPECT_FALSE(root->contains<A>());
}

}  // namespace
}  // namespace platform
