#include "varnook/common/models/user_type_checker.h"

#include <gtest/gtest.h>

namespace varnook::common {
namespace {

TEST(UserTypeChecker, FlagsByState) {
  EXPECT_EQ(userTypeFlagsOf(CurrentUserStateInitial{}), UserTypeFlags{});
  EXPECT_EQ(userTypeFlagsOf(CurrentUserUnavailable{}), UserTypeFlags{});
  ostrel_api::User staff;
  staff.type = ostrel_api::UserType::coworker;
  staff.is_staff = true;
  EXPECT_EQ(userTypeFlagsOf(CurrentUserAvailable{staff, 0}), (UserTypeFlags{false, true, true, true}));
  ostrel_api::User customer;
  customer.type = ostrel_api::UserType::customer;
  EXPECT_EQ(userTypeFlagsOf(CurrentUserAvailable{customer, 0}), (UserTypeFlags{true, false, false, true}));
}

}  // namespace
}  // namespace varnook::common
