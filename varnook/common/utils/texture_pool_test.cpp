#include "varnook/common/utils/texture_pool.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ostrel_common/models/support/model_errors.h"
#include "platform/async/fake_time.h"
#include "platform/testing/task_runner.h"

namespace varnook::common {
namespace {

using platform::testing::run;

class FakeTexture : public PooledTexture {
 public:
  explicit FakeTexture(int* disposed) : disposed_(disposed) {}
  void dispose() override { ++*disposed_; }

 private:
  int* disposed_;
};

struct Fixture {
  platform::FakeClock clock;
  platform::FakeTimerService timers{clock};
  std::vector<std::string> requested;
  std::map<std::string, platform::SharedFuture<std::shared_ptr<PooledTexture>>> answers;
  int disposed = 0;
  TexturePool pool{[this](std::string address) -> QCoro::Task<std::shared_ptr<PooledTexture>> {
                     requested.push_back(address);
                     auto& f = answers[address];
                     if (!f.isValid()) f = platform::SharedFuture<std::shared_ptr<PooledTexture>>::pending();
                     auto wait = f.get();
                     std::shared_ptr<PooledTexture> t = co_await std::move(wait);
                     co_return t;
                   },
                   clock, timers, TexturePool::Config{}};
  std::shared_ptr<PooledTexture> texture() { return std::make_shared<FakeTexture>(&disposed); }
};

const TextureKey kKey{"https://cdn/x/frame.ktx?sig=1", "https://cdn/x/frame-gpu.ktx?sig=1"};

TEST(TexturePool, SharesOneLoadCountsReferencesAndDisposesAfterTwentySeconds) {
  Fixture f;
  auto a = f.pool.retainPooled(kKey);
  auto b = f.pool.retainPooled(TextureKey::fromDynamic(nlohmann::ordered_json{{"url", kKey.url}, {"gpuUrl", *kKey.gpuUrl}}));
  EXPECT_EQ(f.requested, std::vector<std::string>{kKey.url}) << "one download, and never the GPU address";
  EXPECT_EQ(f.pool.referenceCount(kKey), 2);
  auto tex = f.texture();
  f.answers[kKey.url].complete(tex);
  EXPECT_EQ(run(std::move(a)), tex);
  EXPECT_EQ(run(std::move(b)), tex);
  EXPECT_EQ(tex->userData.at("imageUrl"), kKey.url);
  EXPECT_EQ(tex->userData.at("gpuImageUrl"), *kKey.gpuUrl);

  f.pool.release(kKey);
  f.pool.release(kKey);
  EXPECT_EQ(run(f.pool.retainPooled(kKey)), tex) << "cached while young";
  EXPECT_EQ(f.requested.size(), 1u);
  f.pool.release(kKey);
  f.timers.advance(std::chrono::seconds(20));
  EXPECT_EQ(f.disposed, 0);
  f.timers.advance(std::chrono::milliseconds(900));
  EXPECT_EQ(f.disposed, 1);
  EXPECT_EQ(f.pool.size(), 0u);
}

TEST(TexturePool, FailuresAddressesAndKeys) {
  Fixture f;
  f.pool.release(kKey);  // never retained: nothing
  EXPECT_EQ(f.pool.size(), 0u);
  auto a = f.pool.retainPooled(kKey);
  auto b = f.pool.retainPooled(kKey);
  f.answers[kKey.url].fail(std::make_exception_ptr(KtxNetworkException("404")));
  EXPECT_THROW(run(std::move(a)), KtxNetworkException);
  EXPECT_THROW(run(std::move(b)), KtxNetworkException);
  f.answers.erase(kKey.url);
  auto again = f.pool.retainPooled(kKey);
  EXPECT_EQ(f.requested.size(), 2u) << "a later retain tries again";
  f.answers[kKey.url].complete(f.texture());
  EXPECT_TRUE(run(std::move(again)));

  EXPECT_THROW(run(f.pool.retainPooled({"https://cdn/frame.ktx", std::nullopt})), UnimplementedTextureLoader);
  EXPECT_THROW(run(f.pool.retainPooled({"https://cdn/frame.ktx2?x", std::nullopt})), UnimplementedTextureLoader);
  f.pool.useGpuTextures = true;
  auto gpu = f.pool.retainPooled({"https://cdn/y.ktx?a", "https://cdn/y-gpu.KTX.gz?a"});
  EXPECT_EQ(f.requested.back(), "https://cdn/y-gpu.KTX.gz?a");
  f.answers["https://cdn/y-gpu.KTX.gz?a"].complete(f.texture());
  run(std::move(gpu));

  EXPECT_THROW(TextureKey::fromDynamic(nlohmann::ordered_json{{"url", 5}}), ostrel_common::ArgumentError);
  EXPECT_THROW(TextureKey::fromDynamic(nlohmann::ordered_json("x")), ostrel_common::ArgumentError);
}

}  // namespace
}  // namespace varnook::common
