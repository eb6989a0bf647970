#include "varnook/common/left_nav/customer_navigation_width.h"

#include <gtest/gtest.h>

#include <limits>

#include "varnook/routing/known_routes.h"
#include "varnook/routing/routes/dataset_routes.h"
#include "varnook/routing/routes/profile_routes.h"

namespace varnook {
namespace {

using namespace routing;
using ostrel_api::UserType;

RoutePageFrameConfig pageConfig() { return RoutePageFrameConfig{}; }

TEST(CustomerNavigationWidth, DocksByWidthAndTextScale) {
  HomePath home;
  struct Case {
    double width, scale, docked;
  };
  const Case cases[] = {
      {1048, 1, 208}, {1030, 1, 176}, {1015, 1, 0},   {1572, 1.5, 312}, {1524, 1.5, 264},
      {1523, 1.5, 0}, {1048, 0.8, 208}, {std::numeric_limits<double>::infinity(), 1, 0},
      {1200, std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(customerNavigationWidth(pageConfig(), false, &home, UserType::customer, c.width, c.scale), c.docked)
        << c.width << " at " << c.scale;
  }
}

TEST(CustomerNavigationWidth, OnlyCustomersOnListedRoutesWithAPlainToolbar) {
  HomePath home;
  SessionsHomePath sessions;
  DatasetOverviewPath dataset(ProfilePath("ann"), "cars");
  OrganizationMembersPath members("acme");
  auto width = [](const RoutePageFrameConfig& config, bool items, const RoutePath* route,
                  std::optional<UserType> type) { return customerNavigationWidth(config, items, route, type, 1200, 1); };
  EXPECT_EQ(width(pageConfig(), false, &members, UserType::customer), 208);
  EXPECT_EQ(width(pageConfig(), false, &sessions, UserType::customer), 0);
  EXPECT_EQ(width(pageConfig(), false, &dataset, UserType::customer), 0);
  EXPECT_EQ(width(pageConfig(), true, &home, UserType::customer), 0);
  EXPECT_EQ(width(pageConfig(), false, &home, UserType::coworker), 0);
  EXPECT_EQ(width(pageConfig(), false, &home, std::nullopt), 0);
  EXPECT_EQ(width(RoutePageFrameConfig::placeholder(), false, &home, UserType::customer), 0);
  RoutePageFrameConfig bare;
  bare.hideStandardChrome = true;
  EXPECT_EQ(width(bare, false, &home, UserType::customer), 0);
  EXPECT_EQ(width(pageConfig(), false, nullptr, UserType::customer), 0);
}

}  // namespace
}  // namespace varnook
