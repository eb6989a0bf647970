#pragma once
// A submission state holder saving to the fake server's dataset "acme/cars", with fake timers
// for its storage-freeze retry.
#include "annotation_editor/src/lidar/annotation_modifications_submission_cubit.h"
#include "ostrel_api/client/testing/client_test_env.h"
#include "platform/async/fake_time.h"

namespace annotation_editor::testing {

inline constexpr const char* kBulkEditionPath = "/api/v1/datasets/acme/cars/bulk-edition/";

class SubmissionServerTest : public ostrel_api::testing::ClientTest {
 protected:
  platform::FakeClock clock;
  platform::FakeTimerService timers{clock};
  ostrel_common::DatasetBulkEditionRepository repository{makeClient(), platform::QtTimerService::instance(),
                                                         platform::SystemClock::instance()};
  AnnotationModificationsSubmissionCubit cubit{ostrel_common::DatasetId{"acme", "cars"}, repository, timers};

  void echo() {
    server.on("POST", kBulkEditionPath, [](const platform::testing::RecordedRequest& r) {
      return platform::testing::FakeResponse::json(200, r.body);
    });
  }
};

}  // namespace annotation_editor::testing
