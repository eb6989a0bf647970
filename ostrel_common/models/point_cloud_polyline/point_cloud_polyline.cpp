#include "ostrel_common/models/point_cloud_polyline/point_cloud_polyline.h"

#include <cmath>
#include <cstdio>

#include "ostrel_common/models/support/double_parser.h"
#include "ostrel_common/models/support/model_errors.h"
#include "ostrel_common/models/support/precision.h"
#include "ostrel_common/models/support/uuid_util.h"
#include "ostrel_telemetry/telemetry.h"

namespace ostrel_common {

using json = nlohmann::ordered_json;

// ---- Point ----

PointCloudPolylinePoint::PointCloudPolylinePoint(std::int64_t pointIndexInPolyline, double x, double y, double z,
                                                 std::optional<QUuid> uid)
    : x_(x),
      y_(y),
      z_(z),
      uid_(uid ? *uid : newRandomUuid()),
      pointIndexInPolyline_(pointIndexInPolyline),
      renumberedIndex_(pointIndexInPolyline) {}

PointCloudPolylinePoint PointCloudPolylinePoint::copyWith(const CopyArgs& a) const {
  return PointCloudPolylinePoint(a.pointIndexInPolyline.value_or(pointIndexInPolyline_), a.x.value_or(x_),
                                 a.y.value_or(y_), a.z.value_or(z_), uid_);
}

const three::Vec3& PointCloudPolylinePoint::threePositionCached() const {
  if (!renderVector_) renderVector_ = three::vec3(x_, y_, z_);
  return *renderVector_;
}

three::Vec3& PointCloudPolylinePoint::getThreePosition(three::Vec3& writeTo) const {
  writeTo = three::vec3(x_, y_, z_);
  return writeTo;
}

double PointCloudPolylinePoint::euclideanDistanceTo(const Eigen::Vector3d& p) const {
  const double dx = x_ - p.x(), dy = y_ - p.y(), dz = z_ - p.z();
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

std::string PointCloudPolylinePoint::debugStructureLine() const {
  char buf[128];
  std::snprintf(buf, sizeof buf, "\t%.2f %.2f %.2f", x_, y_, z_);
  return std::string(buf) + ". Uuid: " + uuidToText(uid_) + "}, Index: " + std::to_string(pointIndexInPolyline_);
}

void PointCloudPolylinePoint::debugPrintStructure() const { ostrel_telemetry::debugPrint(debugStructureLine()); }

// ---- QC status ----

ResultQcStatus ResultQcStatusSerializer::fromSequenceResultApiEnum(ostrel_api::DatasetSequenceItemSequenceResultQcStatus v) {
  using A = ostrel_api::DatasetSequenceItemSequenceResultQcStatus;
  switch (v) {
    case A::inProgress: return ResultQcStatus::inProgress;
    case A::inReview: return ResultQcStatus::inReview;
    case A::annotationComplete: return ResultQcStatus::annotationComplete;
    case A::ostrelAccepted: return ResultQcStatus::ostrelAccepted;
    case A::customerAccepted: return ResultQcStatus::customerAccepted;
    case A::openQcIssues: return ResultQcStatus::openQcIssues;
    case A::swaggerGeneratedUnknown: break;
  }
  throw ArgumentError("Invalid result qc status: DatasetSequenceItemSequenceResultQcStatus.swaggerGeneratedUnknown");
}

ResultQcStatus ResultQcStatusSerializer::fromResultApiEnum(ostrel_api::UpdateResultQcStatusQcStatus v) {
  using A = ostrel_api::UpdateResultQcStatusQcStatus;
  switch (v) {
    case A::inProgress: return ResultQcStatus::inProgress;
    case A::inReview: return ResultQcStatus::inReview;
    case A::annotationComplete: return ResultQcStatus::annotationComplete;
    case A::ostrelAccepted: return ResultQcStatus::ostrelAccepted;
    case A::customerAccepted: return ResultQcStatus::customerAccepted;
    case A::openQcIssues: return ResultQcStatus::openQcIssues;
    case A::swaggerGeneratedUnknown: break;
  }
  throw ArgumentError("Invalid result qc status: UpdateResultQcStatusQcStatus.swaggerGeneratedUnknown");
}

// ---- Polyline ----

PointCloudPolyline::PointCloudPolyline(Private, std::shared_ptr<Connections> connections, std::int64_t modelVersion,
                                       std::optional<AnnotationObject> object, std::shared_ptr<Points> points,
                                       QUuid sequenceUid, QUuid trackingUid, ResultQcStatus qcStatus,
                                       std::optional<std::int64_t> frameIndex)
    : points_(points ? std::move(points) : std::make_shared<Points>()),
      modelVersion_(modelVersion),
      trackingUid_(trackingUid),
      sequenceUid_(sequenceUid),
      object_(std::move(object)),
      connections_(connections ? std::move(connections) : std::make_shared<Connections>()),
      qcStatus_(qcStatus),
      frameIndex_(frameIndex) {}

PointCloudPolyline::Ptr PointCloudPolyline::create(std::shared_ptr<Connections> connections, std::int64_t modelVersion,
                                                   std::optional<AnnotationObject> object,
                                                   std::shared_ptr<Points> points, QUuid sequenceUid,
                                                   QUuid trackingUid, ResultQcStatus qcStatus,
                                                   std::optional<std::int64_t> frameIndex) {
  return std::make_shared<const PointCloudPolyline>(Private{}, std::move(connections), modelVersion, std::move(object),
                                                    std::move(points), sequenceUid, trackingUid, qcStatus, frameIndex);
}

PointCloudPolyline::Ptr PointCloudPolyline::empty(std::optional<AnnotationObject> object, QUuid sequenceUid,
                                                  QUuid trackingUid) {
  return create(nullptr, 0, std::move(object), nullptr, sequenceUid, trackingUid);
}

PointCloudPolyline::Ptr PointCloudPolyline::copyWith(const CopyArgs& a) const {
  return create(a.connections ? a.connections : connections_, a.modelVersion.value_or(modelVersion_),
                a.object ? a.object : object_, a.points ? a.points : points_, sequenceUid_, trackingUid_,
                ResultQcStatus::inProgress, frameIndex_);
}

PointCloudPolyline::Ptr PointCloudPolyline::withFrameIndex(std::optional<std::int64_t> frameIndex) const {
  return create(connections_, modelVersion_, object_, points_, sequenceUid_, trackingUid_, qcStatus_, frameIndex);
}

namespace {
std::shared_ptr<PointCloudPolyline::Points> freshPoints(const PointCloudPolyline::Points& points) {
  auto out = std::make_shared<PointCloudPolyline::Points>();
  out->reserve(points.size());
  for (const auto& p : points) out->emplace_back(p.pointIndexInPolyline(), p.x(), p.y(), p.z());
  return out;
}
}  // namespace

PointCloudPolyline::Ptr PointCloudPolyline::deepCopy(std::optional<QUuid> sequenceUid,
                                                     std::optional<QUuid> trackingUid) const {
  return create(std::make_shared<Connections>(*connections_), modelVersion_, object_, freshPoints(*points_),
                sequenceUid.value_or(sequenceUid_), trackingUid.value_or(trackingUid_), qcStatus_, std::nullopt);
}

PointCloudPolyline::Ptr PointCloudPolyline::cloneAsNewAnnotation() const {
  return create(std::make_shared<Connections>(*connections_), 0, object_, freshPoints(*points_), sequenceUid_,
                newTimeBasedUuid(), ResultQcStatus::inProgress, std::nullopt);
}

void PointCloudPolyline::forEachPoint(const std::function<void(const PointCloudPolylinePoint&)>& f) const {
  const std::size_t length = points_->size();
  for (std::size_t i = 0; i < points_->size(); ++i) {
    f((*points_)[i]);
    if (points_->size() != length) throw StateError("Concurrent modification during iteration");
  }
}

const PointCloudPolylinePoint& PointCloudPolyline::pointAt(std::int64_t index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= points_->size()) throw IndexError("Point index out of range");
  return (*points_)[static_cast<std::size_t>(index)];
}

void PointCloudPolyline::forEachEdge(
    const std::function<void(const PointCloudPolylinePoint&, const PointCloudPolylinePoint&)>& f) const {
  for (std::size_t k = 0; k + 1 < connections_->size(); k += 2) f(pointAt((*connections_)[k]), pointAt((*connections_)[k + 1]));
}

const PointCloudPolylinePoint& PointCloudPolyline::getPointByUid(const QUuid& uid) const {
  for (const auto& p : *points_) {
    if (p.uid() == uid) return p;
  }
  throw StateError("No element");
}

std::string PointCloudPolyline::debugStructureText() const {
  std::string out = "Polyline info. Points count: " + std::to_string(points_->size()) +
                    ". Tracking uid: " + uuidToText(trackingUid_) + ". Sequence uid: " + uuidToText(sequenceUid_) +
                    "\nPoints:";
  for (const auto& p : *points_) out += "\n" + p.debugStructureLine();
  out += "\n\tConnections: ";
  for (std::size_t i = 0; i < connections_->size(); ++i) {
    if (i) out += ",";
    out += std::to_string((*connections_)[i]);
  }
  return out;
}

void PointCloudPolyline::debugPrintStructure() const {
  ostrel_telemetry::debugPrint("Polyline info. Points count: " + std::to_string(points_->size()) +
                               ". Tracking uid: " + uuidToText(trackingUid_) +
                               ". Sequence uid: " + uuidToText(sequenceUid_) + "\nPoints:");
  for (const auto& p : *points_) p.debugPrintStructure();
  std::string c = "\tConnections: ";
  for (std::size_t i = 0; i < connections_->size(); ++i) {
    if (i) c += ",";
    c += std::to_string((*connections_)[i]);
  }
  ostrel_telemetry::debugPrint(c);
}

bool PointCloudPolyline::operator==(const PointCloudPolyline& o) const {
  return modelVersion_ == o.modelVersion_ && trackingUid_ == o.trackingUid_ && sequenceUid_ == o.sequenceUid_ &&
         points_->size() == o.points_->size() && object_ == o.object_ && points_ == o.points_ &&
         connections_ == o.connections_ && frameIndex_ == o.frameIndex_;
}

// ---- JSON ----

namespace {

const json& required(const json& map, const char* key) {
  auto it = map.find(key);
  if (it == map.end() || it->is_null()) throw ArgumentError(std::string("\"") + key + "\" is missing");
  return *it;
}

std::string requiredText(const json& map, const char* key) {
  const json& v = required(map, key);
  if (!v.is_string()) throw ArgumentError(std::string("\"") + key + "\" must be a text");
  return v.get<std::string>();
}

}  // namespace

PointCloudPolyline::Ptr PointCloudPolylineSerializer::fromJson(
    const json& j, std::optional<ostrel_api::DatasetSequenceItemSequenceResultQcStatus> qcStatus) {
  if (!j.is_object()) throw ArgumentError("Polyline JSON must be a map");
  const json& pointsJson = required(j, "points");
  if (!pointsJson.is_array()) throw ArgumentError("\"points\" must be a list");
  if (pointsJson.size() % 3 != 0) throw ArgumentError("\"points\" must hold three numbers per point");
  auto points = std::make_shared<PointCloudPolyline::Points>();
  points->reserve(pointsJson.size() / 3);
  for (std::size_t i = 0; i < pointsJson.size(); i += 3) {
    const double x = DoubleParser::toDoubleTypeSafe(pointsJson[i]);
    const double y = DoubleParser::toDoubleTypeSafe(pointsJson[i + 1]);
    const double z = DoubleParser::toDoubleTypeSafe(pointsJson[i + 2]);
    points->emplace_back(static_cast<std::int64_t>(points->size()), x, y, z);
  }
  const auto count = static_cast<std::int64_t>(points->size());
  auto checked = [count](std::int64_t i) {
    // A connection to a point that does not exist would break every later walk of the graph.
    if (i < 0 || i >= count) throw ArgumentError("\"edges\" refers to a point that does not exist");
    return i;
  };

  auto readIndex = [](const json& v) -> std::int64_t {
    if (!v.is_number_integer() ||
        (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))) {
      throw ArgumentError("\"edges\" must hold integers");
    }
    return v.get<std::int64_t>();
  };
  const json& edgesJson = required(j, "edges");
  if (!edgesJson.is_array()) throw ArgumentError("\"edges\" must be a list");
  if (edgesJson.size() % 2 != 0) throw ArgumentError("\"edges\" must hold pairs");
  auto connections = std::make_shared<PointCloudPolyline::Connections>();
  for (std::size_t k = 0; k < edgesJson.size(); k += 2) {
    const std::int64_t a = readIndex(edgesJson[k]);
    const std::int64_t b = readIndex(edgesJson[k + 1]);
    if (b < 0) {
      if (b < -count) throw ArgumentError("\"edges\" refers to a point that does not exist");
      for (std::int64_t i = a + 1; i <= -b; ++i) {
        connections->push_back(checked(i - 1));
        connections->push_back(checked(i));
      }
    } else if (a < b) {
      connections->push_back(checked(a));
      connections->push_back(checked(b));
    } else {
      connections->push_back(checked(b));
      connections->push_back(checked(a));
    }
  }
  const QUuid trackingUid = parseUuid(requiredText(j, "trackingUid"));
  const QUuid sequenceUid = parseUuid(requiredText(j, "sequenceUid"));
  const std::string name = requiredText(j, "objectName");
  const std::string plural = requiredText(j, "objectNamePlural");
  if (auto it = j.find("qc_status"); it != j.end() && !it->is_null()) {
    throw ArgumentError("\"qc_status\" is passed as the loader's status, not as JSON");
  }
  const ResultQcStatus status =
      qcStatus ? ResultQcStatusSerializer::fromSequenceResultApiEnum(*qcStatus) : ResultQcStatus::inProgress;
  return PointCloudPolyline::create(std::move(connections), 0, AnnotationObject::fromNames(name, plural),
                                    std::move(points), sequenceUid, trackingUid, status, std::nullopt);
}

