#include "annotation_editor/src/editor_3d/navigation/octree_worker_service.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_map>

namespace annotation_editor {

using platform::workers::ByteBuffer;
using platform::workers::WireMap;
using platform::workers::WireValue;

namespace {

// Deeper trees than this would only ever come from a malformed request; each level halves the
// cube and costs one node per point path.
constexpr int kMaxAcceptedDepth = 24;

void putU32(std::uint8_t* at, std::uint32_t v) {
  at[0] = static_cast<std::uint8_t>(v);
  at[1] = static_cast<std::uint8_t>(v >> 8);
  at[2] = static_cast<std::uint8_t>(v >> 16);
  at[3] = static_cast<std::uint8_t>(v >> 24);
}
std::uint32_t getU32(const std::uint8_t* at) {
  return std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8 | std::uint32_t(at[2]) << 16 | std::uint32_t(at[3]) << 24;
}
void putF32(std::uint8_t* at, double v) { putU32(at, std::bit_cast<std::uint32_t>(static_cast<float>(v))); }
float getF32(const std::uint8_t* at) { return std::bit_cast<float>(getU32(at)); }
void putI32(std::uint8_t* at, std::int32_t v) { putU32(at, static_cast<std::uint32_t>(v)); }
std::int32_t getI32(const std::uint8_t* at) { return static_cast<std::int32_t>(getU32(at)); }

const WireValue& mapEntry(const WireMap& map, const char* key) {
  const auto it = map.find(key);
  if (it == map.end()) throw OctreeWireError(std::string("Octree request without \"") + key + "\"");
  return it->second;
}

double numberEntry(const WireMap& map, const char* key) {
  const auto& v = mapEntry(map, key).value;
  if (const auto* d = std::get_if<double>(&v)) return *d;
  if (const auto* i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i);
  throw OctreeWireError(std::string("Octree request \"") + key + "\" is not a number");
}

void preorder(const PointCloudApproximationOctreeNode& node, std::vector<const PointCloudApproximationOctreeNode*>& out) {
  out.push_back(&node);
  for (int slot = 0; slot < 8; ++slot) {
    if (const auto* child = node.child(slot)) preorder(*child, out);
  }
}

}  // namespace

OlpGeometry fp16GeometryFromLegacyPointArray(const ostrel_binary::Float16LikeArray& pointArray) {
  const auto view = pointArray.view();
  return {std::make_shared<const std::vector<std::uint16_t>>(view.begin(), view.end()), "fp16"};
}

WireMap FrameDataServiceRequestMarshaller::marshal(const FrameDataServiceRequest& request) {
  return {{"points", request.points},
          {"sX", request.sensorPosition.x()},
          {"sY", request.sensorPosition.y()},
          {"sZ", request.sensorPosition.z()},
          {"maxDepth", static_cast<std::int64_t>(request.maxDepth)}};
}

FrameDataServiceRequest FrameDataServiceRequestMarshaller::unmarshal(const WireValue& value) {
  const auto* map = std::get_if<std::shared_ptr<WireMap>>(&value.value);
  if (!map || !*map) throw OctreeWireError("Octree request is not a map: " + value.typeName());
  FrameDataServiceRequest request;
  const auto& points = mapEntry(**map, "points").value;
  if (const auto* codes = std::get_if<std::vector<std::uint16_t>>(&points)) {
    request.points = *codes;
  } else if (const auto* ints = std::get_if<std::vector<std::int64_t>>(&points)) {
    request.points.reserve(ints->size());
    for (const auto v : *ints) {
      if (v < 0 || v > 0xFFFF) throw OctreeWireError("Octree request point code out of range: " + std::to_string(v));
      request.points.push_back(static_cast<std::uint16_t>(v));
    }
  } else {
    throw OctreeWireError("Octree request \"points\" is not a list of ints");
  }
  request.sensorPosition = {numberEntry(**map, "sX"), numberEntry(**map, "sY"), numberEntry(**map, "sZ")};
  const auto* depth = std::get_if<std::int64_t>(&mapEntry(**map, "maxDepth").value);
  if (!depth || *depth < 1 || *depth > kMaxAcceptedDepth) throw OctreeWireError("Octree request has a bad maxDepth");
  request.maxDepth = static_cast<int>(*depth);
  return request;
}

std::vector<std::uint8_t> OctreePointCloudApproximationNodeFlatMarshaller::marshal(
    const PointCloudApproximationOctreeNode& root) {
  std::vector<const PointCloudApproximationOctreeNode*> nodes;
  preorder(root, nodes);
  std::unordered_map<const PointCloudApproximationOctreeNode*, std::int32_t> index;
  index.reserve(nodes.size());
  for (std::size_t i = 0; i < nodes.size(); ++i) index.emplace(nodes[i], static_cast<std::int32_t>(i));

  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<std::uint8_t> bytes(4 + kBytesPerNode * nodes.size());
  putI32(bytes.data(), static_cast<std::int32_t>(nodes.size()));
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    const auto& n = *nodes[i];
    std::uint8_t* r = bytes.data() + 4 + kBytesPerNode * i;
    const double cube[6] = {n.minVertexX, n.minVertexY, n.minVertexZ, n.maxVertexX, n.maxVertexY, n.maxVertexZ};
    for (int k = 0; k < 6; ++k) putF32(r + 4 * k, cube[k]);
    for (int k = 0; k < 3; ++k) {
      putF32(r + 24 + 4 * k, n.hasContentBox() ? n.contentMin()[k] : nan);
      putF32(r + 36 + 4 * k, n.hasContentBox() ? n.contentMax()[k] : nan);
    }
    putF32(r + 48, n.hasContentAverageZ() ? n.contentAverageZ() : nan);
    putI32(r + 52, n.depth);
    putI32(r + 56, n.maxDepth);
    for (int slot = 0; slot < 8; ++slot) {
      const auto* child = n.child(slot);
      putI32(r + 60 + 4 * slot, child ? index.at(child) : -1);
    }
  }
  return bytes;
}

