#include "ostrel_common/loaders/cuboids_loader_cubit.h"

#include <gtest/gtest.h>

#include "ostrel_common/loaders/testing/loader_test_env.h"

namespace ostrel_common {
namespace {

using loader_testing::StateLog;
using platform::testing::FakeResponse;
using platform::testing::waitUntil;

const LidarFrameKey A{"a", 0};
const LidarFrameKey B{"b", 1};
const LidarFrameKey C{"c", 2};

std::string cuboid(const std::string& objectId, const std::string& label = "car") {
  return R"({"coordinate_system":"world","label":")" + label + R"(","object_id":")" + objectId +
         R"(","position":{"px":1,"py":2,"pz":3},"dimensions":{"dx":4,"dy":2,"dz":1.5},"rotation":{"qx":0,"qy":0,"qz":0,"qw":1}})";
}
const std::string kId1 = "6a1f0c1e-2b3d-4e5f-8a9b-0c1d2e3f4a51";
const std::string kId2 = "6a1f0c1e-2b3d-4e5f-8a9b-0c1d2e3f4a52";

class CuboidsLoaderTest : public loader_testing::LoaderTest {};

TEST_F(CuboidsLoaderTest, DownloadsEveryFileAndSkipsWhatIsMissingOrBroken) {
  server.on("GET", "/a.json", FakeResponse::json(200, "[" + cuboid(kId1) + "," + cuboid(kId2) + "]"));
  server.on("GET", "/empty.json", FakeResponse::json(200, "[]"));
  server.on("GET", "/missing.json",
            FakeResponse::text(404, "<?xml version=\"1.0\"?>\n<Error> <Code>NoSuchKey</Code><Message>gone</Message></Error>"));
  server.on("GET", "/error-page.json", FakeResponse::json(500, R"({"error":"down"})"));
  server.on("GET", "/broken.json", FakeResponse::text(200, "[{"));
  server.on("GET", "/bad-cuboid.json", FakeResponse::json(200, "[" + cuboid(kId1) + R"(,{"label":"x"}])"));
  const LidarFrameKey D{"d", 3}, E{"e", 4}, F{"f", 5};
  CuboidsLoaderCubit cubit(true, {{A, server.url("/a.json")}, {B, server.url("/empty.json")},
                                  {C, server.url("/missing.json")}, {D, server.url("/error-page.json")},
                                  {E, server.url("/broken.json")}, {F, server.url("/bad-cuboid.json")}});
  StateLog<CuboidsLoaderState> log(cubit);
  ASSERT_TRUE(cubit.state().cuboidsByFrameKey.inProgress);
  ASSERT_TRUE(waitUntil([&] { return !cubit.state().cuboidsByFrameKey.inProgress; }));
  const auto& data = *cubit.state().cuboidsByFrameKey.data;
  EXPECT_EQ(data.size(), 2u);
  EXPECT_EQ(data.at(A).size(), 2u);
  EXPECT_TRUE(data.at(B).empty());
  EXPECT_EQ(crashCount(), 2u);  // the invalid JSON and the malformed cuboid
  EXPECT_EQ(log.states.size(), 1u);
  for (const auto& request : server.requests()) EXPECT_FALSE(request.header("Cache-Control").has_value());
}

TEST_F(CuboidsLoaderTest, EmptyMapGivesAnEmptyPresentMapAndSharedFilesGoToTheFirstFrame) {
  CuboidsLoaderCubit empty(true, {});
  ASSERT_TRUE(waitUntil([&] { return empty.state().cuboidsByFrameKey.data.has_value(); }));
  EXPECT_TRUE(empty.state().cuboidsByFrameKey.data->empty());

  server.on("GET", "/shared.json", FakeResponse::json(200, "[" + cuboid(kId1) + "]"));
  CuboidsLoaderCubit shared(true, {{A, server.url("/shared.json")}, {B, server.url("/shared.json")}});
  ASSERT_TRUE(waitUntil([&] { return shared.state().cuboidsByFrameKey.data.has_value(); }));
  EXPECT_EQ(shared.state().cuboidsByFrameKey.data->size(), 1u);
  EXPECT_TRUE(shared.state().cuboidsByFrameKey.data->contains(A));
}

TEST_F(CuboidsLoaderTest, WithoutDownloadingNothingIsRequestedOrEmitted) {
  CuboidsLoaderCubit cubit(false, {{A, server.url("/a.json")}});
  platform::testing::pumpEvents(30);
  EXPECT_TRUE(cubit.state().cuboidsByFrameKey.isIdle());
  EXPECT_EQ(server.requestCount(), 0u);
  cubit.onOstrelCuboidsLoaded({{A, {}}}, true);
  EXPECT_TRUE(cubit.state().sensorDataComplete);
  EXPECT_EQ(cubit.state().ostrelCuboids.size(), 1u);
}

TEST_F(CuboidsLoaderTest, CloseDuringTheDownloadEmitsNothing) {
  FakeResponse held = FakeResponse::json(200, "[]");
  held.holdUntil = "a";
  server.on("GET", "/a.json", held);
  auto cubit = std::make_unique<CuboidsLoaderCubit>(true, FrameUrls{{A, server.url("/a.json")}});
  ASSERT_TRUE(waitUntil([&] { return server.requestCount() == 1; }));
  cubit->close();
  server.release("a");
  platform::testing::pumpEvents(50);
  EXPECT_TRUE(cubit->state().cuboidsByFrameKey.inProgress);
  cubit.reset();
  platform::testing::pumpEvents(20);
}

TEST(CuboidsMerge, ExportCuboidsWinAndAFileGivesOneCuboidPerObject) {
  const auto parse = [](const std::string& id, const std::string& label) {
    return PointCloudCuboid::fromJson(nlohmann::ordered_json::parse(cuboid(id, label)));
  };
  CuboidsLoaderState state;
  state.ostrelCuboids = {{A, {parse(kId1, "export")}}};
  state.cuboidsByFrameKey =
      AsyncResource<CuboidsByFrame>::loaded({{A, {parse(kId1, "file"), parse(kId2, "first"), parse(kId2, "second")}},
                                              {B, {parse(kId1, "only-file")}}});
  const auto merged = state.ostrelAndS3FileCuboids();
  ASSERT_EQ(merged.at(A).size(), 2u);
  EXPECT_EQ(merged.at(A)[0].label(), "export");
  EXPECT_EQ(merged.at(A)[1].label(), "first");
  EXPECT_EQ(merged.at(B).size(), 1u);
}

}  // namespace
}  // namespace ostrel_common