json PointCloudPolylineSerializer::toDataJson(const PointCloudPolyline& p) {
  if (!p.object()) throw StateError("A polyline without an object cannot be written");
  json j;
  j["trackingUid"] = uuidToText(p.trackingUid());
  j["sequenceUid"] = uuidToText(p.sequenceUid());
  j["closed"] = "false";
  json points = json::array();
  for (const auto& point : p.points()) {
    points.push_back(toPrecisionWithFactor(100, point.x()));
    points.push_back(toPrecisionWithFactor(100, point.y()));
    points.push_back(toPrecisionWithFactor(100, point.z()));
  }
  j["points"] = std::move(points);
  std::vector<std::int64_t> edges;
  const auto& c = p.connections();
  for (std::size_t k = 0; k + 1 < c.size(); k += 2) {
    const std::int64_t a = c[k], b = c[k + 1];
    if (k >= 2) {
      const std::int64_t prevP = c[k - 2], prevQ = c[k - 1];
      if (prevQ == prevP + 1 && a == prevQ && b == a + 1) {
        edges.back() = -b;
        continue;
      }
    }
    edges.push_back(a);
    edges.push_back(b);
  }
  j["edges"] = edges;
  j["objectName"] = p.object()->objectName;
  j["objectNamePlural"] = p.object()->objectNamePlural;
  return j;
}

}  // namespace ostrel_common
