#include "ostrel_common/utils/paginated_data.h"

#include <gtest/gtest.h>

namespace ostrel_common {
namespace {

TEST(PaginatedDataTest, NextCursorComesFromTheLinkQuery) {
  EXPECT_EQ(getNextCursorFromNextUriString(std::nullopt), std::nullopt);
  EXPECT_EQ(getNextCursorFromNextUriString(""), std::nullopt);
  EXPECT_EQ(getNextCursorFromNextUriString("https://api.example/licenses/?page=2"), std::nullopt);
  EXPECT_EQ(getNextCursorFromNextUriString("https://api.example/licenses/?cursor=cD0y%3D&limit=5"), "cD0y=");
  EXPECT_EQ(getNextCursorFromNextUriString("/licenses/?cursor=abc"), "abc");
  EXPECT_EQ(getNextCursorFromNextUriString("::not a url::"), std::nullopt);
}

}  // namespace
}  // namespace ostrel_common
