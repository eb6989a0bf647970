#include "annotation_editor/src/editor_3d/point_cloud/visible_point_cloud_points_iterator.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>

#include "ostrel_binary/half_float.h"

namespace annotation_editor {
namespace {

using ostrel_common::LidarFrameKey;

LidarFrame frameOf(const std::string& key, std::int64_t index, const Eigen::Vector3d& sensorPosition,
                   const std::vector<double>& xyz) {
  auto points = std::make_shared<ostrel_binary::Float16LikeArray>(xyz.size());
  for (std::size_t i = 0; i < xyz.size(); ++i)
    (*points)[i] = std::isnan(xyz[i]) ? std::uint16_t{0x7E00} : ostrel_binary::HalfFloatUtils::toHalfFloat(xyz[i]);
  const Eigen::Quaterniond identity = Eigen::Quaterniond::Identity();
  ostrel_common::LidarSensor sensor(sensorPosition, identity, sensorPosition, identity);
  auto data = std::make_shared<ostrel_common::LidarData>(points, nullptr, nullptr, sensor,
                                                         std::vector<ostrel_common::LidarCameraImage>{}, QDateTime());
  return {{key, index}, data, std::nullopt};
}

// The point cloud's view: hidden frames keep no index, hidden points are listed per frame.
struct FakeFilter : VisiblePointsFilter {
  std::set<std::string> hiddenFrames;
  std::map<std::string, std::set<int>> hiddenPoints;
  DistanceFromEgoRulerCubitState ruler;
  std::vector<int> removeHiddenIndicesOrLockedCategories(const LidarFrameKey& frame,
                                                         const std::vector<int>& indices) const override {
    if (hiddenFrames.count(frame.key)) return {};
    std::vector<int> kept;
    for (int i : indices)
      if (!hiddenPoints.count(frame.key) || !hiddenPoints.at(frame.key).count(i)) kept.push_back(i);
    return kept;
  }
  DistanceFromEgoRulerCubitState distanceFilterState() const override { return ruler; }
};

struct Visit {
  std::vector<std::string> log;
  std::function<bool(const LidarPointIterationInfo&)> callback() {
    return [this](const LidarPointIterationInfo& p) {
      log.push_back(std::to_string(p.indexInFrame) + "@" + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)) +
                    "," + std::to_string(int(p.z)));
      return false;  // the walk goes on regardless
    };
  }
  ForEachPointOptions framesLogged(ForEachPointOptions options = {}) {
    options.onFrameProcessingStarts = [this](const LidarFrameKey& k) { log.push_back("start " + k.key); };
    options.onFrameProcessingDone = [this](const LidarFrameKey& k) { log.push_back("done " + k.key); };
    return options;
  }
};

const double kNan = std::numeric_limits<double>::quiet_NaN();

TEST(VisiblePointCloudPointsIterator, WalksFramesInOrderTranslatedAndSkipsHiddenAndBrokenPoints) {
  FakeFilter filter;
  filter.ruler.showPointsOutside = true;
  const std::vector<LidarFrame> sequence = {frameOf("a", 0, {10, 20, 0}, {1, 0, 0, 2, 2, 2, kNan, 0, 0}),
                                            frameOf("empty", 1, {0, 0, 0}, {}),
                                            frameOf("b", 2, {0, 0, 5}, {0, 1, 0, 3, 0, 0})};
  VisiblePointCloudPointsIterator iterator(filter, sequence, std::nullopt);
  Visit visit;
  iterator.forEachPoint(false, visit.callback(), visit.framesLogged());
  EXPECT_EQ(visit.log, (std::vector<std::string>{"start a", "0@11,20,0", "1@12,22,2", "done a", "start b", "0@0,1,5",
                                                 "1@3,0,5", "done b"}));

  filter.hiddenFrames = {"a"};
  filter.hiddenPoints["b"] = {0};
  visit.log.clear();
  iterator.forEachPoint(false, visit.callback(), visit.framesLogged());
  EXPECT_EQ(visit.log, (std::vector<std::string>{"start b", "1@3,0,5", "done b"}));

  visit.log.clear();  // all points: no filtering, but still only the chosen frame and indices
  auto options = visit.framesLogged();
  options.frameFilter = LidarFrameKey{"a", 0};
  options.pointIndices = FramePointIndices{{{"a", 0}, {2, 1, 7}}, {{"b", 2}, {0}}};
  iterator.forEachPoint(true, visit.callback(), options);
  EXPECT_EQ(visit.log, (std::vector<std::string>{"start a", "1@12,22,2", "done a"}));
}

TEST(VisiblePointCloudPointsIterator, ChunkBoxIsInclusiveAndDistanceLimitIsStrict) {
  FakeFilter filter;
  filter.ruler.showPointsOutside = true;
  // Offsets from the sensor at (100, 0, 0): the box spans x 100..102.
  const std::vector<LidarFrame> sequence = {frameOf("a", 0, {100, 0, 0}, {0, 0, 0, 2, 0, 0, 2.5, 0, 0})};
  VisiblePointCloudPointsIterator iterator(filter, sequence,
                                           ostrel_common::Box3(Eigen::Vector3d(100, -1, -1), Eigen::Vector3d(102, 1, 1)));
  const auto visited = [&iterator](bool all, ForEachPointOptions options = {}) {
    std::vector<int> indices;
    iterator.forEachPoint(all, [&indices](const LidarPointIterationInfo& p) {
      indices.push_back(p.indexInFrame);
      return true;
    }, options);
    return indices;
  };
  EXPECT_EQ(visited(false), (std::vector<int>{0, 1}));  // on the face: in; just outside: out
  EXPECT_EQ(visited(true), (std::vector<int>{0, 1, 2}));
  ForEachPointOptions noChunk;
  noChunk.checkIfPointIsInChunk = false;
  EXPECT_EQ(visited(false, noChunk), (std::vector<int>{0, 1, 2}));

  DistanceFromEgoRulerCubit ruler(true, 2);
  ruler.toggleShowPointsOutside();
  filter.ruler = ruler.state();
  EXPECT_EQ(visited(false, noChunk), (std::vector<int>{0}));  // exactly at 2 m is hidden
  ruler.removeBarrier(ruler.state().barriers[0].id);  // no ring: 250 m
  filter.ruler = ruler.state();
  EXPECT_EQ(visited(false, noChunk), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(visited(true), (std::vector<int>{0, 1, 2}));
}

}  // namespace
}  // namespace annotation_editor
