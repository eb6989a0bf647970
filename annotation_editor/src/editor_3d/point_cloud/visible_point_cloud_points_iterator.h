#pragma once
// Walks the lidar points the user can actually see, in world coordinates, for tools that select
// or pick points on the CPU: frames whose layer is hidden, hidden points, locked categories,
// points outside the chunk box and points beyond the distance filter are left out.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "annotation_editor/src/editor_3d/point_cloud/distance_from_ego_ruler_cubit.h"
#include "annotation_editor/src/editor_3d/point_cloud/frames_repository.h"
#include "ostrel_common/models/box3/box3.h"

namespace annotation_editor {

// One record per iterator, rewritten for every point: a callback that keeps a point copies it.
struct LidarPointIterationInfo {
  double x = 0;
  double y = 0;
  double z = 0;
  int indexInFrame = 0;
};

// What the walk asks of the point-cloud view that draws the frames.
class VisiblePointsFilter {
 public:
  virtual ~VisiblePointsFilter() = default;
  // Nothing when the frame's layer is absent or hidden; otherwise the given indices, in order,
  // without the hidden points and the points of locked categories.
  virtual std::vector<int> removeHiddenIndicesOrLockedCategories(const ostrel_common::LidarFrameKey& frame,
                                                                 const std::vector<int>& indices) const = 0;
  // The distance filter last applied to the point cloud.
  virtual DistanceFromEgoRulerCubitState distanceFilterState() const = 0;
};

// Turns a frame's half-float points into 32-bit floats (x, y, z per point). Made once per walk
// with the capacity of the largest frame, in 16-bit values.
using HalfFloatConversion = std::function<std::span<const float>(const ostrel_binary::Float16LikeArray&)>;
using HalfFloatConverterFactory = std::function<HalfFloatConversion(std::size_t capacity)>;

// Point indices to walk per frame, in walking order.
using FramePointIndices = std::vector<std::pair<ostrel_common::LidarFrameKey, std::vector<int>>>;

struct ForEachPointOptions {
  bool checkIfPointIsInChunk = true;
  std::optional<ostrel_common::LidarFrameKey> frameFilter;
  std::function<void(const ostrel_common::LidarFrameKey&)> onFrameProcessingStarts;
  std::function<void(const ostrel_common::LidarFrameKey&)> onFrameProcessingDone;
  std::optional<FramePointIndices> pointIndices;  // every point of every frame when absent
};

class VisiblePointCloudPointsIterator {
 public:
  // `converterFactory` defaults to a conversion on the CPU.
  VisiblePointCloudPointsIterator(const VisiblePointsFilter& filter, std::vector<LidarFrame> sequence,
                                  std::optional<ostrel_common::Box3> chunkBox,
                                  HalfFloatConverterFactory converterFactory = {});

  // With `allPoints` every selected point is visited, unfiltered. The callback's answer says
  // whether the caller wants more; every point is visited regardless.
  void forEachPoint(bool allPoints, const std::function<bool(const LidarPointIterationInfo&)>& callback,
                    const ForEachPointOptions& options = {});

  // Time spent converting in the last walk, measured only while the point-cloud performance log
  // is on.
  std::int64_t conversionTimeUs() const { return conversionTimeUs_; }

  static HalfFloatConverterFactory cpuConverter();

 private:
  const VisiblePointsFilter& filter_;
  std::vector<LidarFrame> sequence_;
  std::optional<ostrel_common::Box3> chunkBox_;
  HalfFloatConverterFactory converterFactory_;
  LidarPointIterationInfo info_;
  std::int64_t conversionTimeUs_ = 0;
};

}  // namespace annotation_editor
