#include "annotation_editor/src/editor_3d/point_cloud/visible_point_cloud_points_iterator.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "ostrel_binary/half_float.h"
#include "ostrel_common/models/support/point_cloud_perf_debug.h"

namespace annotation_editor {

using ostrel_common::LidarFrameKey;

namespace {

// The frame's points as half floats; none when the frame has no such array.
const ostrel_binary::Float16LikeArray* halfFloatPoints(const LidarFrame& frame) {
  if (!frame.data) return nullptr;
  return dynamic_cast<const ostrel_binary::Float16LikeArray*>(frame.data->pointArray().get());
}

std::size_t pointCount(const LidarFrame& frame) {
  const auto* points = halfFloatPoints(frame);
  return points ? points->length() / 3 : 0;
}

}  // namespace

HalfFloatConverterFactory VisiblePointCloudPointsIterator::cpuConverter() {
  return [](std::size_t capacity) -> HalfFloatConversion {
    auto buffer = std::make_shared<std::vector<float>>(capacity);
    return [buffer](const ostrel_binary::Float16LikeArray& points) {
      if (buffer->size() < points.length()) buffer->resize(points.length());
      const std::span<float> out(buffer->data(), points.length());
      ostrel_binary::HalfFloatUtils::fromHalfFloats(points.view(), out);
      return std::span<const float>(out);
    };
  };
}

VisiblePointCloudPointsIterator::VisiblePointCloudPointsIterator(const VisiblePointsFilter& filter,
                                                                 std::vector<LidarFrame> sequence,
                                                                 std::optional<ostrel_common::Box3> chunkBox,
                                                                 HalfFloatConverterFactory converterFactory)
    : filter_(filter),
      sequence_(std::move(sequence)),
      chunkBox_(std::move(chunkBox)),
      converterFactory_(converterFactory ? std::move(converterFactory) : cpuConverter()) {}

void VisiblePointCloudPointsIterator::forEachPoint(bool allPoints,
                                                   const std::function<bool(const LidarPointIterationInfo&)>& callback,
                                                   const ForEachPointOptions& options) {
  FramePointIndices entries;
  if (options.pointIndices) {
    entries = *options.pointIndices;
  } else {
    for (const auto& frame : sequence_) {
      std::vector<int> all(pointCount(frame));
      std::iota(all.begin(), all.end(), 0);
      entries.emplace_back(frame.key, std::move(all));
    }
  }
  if (options.frameFilter)
    std::erase_if(entries, [&options](const auto& e) { return !(e.first == *options.frameFilter); });
  if (!allPoints)
    for (auto& entry : entries) entry.second = filter_.removeHiddenIndicesOrLockedCategories(entry.first, entry.second);

  std::size_t capacity = 0;
  for (const auto& frame : sequence_)
    if (const auto* points = halfFloatPoints(frame)) capacity = std::max(capacity, points->length());
  const auto convert = converterFactory_(capacity);
  conversionTimeUs_ = 0;

  std::optional<double> distanceLimit;
  const auto ruler = filter_.distanceFilterState();
  if (!ruler.showPointsOutside) distanceLimit = ruler.distance() * ruler.distance();
  const bool checkChunk = !allPoints && options.checkIfPointIsInChunk && chunkBox_.has_value();

  for (const auto& entry : entries) {
    const auto& key = entry.first;
    const auto& indices = entry.second;
    if (indices.empty()) continue;
    if (options.onFrameProcessingStarts) options.onFrameProcessingStarts(key);
    const auto frame = std::find_if(sequence_.begin(), sequence_.end(), [&key](const LidarFrame& f) { return f.key == key; });
    const auto* points = frame != sequence_.end() ? halfFloatPoints(*frame) : nullptr;
    if (points) {
      const Eigen::Vector3d origin = frame->data->sensor().positionWithCalibrationDelta();
      const bool measure = ostrel_common::PointCloudPerfDebug::enabled();
      const auto started = measure ? ostrel_common::PointCloudPerfDebug::nowUs() : 0;
      const auto floats = convert(*points);
      if (measure) conversionTimeUs_ += ostrel_common::PointCloudPerfDebug::nowUs() - started;
      for (const int i : indices) {
        // Indices from callers may outrun a frame; those points do not exist.
        if (i < 0 || static_cast<std::size_t>(i) * 3 + 2 >= floats.size()) continue;
        const double x = floats[3 * i], y = floats[3 * i + 1], z = floats[3 * i + 2];
        if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) continue;
        info_.x = origin.x() + x;
        info_.y = origin.y() + y;
        info_.z = origin.z() + z;
        info_.indexInFrame = i;
        if (!allPoints) {
          if (checkChunk && !chunkBox_->contains(info_.x, info_.y, info_.z)) continue;
          if (distanceLimit && x * x + y * y + z * z >= *distanceLimit) continue;
        }
        callback(info_);
      }
    }
    if (options.onFrameProcessingDone) options.onFrameProcessingDone(key);
  }
}

}  // namespace annotation_editor