std::unique_ptr<PointCloudApproximationOctreeNode> OctreePointCloudApproximationNodeFlatMarshaller::unmarshal(
    const WireValue& value) {
  if (const auto* list = std::get_if<std::vector<std::uint8_t>>(&value.value)) return unmarshal(std::span(*list));
  if (const auto* buffer = std::get_if<ByteBuffer>(&value.value); buffer && buffer->bytes) {
    return unmarshal(std::span(*buffer->bytes));
  }
  throw platform::workers::WorkerStateError("Unsupported wire type for octree: " + value.typeName());
}

std::unique_ptr<PointCloudApproximationOctreeNode> OctreePointCloudApproximationNodeFlatMarshaller::unmarshal(
    std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 4) throw OctreeWireError("Octree buffer too short");
  const std::int32_t count = getI32(bytes.data());
  if (count == 0) throw OctreeWireError("Bad state: No element");
  if (count < 0 || (bytes.size() - 4) / kBytesPerNode < static_cast<std::size_t>(count)) {
    throw OctreeWireError("Octree buffer truncated: " + std::to_string(count) + " nodes in " +
                          std::to_string(bytes.size()) + " bytes");
  }
  std::vector<std::unique_ptr<PointCloudApproximationOctreeNode>> owned(static_cast<std::size_t>(count));
  std::vector<PointCloudApproximationOctreeNode*> raw(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) {
    const std::uint8_t* r = bytes.data() + 4 + kBytesPerNode * static_cast<std::size_t>(i);
    owned[i] = std::make_unique<PointCloudApproximationOctreeNode>(getF32(r), getF32(r + 4), getF32(r + 8),
                                                                   getF32(r + 12), getF32(r + 16), getF32(r + 20),
                                                                   getI32(r + 52), getI32(r + 56));
    raw[i] = owned[i].get();
    bool boxComplete = true;
    Eigen::Vector3d a, b;
    for (int k = 0; k < 3; ++k) {
      a[k] = getF32(r + 24 + 4 * k);
      b[k] = getF32(r + 36 + 4 * k);
      boxComplete = boxComplete && !std::isnan(a[k]) && !std::isnan(b[k]);
    }
    if (boxComplete) raw[i]->setContentBox(a, b);
    const float z = getF32(r + 48);
    if (!std::isnan(z)) raw[i]->setContentAverageZ(z);
    if (raw[i]->isLeaf() && !raw[i]->hasContentAverageZ() && i > 0) {
      throw OctreeWireError("Octree leaf " + std::to_string(i) + " without a height");
    }
  }
  for (std::int32_t i = 0; i < count; ++i) {
    const std::uint8_t* r = bytes.data() + 4 + kBytesPerNode * static_cast<std::size_t>(i);
    for (int slot = 0; slot < 8; ++slot) {
      const std::int32_t child = getI32(r + 60 + 4 * slot);
      if (child < 0) continue;
      // Preorder numbering puts every child after its parent; each node has one parent.
      if (child <= i || child >= count || !owned[child]) {
        throw OctreeWireError("Octree buffer links node " + std::to_string(i) + " to " + std::to_string(child));
      }
      raw[i]->setChild(slot, std::move(owned[child]));
    }
  }
  return std::move(owned[0]);
}

