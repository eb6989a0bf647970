#include "ostrel_common/loaders/labels_loader_cubit.h"

#include <gtest/gtest.h>

#include <map>

#include "ostrel_common/loaders/testing/loader_test_env.h"
#include "ostrel_common/loaders/testing/olf_fixture.h"

namespace ostrel_common {
namespace {

using loader_testing::bytes;
using loader_testing::olfFile;
using loader_testing::StateLog;
using platform::testing::FakeResponse;
using platform::testing::run;
using platform::testing::waitUntil;

const LidarFrameKey A{"a", 0};
const LidarFrameKey B{"b", 1};

const ListBasedSegmentationData& labelsOf(const LabelsLoaderState& s, const LidarFrameKey& k) {
  return *s.labels.data->at(k).data;
}

std::string v1(const std::string& payload) {
  return olfFile(1, R"({"_total_points":)" + std::to_string(payload.size()) + "}", payload);
}

class LabelsLoaderTest : public loader_testing::LoaderTest {
 protected:
  // Pumps events until a request for "/<name>.oll" has reached the server.
  bool requested(const std::string& name) {
    return waitUntil([&] {
      for (const auto& r : server.requests()) {
        if (r.path == "/" + name + ".oll") return true;
      }
      return false;
    });
  }
  void serveV1(const std::string& path, const std::string& payload) {
    server.on("GET", path, FakeResponse::text(200, v1(payload)));
  }
};

TEST_F(LabelsLoaderTest, InitLoadsOnceAndListsFramesWithoutLabels) {
  serveV1("/a.oll", bytes({3, 4, 5, 6}));
  LabelsLoaderCubit cubit;
  StateLog<LabelsLoaderState> log(cubit);
  const FrameUrls urls{{A, server.url("/a.oll")}, {B, server.url("/b.oll")}};
  run(cubit.init(urls));
  run(cubit.init(urls));
  EXPECT_EQ(server.requestCount(), 2u);

  ASSERT_EQ(log.states.size(), 2u);
  EXPECT_TRUE(log.states[0].labels.inProgress);
  const auto& s = cubit.state();
  EXPECT_FALSE(s.labels.inProgress);
  EXPECT_EQ(s.labels.data->size(), 1u);
  EXPECT_EQ(labelsOf(s, A).categories, (std::vector<std::uint8_t>{3, 4, 5, 6}));
  EXPECT_EQ(labelsOf(s, A).instanceIds, (std::vector<std::uint16_t>{0, 0, 0, 0}));
  ASSERT_EQ(s.errorsByFrameKey.size(), 1u);
  EXPECT_EQ(s.errorsByFrameKey.at(B).uri, server.url("/b.oll"));
  EXPECT_EQ(crashCount(), 0u);  // a missing label file is normal
}

TEST_F(LabelsLoaderTest, VersionTwoFilesCarryInstanceIdsAndMaps) {
  // Per point: category, instance id low byte, high byte.
  const std::string payload = bytes({1, 2, 0, 7, 0, 1, 9, 255, 255});
  server.on("GET", "/a.oll",
            FakeResponse::text(200, olfFile(2, R"({"_format_version":2,"_total_points":3,"instance_map":{"2":"u-2","256":"u-256"}})", payload)));
  // An instance key that is no integer ends the decoding after the labels were stored.
  server.on("GET", "/b.oll",
            FakeResponse::text(200, olfFile(2, R"({"_format_version":2,"_total_points":1,"instance_map":{"x":"u"}})", bytes({5, 1, 0}))));
  LabelsLoaderCubit cubit;
  run(cubit.init({{A, server.url("/a.oll")}, {B, server.url("/b.oll")}}));
  const auto& s = cubit.state();
  EXPECT_EQ(labelsOf(s, A).categories, (std::vector<std::uint8_t>{1, 7, 9}));
  EXPECT_EQ(labelsOf(s, A).instanceIds, (std::vector<std::uint16_t>{2, 256, 65535}));
  EXPECT_EQ(s.instanceMapByFrameKey.at(A), (InstanceMap{{2, "u-2"}, {256, "u-256"}}));
  EXPECT_EQ(labelsOf(s, B).categories, (std::vector<std::uint8_t>{5}));
  EXPECT_FALSE(s.instanceMapByFrameKey.contains(B));
  EXPECT_TRUE(s.errorsByFrameKey.empty());
  EXPECT_EQ(crashCount(), 1u);
}

TEST_F(LabelsLoaderTest, RejectedFilesGiveNoLabelsAndOnlyServerErrorsAreReported) {
  // A payload shorter than its point count (the reader refuses it), a version that is no
  // integer, a 404 and a 500.
  server.on("GET", "/short.oll",
            FakeResponse::text(200, olfFile(2, R"({"_format_version":2,"_total_points":4})", bytes({1, 0, 0}))));
  server.on("GET", "/text.oll",
            FakeResponse::text(200, olfFile(1, R"({"_format_version":"2","_total_points":1})", bytes({1}))));
  server.on("GET", "/down.oll", FakeResponse::text(500, "boom"));
  LabelsLoaderCubit cubit;
  const LidarFrameKey C{"c", 2}, D{"d", 3};
  run(cubit.init({{A, server.url("/short.oll")}, {B, server.url("/text.oll")}, {C, server.url("/down.oll")},
                  {D, server.url("/missing.oll")}}));
  const auto& s = cubit.state();
  EXPECT_TRUE(s.labels.data->empty());
  EXPECT_EQ(s.errorsByFrameKey.size(), 4u);
  EXPECT_EQ(crashCount(), 2u);  // the 500 and the undecodable version
}

olf::OstrelBinary labelFile(const std::string& metadata, const std::string& payload) {
  olf::OstrelBinary file;
  auto array = std::make_shared<ostrel_binary::Uint8Array>(payload.size());
  std::copy(payload.begin(), payload.end(), array->view().begin());
  file.byteArraySlot().complete(olf::ByteArray(array));
  file.metadataSlot().complete(olf::Metadata::parse(metadata));
  return file;
}

TEST(LabelFileDecoding, PointCountsAndVersions) {
  std::optional<ListBasedSegmentationData> labels;
  std::optional<InstanceMap> map;
  // Version 2 without a point count: 3n + 2 bytes give n points.
  decodeLabelFile(labelFile(R"({"_format_version":2})", bytes({1, 1, 0, 2, 2, 0, 9, 9})), labels, map);
  EXPECT_EQ(labels->categories, (std::vector<std::uint8_t>{1, 2}));
  EXPECT_EQ(labels->instanceIds, (std::vector<std::uint16_t>{1, 2}));
  // Any version other than 2 reads one category per byte.
  decodeLabelFile(labelFile(R"({"_format_version":7})", bytes({4, 5})), labels, map);
  EXPECT_EQ(labels->instanceIds, (std::vector<std::uint16_t>{0, 0}));
  try {
    decodeLabelFile(labelFile(R"({"_format_version":2,"_total_points":4})", bytes({1, 0, 0})), labels, map);
    FAIL();
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "V2 interleaved data too short: expected 12 bytes, got 3");
  }
  EXPECT_THROW(decodeLabelFile(labelFile(R"({"_format_version":2,"_total_points":1.5})", bytes({1})), labels, map), std::exception);
}

TEST_F(LabelsLoaderTest, HistoricLoadFillsMissingFramesWithBlankLabelsAndRestoreBringsTheFirstBack) {
  server.on("GET", "/a.oll",
            FakeResponse::text(200, olfFile(2, R"({"_format_version":2,"_total_points":2,"instance_map":{"1":"obj"}})", bytes({4, 1, 0, 4, 1, 0}))));
  serveV1("/b.oll", bytes({1}));
  serveV1("/b-old.oll", bytes({8}));
  LabelsLoaderCubit cubit;
  run(cubit.init({{A, server.url("/a.oll")}, {B, server.url("/b.oll")}}));
  const auto initial = cubit.state().labels.data;

  EXPECT_TRUE(run(cubit.loadLabels({{A, server.url("/a-old.oll")}, {B, server.url("/b-old.oll")}})));
  const auto historic = cubit.state();
  EXPECT_EQ(labelsOf(historic, A).categories, (std::vector<std::uint8_t>{0, 0}));
  EXPECT_EQ(labelsOf(historic, A).instanceIds, (std::vector<std::uint16_t>{0, 0}));
  EXPECT_EQ(historic.instanceMapByFrameKey.at(A), (InstanceMap{{1, "obj"}}));
  EXPECT_EQ(labelsOf(historic, B).categories, (std::vector<std::uint8_t>{8}));
  EXPECT_EQ(historic.errorsByFrameKey.at(A).uri, server.url("/a-old.oll"));

  cubit.restoreInitialLabels();
  EXPECT_EQ(cubit.state().labels.data, initial);
  EXPECT_EQ(cubit.state().errorsByFrameKey, historic.errorsByFrameKey);
  EXPECT_EQ(cubit.state().instanceMapByFrameKey, historic.instanceMapByFrameKey);
}

TEST_F(LabelsLoaderTest, EmptyLoadEmitsOnceAfterTheCallStack) {
  LabelsLoaderCubit cubit;
  StateLog<LabelsLoaderState> log(cubit);
  auto load = platform::testing::start(cubit.loadLabels({}));
  EXPECT_TRUE(log.states.empty());
  ASSERT_TRUE(waitUntil([&] { return load->done; }));
  ASSERT_EQ(log.states.size(), 1u);
  EXPECT_TRUE(log.states[0].labels.data && log.states[0].labels.data->empty());
  EXPECT_FALSE(log.states[0].labels.inProgress);
}

TEST_F(LabelsLoaderTest, RestoreBeforeTheFirstLoadEndedGivesAbsentLabels) {
  FakeResponse held = FakeResponse::text(200, v1(bytes({1})));
  held.holdUntil = "a";
  server.on("GET", "/a.oll", held);
  LabelsLoaderCubit cubit;
  auto init = platform::testing::start(cubit.init({{A, server.url("/a.oll")}}));
  ASSERT_TRUE(requested("a"));
  cubit.restoreInitialLabels();
  EXPECT_FALSE(cubit.state().labels.data.has_value());
  EXPECT_FALSE(cubit.state().labels.inProgress);
  server.release("a");
  ASSERT_TRUE(waitUntil([&] { return init->done; }));
}

TEST_F(LabelsLoaderTest, RetryMergesFramesThatLoadNow) {
  serveV1("/a.oll", bytes({1}));
  LabelsLoaderCubit cubit;
  run(cubit.init({{A, server.url("/a.oll")}, {B, server.url("/b.oll")}}));
  ASSERT_TRUE(cubit.state().errorsByFrameKey.contains(B));

  serveV1("/b.oll", bytes({2, 2}));
  StateLog<LabelsLoaderState> log(cubit);
  run(cubit.retry({B, LidarFrameKey{"unknown", 9}}));
  ASSERT_EQ(log.states.size(), 2u);
  EXPECT_TRUE(log.states[0].labels.inProgress);
  EXPECT_EQ(log.states[0].retryingKeys, (std::unordered_set<LidarFrameKey>{B}));
  const auto& s = cubit.state();
  EXPECT_FALSE(s.labels.inProgress);
  EXPECT_TRUE(s.retryingKeys.empty());
  EXPECT_TRUE(s.errorsByFrameKey.empty());
  EXPECT_EQ(labelsOf(s, B).categories, (std::vector<std::uint8_t>{2, 2}));
  EXPECT_EQ(labelsOf(s, A).categories, (std::vector<std::uint8_t>{1}));
}

TEST_F(LabelsLoaderTest, OverlappingRetriesStayInProgressUntilTheLastEnds) {
  LabelsLoaderCubit cubit;
  run(cubit.init({{A, server.url("/a.oll")}, {B, server.url("/b.oll")}}));
  FakeResponse held = FakeResponse::text(200, v1(bytes({1})));
  held.holdUntil = "b";
  server.on("GET", "/b.oll", held);
  serveV1("/a.oll", bytes({3}));
  server.clearRequests();
  auto slow = platform::testing::start(cubit.retry({B}));
  ASSERT_TRUE(requested("b"));
  run(cubit.retry({A}));
  EXPECT_TRUE(cubit.state().labels.inProgress);
  EXPECT_EQ(cubit.state().retryingKeys, (std::unordered_set<LidarFrameKey>{B}));
  server.release("b");
  ASSERT_TRUE(waitUntil([&] { return slow->done; }));
  EXPECT_FALSE(cubit.state().labels.inProgress);
  EXPECT_EQ(cubit.state().labels.data->size(), 2u);
}

TEST_F(LabelsLoaderTest, ANewLoadDropsARunningRetry) {
  LabelsLoaderCubit cubit;
  run(cubit.init({{A, server.url("/a.oll")}}));
  FakeResponse held = FakeResponse::text(200, v1(bytes({1})));
  held.holdUntil = "a";
  server.on("GET", "/a.oll", held);
  server.clearRequests();
  auto retry = platform::testing::start(cubit.retry({A}));
  ASSERT_TRUE(requested("a"));
  serveV1("/b.oll", bytes({5}));
  run(cubit.loadLabels({{B, server.url("/b.oll")}}));
  ASSERT_TRUE(waitUntil([&] { return retry->done; }));
  server.release("a");
  const auto& s = cubit.state();
  EXPECT_TRUE(s.retryingKeys.empty());
  EXPECT_FALSE(s.labels.inProgress);
  EXPECT_EQ(s.labels.data->size(), 1u);
  EXPECT_TRUE(s.labels.data->contains(B));
}

TEST_F(LabelsLoaderTest, SupersededLoadEmitsNothingMore) {
  FakeResponse held = FakeResponse::text(200, v1(bytes({1})));
  held.holdUntil = "a";
  server.on("GET", "/a.oll", held);
  serveV1("/b.oll", bytes({2}));
  LabelsLoaderCubit cubit;
  auto first = platform::testing::start(cubit.loadLabels({{A, server.url("/a.oll")}}));
  ASSERT_TRUE(requested("a"));
  EXPECT_TRUE(run(cubit.loadLabels({{B, server.url("/b.oll")}})));
  ASSERT_TRUE(waitUntil([&] { return first->done; }));
  EXPECT_FALSE(*first->value);
  server.release("a");
  EXPECT_FALSE(cubit.state().labels.data->contains(A));
}

TEST_F(LabelsLoaderTest, CloseDuringALoadReleasesItWithoutEmitting) {
  FakeResponse held = FakeResponse::text(200, v1(bytes({1})));
  held.holdUntil = "a";
  server.on("GET", "/a.oll", held);
  LabelsLoaderCubit cubit;
  auto load = platform::testing::start(cubit.loadLabels({{A, server.url("/a.oll")}}));
  ASSERT_TRUE(requested("a"));
  StateLog<LabelsLoaderState> log(cubit);
  cubit.close();
  ASSERT_TRUE(waitUntil([&] { return load->done; }));
  EXPECT_FALSE(*load->value);
  EXPECT_TRUE(log.states.empty());
  server.release("a");
}


class MemoryCache : public olf::OstrelBinaryByteCache {
 public:
  std::map<std::string, QByteArray> stored;
  QCoro::Task<std::optional<QByteArray>> read(std::string scope, std::string key) override {
    const auto it = stored.find(scope + "|" + key);
    if (it == stored.end()) co_return std::nullopt;
    co_return it->second;
  }
  QCoro::Task<void> write(std::string scope, std::string key, QByteArray bytes) override {
    stored[scope + "|" + key] = std::move(bytes);
    co_return;
  }
};

TEST_F(LabelsLoaderTest, VersionedFilesAreCachedByPathAndVersionUnlessCachingIsOff) {
  serveV1("/a.oll", bytes({7}));
  auto cache = std::make_shared<MemoryCache>();
  LabelsLoaderCubit cubit({cache, true, "seq-1", nullptr});
  cubit.labelVersionsByPath = {{"/a.oll", "v3"}};
  run(cubit.init({{A, server.url("/a.oll")}}));
  ASSERT_TRUE(waitUntil([&] { return cache->stored.size() == 1; }));
  EXPECT_EQ(cache->stored.begin()->first, "seq-1|/a.oll#v3");
  server.clearRequests();
  run(cubit.loadLabels({{A, server.url("/a.oll")}}));
  EXPECT_EQ(server.requestCount(), 0u);  // read from the byte cache
  EXPECT_EQ(labelsOf(cubit.state(), A).categories, (std::vector<std::uint8_t>{7}));

  auto unused = std::make_shared<MemoryCache>();
  LabelsLoaderCubit uncached({unused, false, "seq-1", nullptr});
  uncached.labelVersionsByPath = {{"/a.oll", "v3"}};
  run(uncached.init({{A, server.url("/a.oll")}}));
  platform::testing::pumpEvents(20);
  EXPECT_TRUE(unused->stored.empty());
}

}  // namespace
}  // namespace ostrel_common
