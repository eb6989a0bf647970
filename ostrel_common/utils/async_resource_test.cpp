#include "ostrel_common/utils/async_resource.h"

#include <gtest/gtest.h>

#include "ostrel_api/client/api_http_exception.h"

#include <stdexcept>

namespace ostrel_common {
namespace {

using R = AsyncResource<int>;

TEST(AsyncResourceTest, CopyWithKeepsWhatIsNotGivenAndAlwaysCarriesProgress) {
  const auto error = std::make_exception_ptr(std::runtime_error("x"));
  const R loadedWithError{5, false, std::nullopt, error};
  EXPECT_EQ(loadedWithError.copyWith({}), loadedWithError);
  const auto refreshing = loadedWithError.copyWith({.inProgress = true});
  EXPECT_EQ(refreshing.data, 5);
  EXPECT_EQ(refreshing.error, error);

  const R transferring{std::nullopt, true, 0.25, nullptr};
  const auto done = transferring.copyWith({.data = Nullable<int>(7), .inProgress = false});
  EXPECT_EQ(done.progress, 0.25);
  EXPECT_EQ(done.data, 7);

  const auto cleared = loadedWithError.copyWith({.data = Nullable<int>(std::nullopt), .error = nullptr});
  EXPECT_TRUE(cleared.isIdle());
}

TEST(AsyncResourceTest, EqualityFollowsTheExceptionObject) {
  const auto error = std::make_exception_ptr(std::runtime_error("x"));
  EXPECT_EQ(R::failed(error), R::failed(error));
  EXPECT_NE(R::failed(error), R::failed(std::make_exception_ptr(std::runtime_error("x"))));
  // REST errors are values: equal ones make equal states, whatever their retry delay.
  const auto rest = [](int status, std::optional<int> retryAfter) {
    return std::make_exception_ptr(ostrel_api::ApiHttpException(status, "{}", retryAfter));
  };
  EXPECT_EQ(R::failed(rest(503, 1)), R::failed(rest(503, 30)));
  EXPECT_NE(R::failed(rest(503, 1)), R::failed(rest(500, 1)));
  EXPECT_NE(R::failed(rest(503, 1)), R::failed(error));
  EXPECT_TRUE(R::idle().isIdle());
  EXPECT_FALSE(R::loading().isIdle());
  EXPECT_FALSE(R::loaded(0).isIdle());
  EXPECT_NE(R::loaded(1), R::loaded(2));
}

}  // namespace
}  // namespace ostrel_common
