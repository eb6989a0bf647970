#include <gtest/gtest.h>

#include "annotation_editor/src/tools/common/active_duration_tracker.h"
#include "annotation_editor/src/tools/common/annotation_draft_store.h"
#include "platform/testing/task_runner.h"

namespace annotation_editor {
namespace {

TEST(ActiveDurationTracker, LongGapsCountFiveSecondsAtMost) {
  std::int64_t now = 0;
  ActiveDurationTracker tracker([&] { return now; });
  tracker.tick();  // before start: nothing
  tracker.start();
  for (std::int64_t t : {0, 1000, 20000}) {
    now = t;
    tracker.tick();
  }
  now = 21000;
  EXPECT_EQ(tracker.stop(), 7000);
  EXPECT_FALSE(tracker.isRunning());
  now = 30000;
  tracker.tick();  // after stop: nothing
  EXPECT_EQ(tracker.totalMs(), 7000);
}

TEST(AnnotationDraftStore, KeepsNothing) {
  auto& store = AnnotationDraftStore::instance();
  EXPECT_FALSE(platform::testing::run(store.write("item", QByteArray("draft"))));
  EXPECT_EQ(platform::testing::run(store.read("item")), std::nullopt);
  EXPECT_TRUE(platform::testing::run(store.clearScope("user")));
}

}  // namespace
}  // namespace annotation_editor
