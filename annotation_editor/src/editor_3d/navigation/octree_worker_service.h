#pragma once
// Navigation octrees built in background workers. A request carries a frame's half-float points
// and sensor position to a worker as a map of wire values; the worker answers with the finished
// tree as one flat little-endian byte buffer of fixed-size node records (4 + 92 bytes per node),
// which the UI side decodes with two linear passes.
#include <QFuture>
#include <Eigen/Core>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "annotation_editor/src/editor_3d/navigation/point_cloud_approximation_octree.h"
#include "ostrel_binary/native_array.h"
#include "platform/workers/worker_pool.h"

namespace annotation_editor {

// Half-float point data of one frame (x, y, z per point, relative to the sensor), and a codec tag.
struct OlpGeometry {
  std::shared_ptr<const std::vector<std::uint16_t>> data;
  std::string codec;
};
OlpGeometry fp16GeometryFromLegacyPointArray(const ostrel_binary::Float16LikeArray& pointArray);

struct FrameDataServiceRequest {
  std::vector<std::uint16_t> points;
  Eigen::Vector3d sensorPosition = Eigen::Vector3d::Zero();
  int maxDepth = 8;
};

// A malformed request or octree buffer.
class OctreeWireError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct FrameDataServiceRequestMarshaller {
  static platform::workers::WireMap marshal(const FrameDataServiceRequest& request);
  // Throws OctreeWireError for a missing key or a value of the wrong kind.
  static FrameDataServiceRequest unmarshal(const platform::workers::WireValue& value);
};

struct OctreePointCloudApproximationNodeFlatMarshaller {
  static constexpr int kBytesPerNode = 92;
  static constexpr int kFloatBytes = 4;
  static std::vector<std::uint8_t> marshal(const PointCloudApproximationOctreeNode& root);
  // Accepts a byte list or a byte buffer; anything else fails with a WorkerStateError
  // "Unsupported wire type for octree: <type>". A buffer that is empty, truncated or whose child
  // links do not form a tree fails with OctreeWireError.
  static std::unique_ptr<PointCloudApproximationOctreeNode> unmarshal(const platform::workers::WireValue& value);
  static std::unique_ptr<PointCloudApproximationOctreeNode> unmarshal(std::span<const std::uint8_t> bytes);
};

// Worker side: one per worker, no state.
struct AsyncOctreeForApproximationService {
  static constexpr int kApproximateFrameDataOperation = 1;
  std::unique_ptr<PointCloudApproximationOctreeNode> approximateFrameData(const FrameDataServiceRequest& request) const;
  // The worker's operation table: operation 1 builds a tree and answers with its bytes.
  static platform::workers::WorkerOperationTable operations();
};

class AsyncOctreeForApproximationServiceWorkerPool {
 public:
  AsyncOctreeForApproximationServiceWorkerPool();
  void start() { pool_.start(); }
  void stop() { pool_.stop(); }
  bool isStopped() const { return pool_.isStopped(); }
  int workerCount() const { return pool_.workerCount(); }
  // The answer's bytes, still encoded.
  QFuture<platform::workers::WireValue> approximateFrameData(const FrameDataServiceRequest& request);

 private:
  platform::workers::WorkerPool pool_;
};

// UI side: owns the pool (started at construction) and decodes the answers.
class AsynchronousOctreeForApproximationCreator {
 public:
  static constexpr int kMaxDepth = 8;
  AsynchronousOctreeForApproximationCreator();
  ~AsynchronousOctreeForApproximationCreator();

  // The root of the frame's tree, already moved by the sensor position. Fails with the worker's
  // error or a decoding error; after stop() fails with WorkerStateError.
  QFuture<std::shared_ptr<PointCloudApproximationOctreeNode>> approximateFrameData(const OlpGeometry& geometry,
                                                                                  const Eigen::Vector3d& sensorPosition);
  void stopWorker();
  void dispose() { stopWorker(); }
  AsyncOctreeForApproximationServiceWorkerPool& pool() { return *pool_; }

 private:
  std::unique_ptr<AsyncOctreeForApproximationServiceWorkerPool> pool_;
};

}  // namespace annotation_editor
