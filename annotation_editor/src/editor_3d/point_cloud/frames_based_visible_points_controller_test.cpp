#include "annotation_editor/src/editor_3d/point_cloud/frames_based_visible_points_controller.h"

#include <gtest/gtest.h>

#include "platform/testing/task_runner.h"

namespace annotation_editor {
namespace {

using ostrel_common::FrameVisibility;
using Visibility = ostrel_common::FrameIndexInSequenceBasedList<FrameVisibility>;

LidarFrame frameAt(const std::string& key, std::int64_t index, std::int64_t msecs) {
  const Eigen::Quaterniond identity = Eigen::Quaterniond::Identity();
  ostrel_common::LidarSensor sensor(Eigen::Vector3d(index, 0, 0), identity, Eigen::Vector3d(index, 1, 0), identity);
  auto points = std::make_shared<ostrel_binary::Float16LikeArray>(3);
  auto data = std::make_shared<ostrel_common::LidarData>(points, nullptr, nullptr, sensor,
                                                         std::vector<ostrel_common::LidarCameraImage>{},
                                                         QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC));
  return {{key, index}, data, std::nullopt};
}

// What one listener heard, as "shown:a,b" entries.
struct Recorder {
  std::vector<std::string> events;
  LayersStructureChangeListener<LidarPointRecord> listener() {
    const auto record = [this](const char* what) {
      return [this, what](const PointsLayers<LidarPointRecord>& layers) {
        std::string line = what;
        for (std::size_t i = 0; i < layers.size(); ++i) line += (i ? "," : ":") + layers[i]->identifier();
        events.push_back(line);
      };
    };
    return {record("shown"), record("hidden"), record("removed"), {}};
  }
};

std::vector<std::string> identifiers(const PointsLayers<LidarPointRecord>& layers) {
  std::vector<std::string> out;
  for (const auto& l : layers) out.push_back(l->identifier() + (l->visible() ? "+" : "-"));
  return out;
}

TEST(FramesBasedVisiblePointsController, LayersFollowTimelineOrderAndNewFrames) {
  // b and c share a timestamp: frame index decides.
  InMemoryLidarFramesRepository repository({frameAt("a", 0, 300), frameAt("c", 2, 100), frameAt("b", 1, 100)});
  EXPECT_EQ(repository.getAvailableFrames().size(), 3u);
  FramesBasedVisiblePointsController controller(repository);
  EXPECT_EQ(identifiers(controller.layers()), (std::vector<std::string>{"b+", "c+", "a+"}));
  const auto* layer = dynamic_cast<const FramePointsLayer*>(controller.layers()[0].get());
  ASSERT_TRUE(layer);
  EXPECT_EQ(layer->frameKey().index, 1);
  EXPECT_EQ(layer->sensor().positionWithCalibrationDelta(), Eigen::Vector3d(1, 1, 0));

  Recorder recorder;
  controller.listeners().push_back(recorder.listener());
  controller.initialHiddenFrameKeys().push_back("e");
  platform::testing::run(repository.onNewFramesLoaded({frameAt("e", 4, 50), frameAt("a", 0, 300), frameAt("d", 3, 400)}));
  // Stream order for new frames; the known frame is not loaded twice; e starts hidden but is announced.
  EXPECT_EQ(identifiers(controller.layers()), (std::vector<std::string>{"b+", "c+", "a+", "e-", "d+"}));
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"shown:e", "shown:d"}));

  platform::testing::run(repository.onNewFramesLoaded({frameAt("d", 3, 400)}));
  EXPECT_EQ(controller.layers().size(), 5u);
  EXPECT_EQ(recorder.events.size(), 2u);
}

TEST(FramesBasedVisiblePointsController, VisibilityChangesHideBeforeShowingAndOnlyWhatChanged) {
  InMemoryLidarFramesRepository repository({frameAt("a", 0, 0), frameAt("b", 1, 1), frameAt("c", 2, 2)});
  FramesBasedVisiblePointsController controller(repository);
  Recorder recorder;
  controller.listeners().push_back(recorder.listener());

  Visibility visibility(ostrel_common::IndicesInclusiveRange(0, 1), FrameVisibility::visible);
  visibility.setAtFrameIndex(0, FrameVisibility::hidden);
  controller.onFramesVisibilityChanged(visibility);  // c lies outside the list: not loaded, hidden
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"hidden:a,c"}));
  EXPECT_EQ(identifiers(controller.layers()), (std::vector<std::string>{"a-", "b+", "c-"}));

  recorder.events.clear();
  controller.onFramesVisibilityChanged(visibility);
  EXPECT_TRUE(recorder.events.empty());

  Visibility next(ostrel_common::IndicesInclusiveRange(0, 2), FrameVisibility::visible);
  next.setAtFrameIndex(1, FrameVisibility::frameNotLoaded);
  controller.onFramesVisibilityChanged(next);
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"hidden:b", "shown:a,c"}));
}

TEST(VisiblePointsController, RemovingAndEmptyListsNotifyOnlyForHeldLayers) {
  InMemoryLidarFramesRepository repository({frameAt("a", 0, 0), frameAt("b", 1, 1)});
  FramesBasedVisiblePointsController controller(repository);
  Recorder recorder;
  controller.listeners().push_back(recorder.listener());
  controller.listeners().push_back(recorder.listener());  // every listener, in registration order
  const auto a = controller.layers()[0];
  int flagChanges = 0;
  auto sub = a->listen([&flagChanges](const bool&) { ++flagChanges; });

  controller.showLayersAndNotify({});
  controller.hideLayersAndNotify({});
  controller.removeLayersAndNotify({});
  EXPECT_TRUE(recorder.events.empty());

  controller.removeLayersAndNotify({a});
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"removed:a", "removed:a"}));
  EXPECT_FALSE(a->visible());
  EXPECT_EQ(flagChanges, 1);
  EXPECT_EQ(identifiers(controller.layers()), (std::vector<std::string>{"b+"}));
  controller.removeLayersAndNotify({a});
  // A layer equal by identifier but not held is not removed either.
  controller.removeLayersAndNotify({std::make_shared<FramePointsLayer>(frameAt("b", 1, 1))});
  EXPECT_EQ(recorder.events.size(), 2u);
  EXPECT_EQ(controller.layers().size(), 1u);
}

TEST(InMemoryLidarFramesRepository, UnknownOverviewFailsAndReloadedFramesReplaceTheirEntry) {
  InMemoryLidarFramesRepository repository({frameAt("a", 0, 0)});
  LidarFrameOverview unknown = LidarFrameOverview::of(frameAt("z", 9, 0));
  EXPECT_THROW(platform::testing::run(repository.getFrame(unknown)), std::logic_error);

  auto replacement = frameAt("a", 0, 0);
  platform::testing::run(repository.processNewFrameData(replacement));
  ASSERT_EQ(repository.getAvailableFrames().size(), 1u);
  const auto frame = platform::testing::run(repository.getFrame(repository.getAvailableFrames()[0]));
  EXPECT_EQ(frame.data, replacement.data);
}

}  // namespace
}  // namespace annotation_editor
