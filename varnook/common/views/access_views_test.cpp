#include "varnook/common/views/access_views.h"

#include <QLabel>
#include <gtest/gtest.h>

#include "varnook/routing/testing/shell_page_fixture.h"

namespace varnook {
namespace {

class AccessViewsTest : public varnook::testing::ShellPageFixture {};

TEST_F(AccessViewsTest, StaffPrivilegeOfTheSignedInUserOnly) {
  start(varnook::testing::userJson("11111111-2222-3333-4444-555555555555", R"(,"has_staff_privilege":true)"));
  ASSERT_TRUE(platform::testing::waitUntil([&] { return currentUserOf(userBloc->state()).has_value(); }));
  std::vector<bool> seen;
  AdminAccessCheckerView view(userBloc, [&](bool admin) {
    seen.push_back(admin);
    return new QLabel(admin ? "admin" : "user");
  });
  EXPECT_TRUE(view.isAdmin());
  ASSERT_NE(view.findChild<QLabel*>(), nullptr);
  EXPECT_EQ(view.findChild<QLabel*>()->text(), "admin");
  AdminAccessCheckerView signedOut(nullptr, [](bool admin) { return new QLabel(admin ? "admin" : "user"); });
  EXPECT_FALSE(signedOut.isAdmin());
}

}  // namespace
}  // namespace varnook
