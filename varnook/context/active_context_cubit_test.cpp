#include "varnook/context/active_context_cubit.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/testing/qt_test_env.h"
#include "platform/testing/task_runner.h"

namespace varnook {
namespace {

using platform::testing::waitUntil;

class ActiveContextTest : public platform::testing::QtTest {
 protected:
  ActiveContextCubit::GetOrganization organizations() {
    return [this](std::string slug) -> QCoro::Task<ostrel_api::OrganizationDetail> {
      asked_.push_back(slug);
      if (slug != "acme") throw std::runtime_error("404");
      ostrel_api::OrganizationDetail detail;
      detail.slug = slug;
      detail.name = "Acme";
      detail.logo = "https://cdn.example/acme.png";
      detail.role = "admin";
      co_return detail;
    };
  }
  std::unique_ptr<ActiveContextCubit> make() {
    auto cubit = std::make_unique<ActiveContextCubit>(organizations(), prefs_);
    platform::testing::pumpEvents(10);
    return cubit;
  }

  std::shared_ptr<platform::MemoryPreferenceStore> store_ = std::make_shared<platform::MemoryPreferenceStore>();
  std::shared_ptr<platform::AsyncPreferenceStore> prefs_ = std::make_shared<platform::AsyncPreferenceStore>(store_);
  std::vector<std::string> asked_;
};

TEST_F(ActiveContextTest, RestoresAStoredOrganization) {
  store_->setString(kActiveContextKey, "organization");
  store_->setString(kActiveOrgSlugKey, "acme");
  auto cubit = make();
  ASSERT_TRUE(waitUntil([&] { return cubit->state().type == ActiveContextType::organization; }));
  EXPECT_EQ(cubit->state(), (ActiveContextState{ActiveContextType::organization, "acme", "Acme",
                                                "https://cdn.example/acme.png", "admin"}));
}

TEST_F(ActiveContextTest, MissingOrUnreadableOrganizationsLeaveThePersonalContext) {
  store_->setString(kActiveContextKey, "organization");
  auto withoutSlug = make();
  EXPECT_EQ(withoutSlug->state(), ActiveContextState{});
  EXPECT_TRUE(asked_.empty());

  store_->setString(kActiveOrgSlugKey, "gone");
  auto unreadable = make();
  EXPECT_EQ(asked_, (std::vector<std::string>{"gone"}));
  EXPECT_EQ(unreadable->state(), ActiveContextState{});
  EXPECT_EQ(store_->getString(kActiveContextKey), "organization");  // both keys kept
  EXPECT_EQ(store_->getString(kActiveOrgSlugKey), "gone");

  store_->setFailReads(true);
  auto broken = make();
  EXPECT_EQ(broken->state(), ActiveContextState{});
}

TEST_F(ActiveContextTest, SwitchingStoresTheChoice) {
  auto cubit = make();
  platform::testing::run(cubit->switchToOrganization("acme"));
  EXPECT_EQ(cubit->state().organizationSlug, "acme");
  EXPECT_EQ(store_->getString(kActiveContextKey), "organization");
  EXPECT_EQ(store_->getString(kActiveOrgSlugKey), "acme");

  platform::testing::run(cubit->switchToOrganization("gone"));
  EXPECT_EQ(cubit->state().organizationSlug, "acme");
}

}  // namespace
}  // namespace varnook
