#include "annotation_editor/src/editor_3d/points_chunk/points_processor.h"

#include <cmath>

#include "ostrel_binary/half_float.h"

namespace annotation_editor {

using platform::workers::WireList;
using platform::workers::WireMap;
using platform::workers::WireValue;

namespace {

constexpr const char* kInsideChunkType = "PointsInsideChunkProcessorResult";

double number(const WireMap& map, const char* key) {
  const auto it = map.find(key);
  if (it == map.end()) throw PointsProcessorWireError(std::string("Points request without \"") + key + "\"");
  if (const auto* d = std::get_if<double>(&it->second.value)) return *d;
  if (const auto* i = std::get_if<std::int64_t>(&it->second.value)) return static_cast<double>(*i);
  throw PointsProcessorWireError(std::string("Points request \"") + key + "\" is not a number");
}

bool isNull(const WireMap& map, const char* key) {
  const auto it = map.find(key);
  return it == map.end() || std::holds_alternative<std::monostate>(it->second.value);
}

void putCorner(WireMap& map, const char* x, const char* y, const char* z, const std::optional<Eigen::Vector3d>& corner) {
  map[x] = corner ? WireValue(corner->x()) : WireValue();
  map[y] = corner ? WireValue(corner->y()) : WireValue();
  map[z] = corner ? WireValue(corner->z()) : WireValue();
}

std::optional<Eigen::Vector3d> readCorner(const WireMap& map, const char* x, const char* y, const char* z) {
  if (isNull(map, x)) return std::nullopt;
  return Eigen::Vector3d(number(map, x), number(map, y), number(map, z));
}

}  // namespace

void PointsInsideChunkProcessor::onNextPoint(const ProcessedPoint& p) {
  if (!p.x || !p.y || !p.z) return;
  if (min_.x() <= *p.x && *p.x <= max_.x() && min_.y() <= *p.y && *p.y <= max_.y() && min_.z() <= *p.z &&
      *p.z <= max_.z()) {
    result_->pointIndices.push_back(p.index);
  }
}

WireMap PointProcessorDataServiceRequestMarshaller::marshal(const PointProcessorDataServiceRequest& request) {
  WireMap map{{"points", request.points},
              {"sX", request.sensorPosition.x()},
              {"sY", request.sensorPosition.y()},
              {"sZ", request.sensorPosition.z()}};
  putCorner(map, "chunkMinX", "chunkMinY", "chunkMinZ", request.chunkMin);
  putCorner(map, "chunkMaxX", "chunkMaxY", "chunkMaxZ", request.chunkMax);
  return map;
}

PointProcessorDataServiceRequest PointProcessorDataServiceRequestMarshaller::unmarshal(const WireValue& value) {
  const auto* map = std::get_if<std::shared_ptr<WireMap>>(&value.value);
  if (!map || !*map) throw PointsProcessorWireError("Points request is not a map: " + value.typeName());
  PointProcessorDataServiceRequest request;
  const auto points = (*map)->find("points");
  if (points == (*map)->end()) throw PointsProcessorWireError("Points request without \"points\"");
  if (const auto* codes = std::get_if<std::vector<std::uint16_t>>(&points->second.value)) {
    request.points = *codes;
  } else {
    throw PointsProcessorWireError("Points request \"points\" is not a list of half-float codes");
  }
  request.sensorPosition = {number(**map, "sX"), number(**map, "sY"), number(**map, "sZ")};
  request.chunkMin = readCorner(**map, "chunkMinX", "chunkMinY", "chunkMinZ");
  request.chunkMax = readCorner(**map, "chunkMaxX", "chunkMaxY", "chunkMaxZ");
  return request;
}

WireList PointsProcessorResultsMarshaller::marshal(const PointsProcessorResults& results) {
  WireList list;
  for (const auto& result : results) {
    const auto* inside = dynamic_cast<const PointsInsideChunkProcessorResult*>(result.get());
    if (!inside) continue;
    list.emplace_back(std::make_shared<WireMap>(
        WireMap{{"type", std::string(kInsideChunkType)}, {"point_indices", inside->pointIndices}}));
  }
  return list;
}

PointsProcessorResults PointsProcessorResultsMarshaller::unmarshal(const WireValue& value) {
  const auto* list = std::get_if<std::shared_ptr<WireList>>(&value.value);
  if (!list || !*list) throw PointsProcessorWireError("Points answer is not a list: " + value.typeName());
  PointsProcessorResults results;
  for (const auto& entry : **list) {
    const auto* map = std::get_if<std::shared_ptr<WireMap>>(&entry.value);
    const WireValue* type = nullptr;
    const WireValue* indices = nullptr;
    if (map && *map) {
      if (const auto it = (*map)->find("type"); it != (*map)->end()) type = &it->second;
      if (const auto it = (*map)->find("point_indices"); it != (*map)->end()) indices = &it->second;
    }
    const auto* typeText = type ? std::get_if<std::string>(&type->value) : nullptr;
    if (!typeText || *typeText != kInsideChunkType) throw PointsProcessorWireError("Unknown PointsProcessorResult type");
    const auto* ints = indices ? std::get_if<std::vector<std::int64_t>>(&indices->value) : nullptr;
    if (!ints) throw PointsProcessorWireError("Points answer without a list of point indices");
    auto result = std::make_shared<PointsInsideChunkProcessorResult>();
    result->pointIndices = *ints;
    results.push_back(std::move(result));
  }
  return results;
}

PointsProcessorResults AsyncPointProcessorService::processPoints(const PointProcessorDataServiceRequest& request) {
  if (request.chunkMin && request.chunkMax) processor_.emplace(*request.chunkMin, *request.chunkMax);
  // Without both corners there is nothing to test against: the answer is empty.
  if (!processor_) return {};
  for (std::size_t offset = 0; offset + 2 < request.points.size(); offset += 3) {
    ProcessedPoint point{static_cast<int>(offset / 3)};
    std::optional<double>* coordinates[] = {&point.x, &point.y, &point.z};
    for (int axis = 0; axis < 3; ++axis) {
      const double v = ostrel_binary::HalfFloatUtils::fromHalfFloatPreservingNonFinite(request.points[offset + axis]);
      if (std::isfinite(v)) *coordinates[axis] = v + request.sensorPosition[axis];
    }
    processor_->onNextPoint(point);
  }
  return {processor_->result()};
}

platform::workers::WorkerOperationTable AsyncPointProcessorService::operations() {
  auto service = std::make_shared<AsyncPointProcessorService>();
  return {{kProcessPointsOperation, [service](const std::vector<WireValue>& args) -> WireValue {
             if (args.empty()) throw PointsProcessorWireError("Points request missing");
             const auto request = PointProcessorDataServiceRequestMarshaller::unmarshal(args[0]);
             return std::make_shared<WireList>(PointsProcessorResultsMarshaller::marshal(service->processPoints(request)));
           }}};
}

AsynchronousPointsProcessor::AsynchronousPointsProcessor()
    : pool_({.minWorkers = 1, .maxWorkers = 4, .maxParallelRequestsPerWorker = 1}, &AsyncPointProcessorService::operations) {
  pool_.start();
}

AsynchronousPointsProcessor::~AsynchronousPointsProcessor() { dispose(); }

QFuture<PointsProcessorResults> AsynchronousPointsProcessor::processPoints(const ostrel_common::Box3& chunkBox,
                                                                           const OlpGeometry& geometry,
                                                                           const Eigen::Vector3d& sensorPosition) {
  PointProcessorDataServiceRequest request;
  if (geometry.data) request.points = *geometry.data;
  request.sensorPosition = sensorPosition;
  request.chunkMin = chunkBox.min();
  request.chunkMax = chunkBox.max();
  return pool_
      .execute(AsyncPointProcessorService::kProcessPointsOperation,
               {WireValue(std::make_shared<WireMap>(PointProcessorDataServiceRequestMarshaller::marshal(request)))})
      .then(QtFuture::Launch::Sync, [](const WireValue& answer) { return PointsProcessorResultsMarshaller::unmarshal(answer); });
}

void AsynchronousPointsProcessor::dispose() {
  if (!pool_.isStopped()) pool_.stop();
}

}  // namespace annotation_editor
