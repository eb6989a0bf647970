#include "mcap_visualizer/src/mcap/file_provider/file_provider.h"

#include <gtest/gtest.h>

#include "mcap_visualizer/src/mcap/file_provider/cache/mcap_range_cache_stub.h"
#include "mcap_visualizer/src/mcap/file_provider/memory_file_provider.h"
#include "mcap_visualizer/src/mcap/file_provider/remote_file_provider_stub.h"
#include "mcap_visualizer/src/mcap/testing/task_runner.h"

namespace mcap_visualizer {
namespace {

using testing::run;

TEST(StrongMcapEtagTest, Table) {
  const std::vector<std::pair<std::optional<std::string>, std::optional<std::string>>> cases = {
      {"\"abc\"", "abc"}, {"abc", "abc"},   {"W/\"abc\"", std::nullopt}, {"*", std::nullopt},
      {"\"\"", std::nullopt}, {"\"", std::nullopt}, {"a c", std::nullopt}, {std::nullopt, std::nullopt},
      {"\"a\"b\"", std::nullopt}, {"\xC3\xA9", "\xC3\xA9"}, {"", std::nullopt}};
  for (const auto& [input, expected] : cases) {
    EXPECT_EQ(strongMcapEtag(input), expected) << input.value_or("<none>");
  }
}

TEST(MemoryFileProviderTest, ReadsAreClampedViews) {
  std::vector<std::uint8_t> data(100);
  for (int i = 0; i < 100; ++i) data[i] = static_cast<std::uint8_t>(i);
  MemoryFileProvider provider(Bytes::fromVector(data));
  auto suffix = run(provider.readSuffix(131072));
  EXPECT_EQ(suffix.bytes.size(), 100u);
  EXPECT_EQ(suffix.fileSize, 100);
  EXPECT_EQ(run(provider.readSuffix(10)).bytes[0], 90);
  EXPECT_EQ(run(provider.readBytes(0, 4096)).size(), 100u);
  Bytes tail = run(provider.readBytes(90, 200));
  EXPECT_EQ(tail.size(), 10u);
  EXPECT_EQ(tail.data(), provider.bytes().data() + 90);
  EXPECT_THROW(run(provider.readBytes(101, 200)), RangeError);
  EXPECT_THROW(run(provider.readBytes(-1, 10)), RangeError);
  EXPECT_THROW(run(provider.readBytes(50, 40)), RangeError);
  EXPECT_NO_THROW(run(provider.close()));
}

TEST(RemoteFileProviderTest, EveryReadFailsOnThisPlatform) {
  RemoteFileProvider provider;
  try {
    run(provider.readBytes(0, 10));
    FAIL();
  } catch (const UnsupportedError& e) {
    EXPECT_STREQ(e.what(), "RemoteFileProvider is not available on this platform");
  }
  EXPECT_THROW(run(provider.readSuffix(10)), UnsupportedError);
  EXPECT_THROW(run(provider.warmRange(0, 10)), UnsupportedError);
  EXPECT_FALSE(run(provider.ensureWarmCache()));
  EXPECT_FALSE(run(provider.isRangeCached(0, 10)));
  EXPECT_NO_THROW(run(provider.close()));
  EXPECT_EQ(provider.warmableSource(), &provider);
  EXPECT_EQ(run(McapRangeCache::instance()->resolveMaxBytes()), 524'288'000);
}

}  // namespace
}  // namespace mcap_visualizer
