#include "mcap_visualizer/src/mcap/file_provider/cache/mcap_cache_warmer.h"

#include <gtest/gtest.h>

#include "mcap_visualizer/src/mcap/file_provider/remote_file_provider_stub.h"
#include "mcap_visualizer/src/mcap/shared_result.h"
#include "mcap_visualizer/src/mcap/testing/task_runner.h"

namespace mcap_visualizer {
namespace {

using testing::run;

// A warm cache that records every call; ranges it holds, ranges whose warm fails, and a gate
// that holds warms until released.
class FakeWarmSource : public McapWarmableSource {
 public:
  bool usable = true;
  std::set<std::int64_t> cachedStarts;
  std::set<std::int64_t> failingStarts;
  std::vector<std::int64_t> probed;
  std::vector<std::int64_t> warmed;
  std::function<void(std::int64_t)> onProbe;
  bool holdWarms = false;
  SharedResult<bool> gate;

  QCoro::Task<bool> ensureWarmCache() override { co_return usable; }
  QCoro::Task<bool> isRangeCached(std::int64_t start, std::int64_t) override {
    probed.push_back(start);
    if (onProbe) onProbe(start);
    co_return cachedStarts.count(start) != 0;
  }
  QCoro::Task<void> warmRange(std::int64_t start, std::int64_t) override {
    warmed.push_back(start);
    if (holdWarms) {
      SharedResult<bool> g = gate;
      co_await g.wait();
    }
    if (failingStarts.count(start)) throw std::runtime_error("warm failed");
  }
};

class FixedBudget : public McapRangeCacheBudget {
 public:
  explicit FixedBudget(std::optional<std::int64_t> maxBytes) : maxBytes_(maxBytes) {}
  QCoro::Task<std::int64_t> resolveMaxBytes() override {
    if (!maxBytes_) throw std::runtime_error("no budget");
    co_return *maxBytes_;
  }

 private:
  std::optional<std::int64_t> maxBytes_;
};

std::vector<McapWarmRange> fiveRanges() {
  std::vector<McapWarmRange> r;
  for (std::int64_t i = 0; i < 5; ++i) r.push_back({i * 100, i * 100 + 100});
  return r;
}

struct Recorded {
  std::vector<McapWarmProgress> published;
  void attach(McapCacheWarmer& w) {
    w.addListener([this](const McapWarmProgress& p) { published.push_back(p); });
  }
};

TEST(McapCacheWarmerTest, NoRangesPublishesNothing) {
  auto source = std::make_shared<FakeWarmSource>();
  auto warmer = std::make_shared<McapCacheWarmer>(std::vector<McapWarmRange>{}, source);
  Recorded r;
  r.attach(*warmer);
  run(warmer->start());
  EXPECT_TRUE(r.published.empty());
}

TEST(McapCacheWarmerTest, RefusedSourcePublishesOnce) {
  // This platform's remote source never offers its warm cache.
  auto warmer = std::make_shared<McapCacheWarmer>(fiveRanges(), std::make_shared<RemoteFileProvider>());
  Recorded r;
  r.attach(*warmer);
  run(warmer->start());
  ASSERT_EQ(r.published.size(), 1u);
  EXPECT_EQ(r.published[0], McapWarmProgress::zero.copyWith({.total = 5, .refused = true}));
  EXPECT_FALSE(r.published[0].running);
}

TEST(McapCacheWarmerTest, VisitsFromTheCursorAndFollowsRetargets) {
  auto source = std::make_shared<FakeWarmSource>();
  auto warmer = std::make_shared<McapCacheWarmer>(fiveRanges(), source);
  warmer->retarget(3);
  run(warmer->start());
  EXPECT_EQ(source->probed, (std::vector<std::int64_t>{300, 400, 0, 100, 200}));

  auto source2 = std::make_shared<FakeWarmSource>();
  auto warmer2 = std::make_shared<McapCacheWarmer>(fiveRanges(), source2);
  warmer2->retarget(3);
  source2->onProbe = [&](std::int64_t start) {
    if (start == 400) warmer2->retarget(1);
  };
  warmer2->retarget(-1);
  warmer2->retarget(5);
  run(warmer2->start());
  EXPECT_EQ(source2->probed, (std::vector<std::int64_t>{300, 400, 100, 200, 0}));
  run(warmer2->start());  // runs at most once
  EXPECT_EQ(source2->probed.size(), 5u);
}

TEST(McapCacheWarmerTest, CountsCachedOverBudgetFetchedAndFailed) {
  auto source = std::make_shared<FakeWarmSource>();
  source->cachedStarts = {0};
  source->failingStarts = {200};
  std::vector<McapWarmRange> ranges = {{0, 100}, {100, 400'000'100}, {200, 300}, {300, 1'573'164}};
  auto warmer = std::make_shared<McapCacheWarmer>(ranges, source);  // default budget: 300 MiB
  Recorded r;
  r.attach(*warmer);
  run(warmer->start());
  EXPECT_EQ(source->warmed, (std::vector<std::int64_t>{200, 300}));
  const McapWarmProgress& last = r.published.back();
  EXPECT_EQ(last, (McapWarmProgress{4, 4, 1, 1, 1, 1, 1'572'864, false, false}));
  EXPECT_EQ(r.published.size(), 6u);  // running, one per range, final
  EXPECT_TRUE(r.published[0].running);
  EXPECT_EQ(last.toString(),
            "McapWarmProgress(4/4 settled, cached=1 fetched=1 failed=1 overBudget=1 1.5MB running=false refused=false)");
}

TEST(McapCacheWarmerTest, BudgetIsSixtyPercentOfTheCacheOrTheFallback) {
  auto source = std::make_shared<FakeWarmSource>();
  auto a = std::make_shared<McapCacheWarmer>(fiveRanges(), source);
  EXPECT_EQ(run(a->resolveBudget_()), 314'572'800);
  auto b = std::make_shared<McapCacheWarmer>(fiveRanges(), source, std::make_shared<FixedBudget>(1001));
  EXPECT_EQ(run(b->resolveBudget_()), 600);
  auto c = std::make_shared<McapCacheWarmer>(fiveRanges(), source, std::make_shared<FixedBudget>(std::nullopt));
  EXPECT_EQ(run(c->resolveBudget_()), 314'572'800);
}

TEST(McapCacheWarmerTest, DisposeDuringAWarmSilencesAndEndsAfterThatRange) {
  auto source = std::make_shared<FakeWarmSource>();
  source->holdWarms = true;
  auto warmer = std::make_shared<McapCacheWarmer>(fiveRanges(), source);
  Recorded r;
  r.attach(*warmer);
  auto started = testing::start(warmer->start());
  EXPECT_FALSE(started->done);
  const std::size_t before = r.published.size();
  warmer->dispose();
  warmer->dispose();
  source->gate.complete(true);
  EXPECT_TRUE(started->done);
  EXPECT_EQ(r.published.size(), before);
  EXPECT_EQ(source->warmed.size(), 1u);
}

}  // namespace
}  // namespace mcap_visualizer