std::unique_ptr<PointCloudApproximationOctreeNode> AsyncOctreeForApproximationService::approximateFrameData(
    const FrameDataServiceRequest& request) const {
  return PointCloudToOctreeConverter::approximatePointCloudWithOctree(request.maxDepth, request.points,
                                                                      request.sensorPosition);
}

platform::workers::WorkerOperationTable AsyncOctreeForApproximationService::operations() {
  auto service = std::make_shared<AsyncOctreeForApproximationService>();
  return {{kApproximateFrameDataOperation, [service](const std::vector<WireValue>& args) -> WireValue {
             if (args.empty()) throw OctreeWireError("Octree request missing");
             const auto request = FrameDataServiceRequestMarshaller::unmarshal(args[0]);
             return OctreePointCloudApproximationNodeFlatMarshaller::marshal(*service->approximateFrameData(request));
           }}};
}

AsyncOctreeForApproximationServiceWorkerPool::AsyncOctreeForApproximationServiceWorkerPool()
    : pool_({.minWorkers = 1, .maxWorkers = 4, .maxParallelRequestsPerWorker = 1},
            &AsyncOctreeForApproximationService::operations) {}

QFuture<WireValue> AsyncOctreeForApproximationServiceWorkerPool::approximateFrameData(
    const FrameDataServiceRequest& request) {
  return pool_.execute(AsyncOctreeForApproximationService::kApproximateFrameDataOperation,
                       {WireValue(std::make_shared<WireMap>(FrameDataServiceRequestMarshaller::marshal(request)))});
}

AsynchronousOctreeForApproximationCreator::AsynchronousOctreeForApproximationCreator()
    : pool_(std::make_unique<AsyncOctreeForApproximationServiceWorkerPool>()) {
  pool_->start();
}

AsynchronousOctreeForApproximationCreator::~AsynchronousOctreeForApproximationCreator() { stopWorker(); }

QFuture<std::shared_ptr<PointCloudApproximationOctreeNode>> AsynchronousOctreeForApproximationCreator::approximateFrameData(
    const OlpGeometry& geometry, const Eigen::Vector3d& sensorPosition) {
  FrameDataServiceRequest request;
  if (geometry.data) request.points = *geometry.data;
  request.sensorPosition = sensorPosition;
  request.maxDepth = kMaxDepth;
  return pool_->approximateFrameData(request).then(QtFuture::Launch::Sync, [](const WireValue& answer) {
    return std::shared_ptr<PointCloudApproximationOctreeNode>(
        OctreePointCloudApproximationNodeFlatMarshaller::unmarshal(answer));
  });
}

void AsynchronousOctreeForApproximationCreator::stopWorker() {
  if (!pool_->isStopped()) pool_->stop();
}

}  // namespace annotation_editor
