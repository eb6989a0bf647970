#include <gtest/gtest.h>

#include "varnook/common/query_parameters.h"
#include "varnook/common/rect_query_param_serializer.h"
#include "varnook/common/settings_menu_ids.h"
#include "varnook/common/uri_text.h"
#include "varnook/common/uuid_text.h"

namespace varnook::common {
namespace {

TEST(UuidTextTest, UsualFormsOnly) {
  const std::string canonical = "3f2b8c1e-9a4d-4e6f-8b2a-1c0d9e8f7a6b";
  for (const std::string text : {canonical, std::string("3F2B8C1E-9A4D-4E6F-8B2A-1C0D9E8F7A6B"),
                                 "{" + canonical + "}", "urn:uuid:" + canonical,
                                 std::string("3f2b8c1e9a4d4e6f8b2a1c0d9e8f7a6b")}) {
    ASSERT_TRUE(Uuid::parse(text)) << text;
    EXPECT_EQ(Uuid::parse(text)->toString(), canonical);
  }
  for (const std::string text : {std::string(""), std::string("3f2b8c1e-9a4d-4e6f-8b2a-1c0d9e8f7a6"),
                                 std::string("3f2b8c1e9a4d-4e6f-8b2a-1c0d9e8f7a6b0"), "{" + canonical,
                                 std::string("3g2b8c1e-9a4d-4e6f-8b2a-1c0d9e8f7a6b")}) {
    EXPECT_FALSE(Uuid::parse(text)) << text;
  }
  EXPECT_TRUE(parseUserUidRouteToken("uid-" + canonical));
  EXPECT_FALSE(parseUserUidRouteToken(canonical));
}

TEST(SafeLocalRedirectTest, KeepsOnlyPathsInsideTheApp) {
  EXPECT_EQ(safeLocalRedirect("/projects/a?x=1"), "/projects/a?x=1");
  for (const char* target : {"", "//evil.com", "/\\evil.com", "/a\\b", "https://evil.com", "projects/a",
                             "/\t/evil.com", "/a\nb"}) {
    EXPECT_EQ(safeLocalRedirect(target), "/waitlist") << target;
  }
  EXPECT_EQ(safeLocalRedirect("//evil.com", ""), "");
}

TEST(SettingsMenuIdsTest, SegmentsAndOldValues) {
  EXPECT_EQ(PersonalSettingsMenuIdMapper::fromPathSegment("billing"), PersonalSettingsMenuId::profile);
  EXPECT_EQ(PersonalSettingsMenuIdMapper::fromLegacyQueryParam("security"), PersonalSettingsMenuId::keys);
  EXPECT_EQ(PersonalSettingsMenuIdMapper::fromPathSegment("security"), PersonalSettingsMenuId::security);
  EXPECT_EQ(PersonalSettingsMenuIdMapper::fromLegacyQueryParam(std::nullopt), PersonalSettingsMenuId::profile);
  EXPECT_EQ(PersonalSettingsMenuIdMapper::toPathSegment(PersonalSettingsMenuId::earnCredit), "earn-credit");
  EXPECT_EQ(OrgSettingsMenuIdMapper::fromPathSegment("roles"), OrgSettingsMenuId::general);
  EXPECT_EQ(OrgSettingsMenuIdMapper::fromPathSegment("members"), OrgSettingsMenuId::members);
  EXPECT_EQ(OrgSettingsMenuIdMapper::fromLegacyQueryParam("account"), OrgSettingsMenuId::general);
}

TEST(RectQueryParamTest, ThreeDecimalsAndFailSafeReading) {
  EXPECT_EQ(RectQueryParamSerializer::toQueryParamValueString({0, 12.5, 640, 480.25}), "0.000:12.500:640.000:480.250");
  EXPECT_EQ(RectQueryParamSerializer::toQueryParamValueString({1.0 / 3, 0, 0, 0}).substr(0, 5), "0.333");
  EXPECT_EQ(RectQueryParamSerializer::fromStringFailSafe("1:2:3:4:5"), (QueryRect{1, 2, 3, 4}));
  for (const char* bad : {"1:2:3", "1:2:x:4", "nan:1:2:3", "inf:1:2:3", "", "1:2:3:"}) {
    EXPECT_FALSE(RectQueryParamSerializer::fromStringFailSafe(std::string(bad))) << bad;
  }
  EXPECT_FALSE(RectQueryParamSerializer::fromStringFailSafe(std::nullopt));
  // The largest values are written in full and read back.
  const QueryRect huge{1e308, -1e308, 0, 0};
  EXPECT_EQ(RectQueryParamSerializer::fromStringFailSafe(RectQueryParamSerializer::toQueryParamValueString(huge)), huge);
}

TEST(QueryParametersTest, PreparedValuesAndCodec) {
  const QueryParameters all = splitQuery("a=1&b=2&a=3&c&&d=x+y%2B%zz");
  EXPECT_EQ(*all.get("a"), "3");
  EXPECT_EQ(all.entries()[0].second, (std::vector<std::string>{"1", "3"}));
  EXPECT_EQ(*all.get("c"), "");
  EXPECT_EQ(*all.get("d"), "x y+%zz");
  const QueryParameters prepared = getPreparedQueryParametersAll(all);
  EXPECT_EQ(prepared, all);
  std::string printed;
  appendQuery(printed, all);
  EXPECT_EQ(printed, "?a=1&a=3&b=2&c=&d=x+y%2B%25zz");
  EXPECT_EQ(splitQuery(printed.substr(1)), all);
  EXPECT_EQ(pathSegments("/a//b%2Fc/"), (std::vector<std::string>{"a", "", "b/c", ""}));
  EXPECT_TRUE(pathSegments("").empty());
  EXPECT_FALSE(parseUriReference("http://[::1/x"));
  EXPECT_FALSE(parseUriReference("http://h:8o/x"));
  EXPECT_EQ(parseUriReference("http://u@h:80/x?q#f")->path, "/x");
}

}  // namespace
}  // namespace varnook::common
