#include "ostrel_common/utils/paginated_data.h"

#include <gtest/gtest.h>

#include "ostrel_common/models/support/model_errors.h"

namespace ostrel_common {
namespace {

TEST(PaginatedDataTest, NextCursorComesFromTheLinkQuery) {
  EXPECT_EQ(getNextCursorFromNextUriString(std::nullopt), std::nullopt);
  EXPECT_EQ(getNextCursorFromNextUriString(""), std::nullopt);
  EXPECT_EQ(getNextCursorFromNextUriString("https://api.example/licenses/?page=2"), std::nullopt);
  EXPECT_EQ(getNextCursorFromNextUriString("https://api.example/licenses/?cursor=cD0y%3D&limit=5"), "cD0y=");
  EXPECT_EQ(getNextCursorFromNextUriString("/licenses/?cursor=abc"), "abc");
  EXPECT_EQ(getNextCursorFromNextUriString("https://api.example/x/?cursor=abc%3D%3D&limit=20"), "abc==");
  EXPECT_EQ(getNextCursorFromNextUriString("https://api.example/x/?cursor=a+b"), "a b");
  EXPECT_EQ(getNextCursorFromNextUriString("https://api.example/x/?cursor=first&cursor=last"), "last");
  EXPECT_EQ(getNextCursorFromNextUriString("https://api.example/x/?limit=2&cursor"), "");
  EXPECT_EQ(getNextCursorFromNextUriString("https://api.example/x/?cursors=1"), std::nullopt);
  EXPECT_THROW(getNextCursorFromNextUriString("http://[::1"), FormatException);
}

}  // namespace
}  // namespace ostrel_common
