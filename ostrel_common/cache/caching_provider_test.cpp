#include "ostrel_common/cache/caching_provider.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace ostrel_common {
namespace {

TEST(CachingProviderTest, FactoryRunsOncePerKeyAndSeedsWin) {
  int made = 0;
  CachingProvider<std::string, std::shared_ptr<int>> provider([&](const std::string& key) {
    ++made;
    return std::make_shared<int>(int(key.size()));
  });
  const auto first = provider.get("abc");
  EXPECT_EQ(provider.get("abc"), first);
  EXPECT_EQ(made, 1);

  bool called = false;
  provider.putToCache("abc", [&] {
    called = true;
    return std::make_shared<int>(0);
  });
  EXPECT_FALSE(called);
  EXPECT_EQ(provider.get("abc"), first);

  provider.putToCache("seeded", [] { return std::make_shared<int>(42); });
  EXPECT_EQ(*provider.get("seeded"), 42);
  EXPECT_EQ(made, 1);

  CachingProvider<int, std::shared_ptr<int>> empty([](int) { return std::shared_ptr<int>(); });
  EXPECT_THROW(empty.get(1), std::logic_error);
}

}  // namespace
}  // namespace ostrel_common
