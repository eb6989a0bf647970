#include "annotation_editor/src/lidar/annotation_modifications_submission_cubit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <nlohmann/json.hpp>

#include "annotation_editor/src/lidar/testing/submission_fixture.h"
#include "platform/testing/task_runner.h"

namespace annotation_editor {
namespace {

using platform::testing::FakeResponse;
using platform::testing::RecordedRequest;
using platform::testing::run;
using Edition = ostrel_api::DatasetObjectEdition;

constexpr const char* kPath = testing::kBulkEditionPath;
constexpr const char* kFrozen = R"({"code": "s3_write_frozen", "detail": "Storage is frozen"})";

std::vector<Edition> editions(std::vector<std::string> uids) {
  std::vector<Edition> out;
  for (auto& uid : uids) {
    Edition e;
    e.dataset_item_uid = "item";
    e.action = ostrel_api::DatasetObjectEditionAction::upsert;
    e.duration = 0;
    e.object_uuid = uid;
    out.push_back(e);
  }
  return out;
}

std::string firstUidSent(const RecordedRequest& request) {
  return nlohmann::json::parse(request.body).at(0).at("object_uuid").get<std::string>();
}

class SubmissionTest : public testing::SubmissionServerTest {
 protected:
  std::vector<AnnotationModificationsSubmissionCubitState> states;
  platform::Subscription subscription = cubit.listen([this](const auto& s) { states.push_back(s); });

  static FakeResponse heldUntil(std::string gate) {
    auto response = FakeResponse::json(200, "[]");
    response.holdUntil = std::move(gate);
    return response;
  }
};

TEST_F(SubmissionTest, SendsTheWholeListOnceAndKeepsTheAnswer) {
  echo();
  run(cubit.submitModifications(editions({"a", "b"})));
  ASSERT_EQ(server.requestCount(), 1u);
  EXPECT_EQ(nlohmann::json::parse(server.requests()[0].body).size(), 2u);
  ASSERT_EQ(states.size(), 2u);
  EXPECT_TRUE(states[0].submission.inProgress);
  ASSERT_TRUE(states[1].submission.hasData());
  EXPECT_EQ(states[1].submission.data->size(), 2u);
  EXPECT_FALSE(states[1].submission.inProgress);
  EXPECT_FALSE(states[1].submission.hasError());
}

TEST_F(SubmissionTest, EmptyListsAndRetriesWithoutHistorySendNothing) {
  echo();
  run(cubit.retryLastSubmission());
  EXPECT_TRUE(states.empty());

  run(cubit.submitModifications({}));
  run(cubit.submitModifications({}));
  ASSERT_EQ(states.size(), 2u) << "each empty submission tells the user again";
  for (const auto& s : states) {
    ASSERT_TRUE(s.submission.hasError());
    EXPECT_THROW(std::rethrow_exception(s.submission.error), NoModificationsToSubmitException);
  }
  EXPECT_FALSE(cubit.lastSubmittedModifications());

  run(cubit.submitModifications(editions({"a"})));
  run(cubit.submitModifications({}));
  run(cubit.retryLastSubmission());
  ASSERT_EQ(server.requestCount(), 2u);
  EXPECT_EQ(firstUidSent(server.requests()[1]), "a");
}

TEST_F(SubmissionTest, ASecondSubmissionWhileSendingIsIgnored) {
  server.on("POST", kPath, heldUntil("go"));
  auto first = platform::testing::start(cubit.submitModifications(editions({"first"})));
  ASSERT_TRUE(platform::testing::waitUntil([&] { return server.requestCount() == 1u; }));
  run(cubit.submitModifications(editions({"second"})));
  server.release("go");
  ASSERT_TRUE(platform::testing::waitUntil([&] { return first->done; }));
  EXPECT_EQ(server.requestCount(), 1u);
  EXPECT_EQ(firstUidSent(server.requests()[0]), "first");
  EXPECT_EQ(cubit.lastSubmittedModifications()->at(0).object_uuid, "first");
  EXPECT_TRUE(cubit.state().submission.hasData());
}

TEST_F(SubmissionTest, AFailureKeepsTheListAndALateAnswerAfterCloseChangesNothing) {
  server.on("POST", kPath, FakeResponse::json(400, R"({"detail": "bad"})"));
  run(cubit.submitModifications(editions({"kept"})));
  ASSERT_TRUE(cubit.state().submission.hasError());
  EXPECT_FALSE(cubit.isRetryPending()) << "only a storage freeze is retried by itself";
  EXPECT_EQ(cubit.lastSubmittedModifications()->at(0).object_uuid, "kept");

  server.on("POST", kPath, heldUntil("late"));
  states.clear();
  auto pending = platform::testing::start(cubit.submitModifications(editions({"kept"})));
  ASSERT_TRUE(platform::testing::waitUntil([&] { return server.requestCount() == 2u; }));
  cubit.close();
  server.release("late");
  ASSERT_TRUE(platform::testing::waitUntil([&] { return pending->done; }));
  EXPECT_FALSE(pending->error);
  ASSERT_EQ(states.size(), 1u);
  EXPECT_TRUE(states[0].submission.inProgress);
}

TEST_F(SubmissionTest, AStorageFreezeIsRetriedAfterTheServersDelayWithinBounds) {
  const struct {
    std::optional<int> retryAfter;
    int seconds;
  } cases[] = {{2, 5}, {600, 120}, {std::nullopt, 30}};
  for (const auto& c : cases) {
    server.clearRequests();
    auto answered = std::make_shared<std::atomic<int>>(0);
    const auto retryAfter = c.retryAfter;
    server.on("POST", kPath, [answered, retryAfter](const RecordedRequest& r) {
      if ((*answered)++ > 0) return FakeResponse::json(200, r.body);
      auto frozen = FakeResponse::json(409, kFrozen);
      if (retryAfter) frozen.header("Retry-After", std::to_string(*retryAfter));
      return frozen;
    });
    run(cubit.submitModifications(editions({"frozen"})));
    ASSERT_TRUE(ostrel_common::isStorageWriteFrozenError(cubit.state().submission.error));
    ASSERT_TRUE(cubit.isRetryPending());
    timers.advance(std::chrono::seconds(c.seconds) - std::chrono::milliseconds(1));
    platform::testing::pumpEvents(20);
    EXPECT_EQ(server.requestCount(), 1u) << c.seconds;
    timers.advance(std::chrono::milliseconds(1));
    ASSERT_TRUE(platform::testing::waitUntil([&] { return cubit.state().submission.hasData(); })) << c.seconds;
    EXPECT_EQ(server.requestCount(), 2u);
  }

  // A new submission, even an empty one, cancels a pending retry.
  server.on("POST", kPath, FakeResponse::json(409, kFrozen));
  run(cubit.submitModifications(editions({"frozen"})));
  ASSERT_TRUE(cubit.isRetryPending());
  run(cubit.submitModifications({}));
  EXPECT_FALSE(cubit.isRetryPending());
  EXPECT_EQ(cubit.lastSubmittedModifications()->at(0).object_uuid, "frozen");
}

}  // namespace
}  // namespace annotation_editor
