#include "ostrel_common/loaders/intensities_loader_cubit.h"

#include <gtest/gtest.h>

#include "ostrel_common/loaders/testing/loader_test_env.h"
#include "ostrel_common/loaders/testing/olf_fixture.h"

namespace ostrel_common {
namespace {

using loader_testing::bytes;
using loader_testing::olfFile;
using loader_testing::StateLog;
using platform::testing::FakeResponse;
using platform::testing::waitUntil;

const LidarFrameKey A{"a", 0};
const LidarFrameKey B{"b", 1};
const std::string kStats = R"("_min_intensity":0,"_max_intensity":255,"_intensities_every_10_percent":[0,10,20,30,40,50,60,70,80])";

std::string oli(const std::string& payload, const std::string& extra = "") {
  return olfFile(1, R"({"_total_points":)" + std::to_string(payload.size()) + extra + "}", payload);
}

class IntensitiesLoaderTest : public loader_testing::LoaderTest {
 protected:
  std::unique_ptr<IntensitiesLoaderCubit> make(FrameUrls frames, IntensitiesLoaderCubit::ShouldLoad shouldLoad = {},
                                               IntensitiesLoaderCubit::LoadStream stream = {}) {
    return std::make_unique<IntensitiesLoaderCubit>(nullptr, std::nullopt, std::move(shouldLoad), std::move(stream),
                                                    std::move(frames), std::map<std::string, std::optional<std::string>>{});
  }
  static bool loaded(const IntensitiesLoaderCubit& c) {
    return c.state().intensities.data.has_value() && !c.state().intensities.inProgress;
  }
};

TEST_F(IntensitiesLoaderTest, LoadsAllFramesAtOnceWithTheirStatistics) {
  server.on("GET", "/a.oli", FakeResponse::text(200, oli(bytes({1, 2, 3}), "," + kStats)));
  auto cubit = make({{A, server.url("/a.oli")}, {B, server.url("/b.oli")}});
  ASSERT_TRUE(cubit->state().intensities.inProgress);
  ASSERT_TRUE(waitUntil([&] { return loaded(*cubit); }));
  const auto& data = *cubit->state().intensities.data;
  ASSERT_EQ(data.size(), 1u);  // b is missing (404) and not listed anywhere
  EXPECT_EQ(*data.at(A).data, (std::vector<std::uint8_t>{1, 2, 3}));
  ASSERT_TRUE(cubit->state().intensityMetadata);
  EXPECT_EQ(cubit->state().intensityMetadata->intensitiesEvery10Percent.back(), 80);
  EXPECT_EQ(crashCount(), 0u);
}

TEST_F(IntensitiesLoaderTest, EmptyFrameMapPublishesAnEmptyMap) {
  auto cubit = make({});
  ASSERT_TRUE(waitUntil([&] { return loaded(*cubit); }));
  EXPECT_TRUE(cubit->state().intensities.data->empty());
}

TEST_F(IntensitiesLoaderTest, NotAllowedToLoadStaysIdleUntilResumed) {
  server.on("GET", "/a.oli", FakeResponse::text(200, oli(bytes({9}))));
  bool allow = false;
  auto cubit = make({{A, server.url("/a.oli")}}, [&] { return allow; });
  EXPECT_TRUE(cubit->state().intensities.isIdle());
  cubit->resumeLoading();
  EXPECT_TRUE(cubit->state().intensities.isIdle());
  allow = true;
  cubit->resumeLoading();
  ASSERT_TRUE(waitUntil([&] { return loaded(*cubit); }));
  EXPECT_EQ(server.requestCount(), 1u);
}

TEST_F(IntensitiesLoaderTest, ResumeFetchesOnlyFramesNotLoadedBeforeTheSuspension) {
  server.on("GET", "/a.oli", FakeResponse::text(200, oli(bytes({1}))));
  FakeResponse held = FakeResponse::text(200, oli(bytes({2})));
  held.holdUntil = "b";
  server.on("GET", "/b.oli", held);
  auto cubit = make({{A, server.url("/a.oli")}, {B, server.url("/b.oli")}});
  ASSERT_TRUE(waitUntil([&] { return server.requestCount() >= 2; }));
  platform::testing::pumpEvents(100);  // a's answer arrives; b's stays held
  cubit->suspendLoading();
  EXPECT_TRUE(cubit->state().intensities.inProgress);  // left as it was
  server.release("b");
  server.clearRequests();
  cubit->resumeLoading();
  ASSERT_TRUE(waitUntil([&] { return loaded(*cubit); }));
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requests()[0].path, "/b.oli");
  EXPECT_EQ(cubit->state().intensities.data->size(), 2u);
  // A completed load is not run again.
  server.clearRequests();
  cubit->suspendLoading();
  cubit->resumeLoading();
  platform::testing::pumpEvents(50);
  EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(IntensitiesLoaderTest, ServerErrorsAreReportedAndFilesWithoutPayloadGiveEmptyArrays) {
  server.on("GET", "/a.oli", FakeResponse::text(503, "busy"));
  platform::StreamController<olf::OstrelBinaryBatchResult> files;
  std::vector<QUrl> asked;
  auto cubit = make({{B, QUrl("hub://b.oli")}}, {}, [&](const std::vector<QUrl>& urls, olf::OstrelBinaryType) {
    asked = urls;
    return std::optional(files.stream());
  });
  ASSERT_EQ(asked, std::vector<QUrl>{QUrl("hub://b.oli")});
  olf::OstrelBinary empty;
  empty.byteArraySlot().complete(olf::ByteArray());
  empty.metadataSlot().complete(olf::Metadata::object());
  files.add({empty, QUrl("hub://b.oli")});
  ASSERT_TRUE(waitUntil([&] { return loaded(*cubit); }));
  EXPECT_TRUE(cubit->state().intensities.data->at(B).data->empty());

  auto failing = make({{A, server.url("/a.oli")}});
  ASSERT_TRUE(waitUntil([&] { return loaded(*failing); }));
  EXPECT_EQ(crashCount(), 1u);
}

TEST(IntensityMetadataCheck, OnlyWholeNonDecreasingStepsWithinTheByteRangePass) {
  const auto check = [](const std::string& steps, const std::string& min = "0", const std::string& max = "255") {
    return IntensityMetadata::tryFromJson(olf::Metadata::parse(R"({"_min_intensity":)" + min + R"(,"_max_intensity":)" + max +
                                                               R"(,"_intensities_every_10_percent":)" + steps + "}"))
        .has_value();
  };
  EXPECT_TRUE(check("[0,10,20,30,40,50,60,70,80]"));
  EXPECT_TRUE(check("[0,10,20,30,40,50,60,70,80]", "0.0", "255.0"));
  EXPECT_TRUE(check("[5,5,5,5,5,5,5,5,5]"));
  EXPECT_FALSE(check("[0,10,20,30,9.5,50,60,70,80]"));
  EXPECT_FALSE(check("[0,10,20,30,40,35,60,70,80]"));
  EXPECT_FALSE(check("[0,10,20,30,40,50,60,70]"));
  EXPECT_FALSE(check("[0,10,20,30,40,50,60,70,256]"));
  EXPECT_FALSE(check("[0,10,20,30,40,50,60,70,\"80\"]"));
  EXPECT_FALSE(check("[0,10,20,30,40,50,60,70,80]", "1"));
  EXPECT_FALSE(IntensityMetadata::tryFromJson(olf::Metadata::object()).has_value());
}

}  // namespace
}  // namespace ostrel_common
