#include "ostrel_common/tasks/dataset_bulk_edition_repository.h"

#include <gtest/gtest.h>

#include <atomic>
#include <nlohmann/json.hpp>

#include "ostrel_api/client/api_http_exception.h"
#include "ostrel_api/client/testing/client_test_env.h"
#include "ostrel_common/storage/storage_freeze_retry.h"
#include "platform/async/fake_time.h"

namespace ostrel_common {
namespace {

using platform::testing::FakeResponse;
using platform::testing::RecordedRequest;
using Edition = DatasetBulkEditionRepository::Edition;

constexpr const char* kPath = "/api/v1/datasets/acme/cars/bulk-edition/";
constexpr const char* kFrozen = R"({"code": "s3_write_frozen", "detail": "Storage is frozen"})";

std::vector<Edition> editions(int count) {
  std::vector<Edition> out;
  for (int i = 0; i < count; ++i) {
    Edition e;
    e.dataset_item_uid = "item";
    e.action = ostrel_api::DatasetObjectEditionAction::upsert;
    e.duration = 0;
    e.object_uuid = "obj-" + std::to_string(i);
    out.push_back(e);
  }
  return out;
}

FakeResponse echo(const RecordedRequest& request) { return FakeResponse::json(200, request.body); }

std::size_t editionsIn(const RecordedRequest& request) { return nlohmann::json::parse(request.body).size(); }

class BulkEditionTest : public ostrel_api::testing::ClientTest {
 protected:
  DatasetBulkEditionRepository repository{makeClient(), platform::QtTimerService::instance(),
                                          platform::SystemClock::instance()};
  // Answers the scripted statuses in turn, then echoes the body.
  void script(std::vector<FakeResponse> first) {
    auto answers = std::make_shared<std::vector<FakeResponse>>(std::move(first));
    auto next = std::make_shared<std::atomic<std::size_t>>(0);
    server.on("POST", kPath, [answers, next](const RecordedRequest& r) {
      const auto i = (*next)++;
      return i < answers->size() ? (*answers)[i] : echo(r);
    });
  }
  std::exception_ptr failureOf(QCoro::Task<std::vector<Edition>> task) {
    try {
      run(std::move(task));
    } catch (...) {
      return std::current_exception();
    }
    return nullptr;
  }
};

TEST_F(BulkEditionTest, ChunksOfAHundredCommitInOrder) {
  script({});
  std::vector<std::size_t> committed;
  const auto answer = run(repository.bulkEditDatasetAnnotations(editions(250), DatasetId{"acme", "cars"},
                                                                [&](const std::vector<Edition>& chunk) {
                                                                  committed.push_back(chunk.size());
                                                                }));
  EXPECT_EQ(answer.size(), 250u);
  EXPECT_EQ(answer.back().object_uuid, "obj-249");
  EXPECT_EQ(committed, (std::vector<std::size_t>{100, 100, 50}));
  const auto requests = server.requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(editionsIn(requests[2]), 50u);

  server.clearRequests();
  EXPECT_EQ(run(repository.bulkEditDatasetAnnotations(editions(250), DatasetId{"acme", "cars"})).size(), 250u);
  ASSERT_EQ(server.requestCount(), 1u);
  EXPECT_EQ(editionsIn(server.requests()[0]), 250u);
}

TEST_F(BulkEditionTest, TransientFailuresAreRetriedOthersRaisedAtOnce) {
  script({FakeResponse::json(503, "{}").header("Retry-After", "1")});
  EXPECT_EQ(run(repository.bulkEditDatasetAnnotations(editions(2), DatasetId{"acme", "cars"})).size(), 2u);
  EXPECT_EQ(server.requestCount(), 2u);

  for (int status : {400, 409}) {
    server.clearRequests();
    script({FakeResponse::json(status, kFrozen)});
    auto error = failureOf(repository.bulkEditDatasetAnnotations(editions(2), DatasetId{"acme", "cars"}));
    ASSERT_TRUE(error) << status;
    EXPECT_EQ(isStorageWriteFrozenError(error), status == 409);
    EXPECT_EQ(server.requestCount(), 1u) << status;
  }

  server.clearRequests();
  script({FakeResponse::json(502, "{}"), FakeResponse::json(502, "{}"), FakeResponse::json(502, "{}")});
  auto error = failureOf(repository.bulkEditDatasetAnnotations(editions(1), DatasetId{"acme", "cars"}));
  EXPECT_EQ(server.requestCount(), 3u);
  try {
    std::rethrow_exception(error);
  } catch (const ostrel_api::ApiHttpException& e) {
    EXPECT_EQ(e.statusCode(), 502);
  }
}

TEST_F(BulkEditionTest, SlicesAndEmptyListsSendNothing) {
  script({});
  auto error = failureOf(repository.bulkEditDatasetAnnotations(editions(1), SliceId{"s"}));
  ASSERT_TRUE(error);
  try {
    std::rethrow_exception(error);
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Not supported yet");
  }
  EXPECT_TRUE(run(repository.bulkEditDatasetAnnotations({}, DatasetId{"acme", "cars"})).empty());
  EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(BulkEditionTest, CuboidSavesSendFurtherEditionsThenUpsertsThenDeletions) {
  PointCloudCuboid::Fields fields;
  fields.label = "car";
  fields.objectId = QUuid::createUuid();
  const QUuid deleted = QUuid::createUuid();
  auto list = DatasetBulkEditionRepository::cuboidEditions(
      {{deleted, "item-2"}}, {{PointCloudCuboid(fields), "item-1", true, std::nullopt, std::nullopt}}, editions(1));
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].object_uuid, "obj-0");
  EXPECT_EQ(list[1].object_name, "car");
  EXPECT_EQ(list[1].fr_class_changed, true);
  EXPECT_FALSE(list[1].object_data.isNull());
  EXPECT_EQ(list[2].action, ostrel_api::DatasetObjectEditionAction::delete_);
  EXPECT_EQ(list[2].object_uuid, deleted.toString(QUuid::WithoutBraces).toStdString());
}

// A writer as the editors write one: the freeze is retried by the policy, the edition counts as
// saved only once the server has confirmed it, and it is sent once per attempt.
TEST_F(BulkEditionTest, AFrozenWriteIsRetriedAfterRetryAfterAndSavedOnce) {
  script({FakeResponse::json(409, kFrozen).header("Retry-After", "7")});
  platform::FakeClock clock;
  platform::FakeTimerService timers(clock);
  StorageFreezeRetryTimer retry(timers);
  int saved = 0;
  std::exception_ptr lastError;
  std::function<void()> write = [&] {
    retry.cancel();
    try {
      run(repository.bulkEditDatasetAnnotations(editions(3), DatasetId{"acme", "cars"}));
      ++saved;
    } catch (...) {
      lastError = std::current_exception();
      if (isStorageWriteFrozenError(lastError)) retry.schedule(lastError, write);
    }
  };
  write();
  EXPECT_EQ(saved, 0);
  EXPECT_TRUE(retry.isPending());
  timers.advance(std::chrono::milliseconds(6999));
  EXPECT_EQ(server.requestCount(), 1u);
  timers.advance(std::chrono::milliseconds(1));
  EXPECT_EQ(saved, 1);
  EXPECT_FALSE(retry.isPending());
  EXPECT_EQ(server.requestCount(), 2u);
}

TEST(StorageFreezeRetryTest, RecognitionDelaysAndOnePendingTimer) {
  auto http = [](int status, std::string body, std::optional<int> retryAfter) {
    return std::make_exception_ptr(ostrel_api::ApiHttpException(status, std::move(body), retryAfter));
  };
  EXPECT_TRUE(isStorageWriteFrozenError(http(409, kFrozen, {})));
  EXPECT_FALSE(isStorageWriteFrozenError(http(409, R"({"code": "other"})", {})));
  EXPECT_FALSE(isStorageWriteFrozenError(http(409, "not json", {})));
  EXPECT_FALSE(isStorageWriteFrozenError(http(503, kFrozen, {})));
  EXPECT_FALSE(isStorageWriteFrozenError(std::make_exception_ptr(std::runtime_error("x"))));
  const struct {
    std::optional<int> retryAfter;
    int seconds;
  } delays[] = {{1, 5}, {5, 5}, {30, 30}, {120, 120}, {121, 120}, {3600, 120}, {std::nullopt, 30}, {0, 30}, {-4, 30}};
  for (const auto& d : delays) {
    EXPECT_EQ(storageFreezeRetryDelay(http(409, kFrozen, d.retryAfter)), std::chrono::seconds(d.seconds));
  }

  platform::FakeClock clock;
  platform::FakeTimerService timers(clock);
  StorageFreezeRetryTimer timer(timers);
  timer.cancel();
  int runs = 0;
  timer.schedule(http(409, kFrozen, 10), [&] { ++runs; });
  timers.advance(std::chrono::seconds(5));
  timer.schedule(http(409, kFrozen, 10), [&] {
    ++runs;
    if (runs == 1) timer.schedule(http(409, kFrozen, 5), [&] { ++runs; });
  });
  EXPECT_EQ(timers.pendingCount(), 1u);
  timers.advance(std::chrono::seconds(9));
  EXPECT_EQ(runs, 0);
  timers.advance(std::chrono::seconds(1));
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(timer.isPending());
  timers.advance(std::chrono::seconds(5));
  EXPECT_EQ(runs, 2);
}

}  // namespace
}  // namespace ostrel_common
