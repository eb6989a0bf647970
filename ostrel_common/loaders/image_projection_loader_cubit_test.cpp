#include "ostrel_common/loaders/image_projection_loader_cubit.h"

#include <gtest/gtest.h>

#include <map>

#include "ostrel_common/loaders/testing/loader_test_env.h"
#include "platform/async/shared_future.h"

namespace ostrel_common {
namespace {

using loader_testing::StateLog;
using platform::testing::waitUntil;

struct NamedTexture : GpuTexture {
  explicit NamedTexture(std::string n) : name(std::move(n)) {}
  std::string name;
};

// Answers each retain when the test finishes it; counts what is outstanding.
class FakePool : public TexturePool {
 public:
  QCoro::Task<std::shared_ptr<GpuTexture>> retain(TextureKey key) override {
    keys.push_back(key);
    auto answer = platform::SharedFuture<std::shared_ptr<GpuTexture>>::pending();
    pending.emplace_back(key.url, answer);
    ++outstanding;
    maxOutstanding = std::max(maxOutstanding, outstanding);
    auto result = answer.get();
    try {
      auto texture = co_await std::move(result);
      --outstanding;
      co_return texture;
    } catch (...) {
      --outstanding;
      throw;
    }
  }
  void release(const TextureKey& key) override { released.push_back(key); }

  void finish(const std::string& url) {
    for (auto& [u, answer] : pending) {
      if (u == url && !answer.isDone()) {
        answer.complete(std::make_shared<NamedTexture>(url));
        return;
      }
    }
  }
  void fail(const std::string& url, std::exception_ptr error) {
    for (auto& [u, answer] : pending) {
      if (u == url && !answer.isDone()) {
        answer.fail(error);
        return;
      }
    }
  }

  std::vector<TextureKey> keys;
  std::vector<TextureKey> released;
  std::vector<std::pair<std::string, platform::SharedFuture<std::shared_ptr<GpuTexture>>>> pending;
  int outstanding = 0;
  int maxOutstanding = 0;
};

std::string nameOf(const std::shared_ptr<GpuTexture>& t) { return static_cast<const NamedTexture&>(*t).name; }

const LidarFrameKey A{"a", 0};
const LidarFrameKey B{"b", 1};

class ImageProjectionLoaderTest : public loader_testing::LoaderTest {
 protected:
  std::shared_ptr<FakePool> pool = std::make_shared<FakePool>();
};

TEST_F(ImageProjectionLoaderTest, AtMostSixRetainsAndTexturesInImageOrder) {
  std::vector<std::string> urls;
  for (int i = 0; i < 10; ++i) urls.push_back("u" + std::to_string(i));
  ImageProjectionLoaderCubit cubit(std::nullopt, {{A, urls}, {B, {}}}, pool);
  StateLog<ImageProjectionLoaderState> log(cubit);
  ASSERT_TRUE(waitUntil([&] { return pool->keys.size() == 6; }));
  platform::testing::pumpEvents(10);
  EXPECT_EQ(pool->keys.size(), 6u);
  for (int i = 9; i >= 0; --i) {
    pool->finish("u" + std::to_string(i));  // later images end first
    platform::testing::pumpEvents(1);
  }
  ASSERT_TRUE(waitUntil([&] { return pool->keys.size() == 10; }));
  for (int i = 0; i < 10; ++i) pool->finish("u" + std::to_string(i));
  ASSERT_TRUE(waitUntil([&] { return cubit.state().textures.data.has_value(); }));
  EXPECT_LE(pool->maxOutstanding, 6);
  const auto& textures = *cubit.state().textures.data;
  ASSERT_EQ(textures.at(A).size(), 10u);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(nameOf(textures.at(A)[i]), "u" + std::to_string(i));
  EXPECT_TRUE(textures.at(B).empty());
  EXPECT_EQ(log.states.size(), 1u);  // the in-progress state came before the log listened
}

TEST_F(ImageProjectionLoaderTest, GpuUrlsOnlyWhereKnownAndNotEmpty) {
  ImageProjectionLoaderCubit cubit(FrameImageUrls{{A, {"g0", ""}}}, {{A, {"u0", "u1", "u2"}}}, pool);
  ASSERT_TRUE(waitUntil([&] { return pool->keys.size() == 3; }));
  EXPECT_EQ(pool->keys[0], (TextureKey{"u0", "g0"}));
  EXPECT_EQ(pool->keys[1], (TextureKey{"u1", std::nullopt}));
  EXPECT_EQ(pool->keys[2], (TextureKey{"u2", std::nullopt}));
  for (const char* u : {"u0", "u1", "u2"}) pool->finish(u);
  ASSERT_TRUE(waitUntil([&] { return cubit.state().textures.data.has_value(); }));
}

TEST_F(ImageProjectionLoaderTest, AFailedTextureEndsItsFramesListAndOnlyOtherErrorsAreReported) {
  ImageProjectionLoaderCubit cubit(std::nullopt, {{A, {"u0", "u1", "u2"}}, {B, {"v0"}}}, pool);
  ASSERT_TRUE(waitUntil([&] { return pool->keys.size() == 4; }));
  pool->finish("u0");
  pool->fail("u1", std::make_exception_ptr(KtxNetworkException("offline")));
  pool->finish("u2");
  pool->fail("v0", std::make_exception_ptr(std::runtime_error("bad texture")));
  ASSERT_TRUE(waitUntil([&] { return cubit.state().textures.data.has_value(); }));
  const auto& textures = *cubit.state().textures.data;
  ASSERT_EQ(textures.at(A).size(), 1u);
  EXPECT_EQ(nameOf(textures.at(A)[0]), "u0");
  EXPECT_TRUE(textures.at(B).empty());
  EXPECT_EQ(crashCount(), 1u);
}

TEST_F(ImageProjectionLoaderTest, CloseGivesBackEveryRetainAndEmptyMapsLoadAtOnce) {
  {
    ImageProjectionLoaderCubit cubit(std::nullopt, {{A, {"same", "same"}}}, pool);
    ASSERT_TRUE(waitUntil([&] { return pool->keys.size() == 2; }));
    pool->fail("same", std::make_exception_ptr(KtxNetworkException("x")));
    pool->finish("same");
    ASSERT_TRUE(waitUntil([&] { return cubit.state().textures.data.has_value(); }));
    cubit.close();
    EXPECT_EQ(pool->released.size(), 2u);
  }
  ImageProjectionLoaderCubit empty(std::nullopt, {}, pool);
  ASSERT_TRUE(waitUntil([&] { return empty.state().textures.data.has_value(); }));
  EXPECT_TRUE(empty.state().textures.data->empty());

  auto noOp = ImageProjectionLoaderCubit::noOp(pool);
  platform::testing::pumpEvents(10);
  EXPECT_TRUE(noOp->state().textures.isIdle());
}

TEST_F(ImageProjectionLoaderTest, ClosingWhileLoadingStartsNothingMoreAndEmitsNothing) {
  std::vector<std::string> urls(8, "u");
  auto cubit = std::make_unique<ImageProjectionLoaderCubit>(std::nullopt, FrameImageUrls{{A, urls}}, pool);
  ASSERT_TRUE(waitUntil([&] { return pool->keys.size() == 6; }));
  cubit->close();
  for (int i = 0; i < 6; ++i) pool->finish("u");
  platform::testing::pumpEvents(20);
  EXPECT_EQ(pool->keys.size(), 6u);
  EXPECT_EQ(pool->released.size(), 6u);
  EXPECT_TRUE(cubit->state().textures.inProgress);
}

}  // namespace
}  // namespace ostrel_common
