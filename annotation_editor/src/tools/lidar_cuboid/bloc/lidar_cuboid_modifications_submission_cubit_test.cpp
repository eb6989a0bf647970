#include "annotation_editor/src/tools/lidar_cuboid/bloc/lidar_cuboid_modifications_submission_cubit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <nlohmann/json.hpp>

#include "annotation_editor/src/lidar/testing/lidar_fixtures.h"
#include "annotation_editor/src/lidar/testing/submission_fixture.h"
#include "ostrel_common/models/support/uuid_util.h"
#include "platform/async/detached.h"
#include "platform/testing/task_runner.h"

namespace annotation_editor {
namespace {

using ostrel_common::CuboidDeletionRecord;
using ostrel_common::CuboidUpsertRecord;
using platform::testing::FakeResponse;
using platform::testing::RecordedRequest;
using platform::testing::run;

constexpr const char* kPath = testing::kBulkEditionPath;
constexpr const char* kFrozen = R"({"code": "s3_write_frozen", "detail": "Storage is frozen"})";

CuboidUpsertRecord changed(int n) {
  ostrel_common::PointCloudCuboid::Fields fields;
  fields.objectId = ostrel_common::uuidFromSeed(n);
  fields.label = "car";
  fields.dx = 4;
  return {ostrel_common::PointCloudCuboid(fields), "item-" + std::to_string(n), false, std::nullopt, std::nullopt};
}

std::vector<std::string> actionsSent(const RecordedRequest& request) {
  std::vector<std::string> out;
  for (const auto& e : nlohmann::json::parse(request.body)) out.push_back(e.at("action").get<std::string>());
  return out;
}

class CuboidSubmissionTest : public testing::SubmissionServerTest {
 protected:
  LidarCuboidModificationsSubmissionCubit submission{ostrel_common::DatasetId{"acme", "cars"}, repository, timers};
  std::vector<LidarCuboidModificationsSubmissionCubitState> states;
  platform::Subscription subscription = submission.listen([this](const auto& s) { states.push_back(s); });

  void TearDown() override { submission.close(); }
};

TEST_F(CuboidSubmissionTest, ChangedThenRemovedCuboidsAreSavedInChunks) {
  echo();
  std::vector<CuboidUpsertRecord> upserts;
  for (int i = 0; i < 150; ++i) upserts.push_back(changed(i));
  std::vector<std::size_t> chunks;
  run(submission.submitModifications({{ostrel_common::uuidFromSeed(999), "item-x"}}, upserts,
                                     [&chunks](const auto& editions) { chunks.push_back(editions.size()); }));
  ASSERT_EQ(server.requestCount(), 2u);
  EXPECT_EQ(chunks, (std::vector<std::size_t>{100, 51}));
  const auto last = actionsSent(server.requests()[1]);
  EXPECT_EQ(last.front(), "upsert");
  EXPECT_EQ(last.back(), "delete") << "removals go after the changes";
  ASSERT_EQ(states.size(), 2u);
  EXPECT_TRUE(states[0].submission.inProgress);
  ASSERT_TRUE(states[1].submission.hasData());
  EXPECT_EQ(states[1].submission.data->size(), 151u);
}

TEST_F(CuboidSubmissionTest, AFrozenStorageRetriesTheSameEditsAfterTheServersDelay) {
  auto answered = std::make_shared<std::atomic<int>>(0);
  server.on("POST", kPath, [answered](const RecordedRequest& r) {
    if ((*answered)++ > 0) return FakeResponse::json(200, r.body);
    auto frozen = FakeResponse::json(409, kFrozen);
    frozen.header("Retry-After", "2");
    return frozen;
  });
  const std::vector<CuboidUpsertRecord> edits{changed(1), changed(2)};
  int retries = 0;
  submission.retryLastSubmission = [this, &edits, &retries] {
    ++retries;
    platform::runDetached(submission.submitModifications({}, edits));
  };
  run(submission.submitModifications({}, edits));
  ASSERT_TRUE(submission.state().submission.hasError());
  ASSERT_TRUE(submission.isRetryPending());

  timers.advance(std::chrono::milliseconds(4999));
  EXPECT_EQ(retries, 0) << "a Retry-After below 5 s waits 5 s";
  timers.advance(std::chrono::milliseconds(1));
  ASSERT_TRUE(platform::testing::waitUntil([&] { return submission.state().submission.hasData(); }));
  ASSERT_EQ(server.requestCount(), 2u);
  EXPECT_EQ(server.requests()[0].body, server.requests()[1].body) << "the refused edits are sent again, unchanged";

  // Any other failure waits for the user.
  server.on("POST", kPath, FakeResponse::json(400, R"({"detail": "refused"})"));
  run(submission.submitModifications({}, edits));
  ASSERT_TRUE(submission.state().submission.hasError());
  EXPECT_FALSE(submission.isRetryPending());
}

TEST_F(CuboidSubmissionTest, OneSaveAtATimeAndNothingAfterClose) {
  auto held = FakeResponse::json(200, "[]");
  held.holdUntil = "go";
  server.on("POST", kPath, held);
  int retries = 0;
  submission.retryLastSubmission = [&retries] { ++retries; };
  auto first = platform::testing::start(submission.submitModifications({}, {changed(1)}));
  ASSERT_TRUE(platform::testing::waitUntil([&] { return server.requestCount() == 1u; }));
  run(submission.submitModifications({}, {changed(2)}));
  submission.retryNow();
  EXPECT_EQ(retries, 0) << "no retry while a save runs";
  submission.close();
  server.release("go");
  ASSERT_TRUE(platform::testing::waitUntil([&] { return first->done; }));
  EXPECT_EQ(server.requestCount(), 1u);
  ASSERT_EQ(states.size(), 1u) << "the late answer is dropped";
  EXPECT_TRUE(states[0].submission.inProgress);

  const auto viewer = LidarCuboidModificationsSubmissionCubit::noOp(timers);
  run(viewer->submitModifications({}, {changed(3)}));
  EXPECT_TRUE(viewer->state().submission.isIdle());
  EXPECT_EQ(server.requestCount(), 1u);
}

}  // namespace
}  // namespace annotation_editor
