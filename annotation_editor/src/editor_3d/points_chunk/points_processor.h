#pragma once
// Which points of a frame lie inside a chunk box, found in a pool of background workers. Each
// request carries the frame's half-float points and sensor position; the answer is a list of
// processor results, here the ascending indices of the points inside the box.
#include <QFuture>
#include <Eigen/Core>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "annotation_editor/src/editor_3d/navigation/octree_worker_service.h"
#include "ostrel_common/models/box3/box3.h"

namespace annotation_editor {

struct PointProcessorDataServiceRequest {
  std::vector<std::uint16_t> points;
  Eigen::Vector3d sensorPosition = Eigen::Vector3d::Zero();
  std::optional<Eigen::Vector3d> chunkMin;
  std::optional<Eigen::Vector3d> chunkMax;
};

// A point in world coordinates; a coordinate is absent when its half float is not finite.
struct ProcessedPoint {
  int index = 0;
  std::optional<double> x, y, z;
};

struct PointsProcessorResult {
  virtual ~PointsProcessorResult() = default;
};

struct PointsInsideChunkProcessorResult final : PointsProcessorResult {
  std::vector<std::int64_t> pointIndices;  // ascending
};

class PointsInsideChunkProcessor {
 public:
  PointsInsideChunkProcessor(Eigen::Vector3d min, Eigen::Vector3d max) : min_(min), max_(max) {}
  // Keeps the index of a point with all coordinates present and inside the box (bounds inclusive).
  void onNextPoint(const ProcessedPoint& point);
  const std::shared_ptr<PointsInsideChunkProcessorResult>& result() const { return result_; }

 private:
  Eigen::Vector3d min_, max_;
  std::shared_ptr<PointsInsideChunkProcessorResult> result_ = std::make_shared<PointsInsideChunkProcessorResult>();
};

using PointsProcessorResults = std::vector<std::shared_ptr<const PointsProcessorResult>>;

// A malformed request or answer of the points processor.
class PointsProcessorWireError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct PointProcessorDataServiceRequestMarshaller {
  static platform::workers::WireMap marshal(const PointProcessorDataServiceRequest& request);
  static PointProcessorDataServiceRequest unmarshal(const platform::workers::WireValue& value);
};

struct PointsProcessorResultsMarshaller {
  static platform::workers::WireList marshal(const PointsProcessorResults& results);
  // Fails with "Unknown PointsProcessorResult type" for an entry of another type.
  static PointsProcessorResults unmarshal(const platform::workers::WireValue& value);
};

// Worker side: one per worker.
class AsyncPointProcessorService {
 public:
  static constexpr int kProcessPointsOperation = 1;
  PointsProcessorResults processPoints(const PointProcessorDataServiceRequest& request);
  static platform::workers::WorkerOperationTable operations();

 private:
  std::optional<PointsInsideChunkProcessor> processor_;
};

// UI side: owns the pool (1 to 4 workers, one request each), started at construction.
class AsynchronousPointsProcessor {
 public:
  AsynchronousPointsProcessor();
  ~AsynchronousPointsProcessor();
  QFuture<PointsProcessorResults> processPoints(const ostrel_common::Box3& chunkBox, const OlpGeometry& geometry,
                                                const Eigen::Vector3d& sensorPosition);
  // Stops the pool without waiting; later requests fail.
  void dispose();

 private:
  platform::workers::WorkerPool pool_;
};

}  // namespace annotation_editor
