#include "ostrel_common/models/point_cloud_cuboid/point_cloud_cuboid.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <limits>

#include "ostrel_common/models/support/double_parser.h"
#include "ostrel_common/models/support/model_errors.h"
#include "ostrel_common/models/support/uuid_util.h"

namespace ostrel_common {

using json = nlohmann::ordered_json;

PointCloudCuboidReferenceSystem referenceSystemFromServerCode(const std::optional<std::string>& code) {
  return code && *code == "frame" ? PointCloudCuboidReferenceSystem::frame : PointCloudCuboidReferenceSystem::world;
}

std::string serverCode(PointCloudCuboidReferenceSystem system) {
  return system == PointCloudCuboidReferenceSystem::frame ? "frame" : "world";
}

std::string serverCode(CuboidTrackEditingMode mode) {
  return mode == CuboidTrackEditingMode::legacy ? "legacy" : "key_frames";
}

std::optional<CuboidTrackEditingMode> cuboidTrackEditingModeFromServerCode(std::string_view code) {
  if (code == "legacy") return CuboidTrackEditingMode::legacy;
  if (code == "key_frames") return CuboidTrackEditingMode::keyFrames;
  return std::nullopt;
}

PointCloudCuboid::PointCloudCuboid(Fields fields) : f_(std::move(fields)) {}

PointCloudCuboid PointCloudCuboid::fromWorldSpacePositionAndRotation(const WorldPose& p) {
  const three::Quat s = p.sensorQuaternion.value_or(three::identityQuat());
  const three::Vec3 t = p.sensorPosition.value_or(three::Vec3::Zero());
  const three::Quat c = three::conjugate(s);
  const three::Vec3 frameCentre = three::applyQuaternion(three::sub(three::vec3(p.worldPx, p.worldPy, p.worldPz), t), c);
  const three::Quat frameRotation = three::multiply(c, three::quat(p.worldQx, p.worldQy, p.worldQz, p.worldQw));
  Fields f;
  f.uid = p.uid;
  f.label = p.label;
  f.objectId = p.objectId;
  f.frameBasedPx = frameCentre.x();
  f.frameBasedPy = frameCentre.y();
  f.frameBasedPz = frameCentre.z();
  f.dx = p.dx;
  f.dy = p.dy;
  f.dz = p.dz;
  f.frameBasedQx = frameRotation.x();
  f.frameBasedQy = frameRotation.y();
  f.frameBasedQz = frameRotation.z();
  f.frameBasedQw = frameRotation.w();
  f.sensorQuaternion = p.sensorQuaternion;
  f.sensorPosition = p.sensorPosition;
  f.offsetFace = p.offsetFace.value_or(false);
  f.uniqueSize = p.uniqueSize;
  f.isKeyFrame = p.isKeyFrame;
  f.continuesBackward = p.continuesBackward;
  f.continuesForward = p.continuesForward;
  f.keyFrameSchemaVersion = p.keyFrameSchemaVersion;
  f.editingMode = p.editingMode;
  return PointCloudCuboid(std::move(f));
}

namespace {

double requiredNumber(const json& object, const char* objectKey, const char* member) {
  if (!object.is_object() || !object.contains(member)) {
    throw ArgumentError(std::string("Can't convert to double: null (missing \"") + objectKey + "\"." + member + ")");
  }
  return DoubleParser::toDoubleTypeSafe(object.at(member));
}

const json& objectAt(const json& map, const char* key) {
  static const json null;
  auto it = map.find(key);
  return it == map.end() ? null : *it;
}

bool looseFlag(const json& map, const char* key) {
  auto it = map.find(key);
  if (it == map.end()) return false;
  const json& v = *it;
  if (v.is_boolean()) return v.get<bool>();
  if (v.is_number()) return v.get<double>() != 0;
  if (v.is_string()) {
    std::string s = v.get<std::string>();
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s == "true";
  }
  return false;
}

std::optional<std::int64_t> looseVersion(const json& map, const char* key) {
  auto it = map.find(key);
  if (it == map.end()) return std::nullopt;
  const json& v = *it;
  if (v.is_number_integer()) {
    if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      return std::nullopt;
    }
    return v.get<std::int64_t>();
  }
  if (v.is_number_float()) {
    const double d = std::trunc(v.get<double>());
    // Beyond 64 bits there is no integer to truncate to.
    if (!(d >= -9.2233720368547758e18 && d < 9.2233720368547758e18)) return std::nullopt;
    return static_cast<std::int64_t>(d);
  }
  if (v.is_string()) return tryParseInt(v.get_ref<const std::string&>());
  return std::nullopt;
}

bool strictFlag(const json& map, const char* key) {
  auto it = map.find(key);
  if (it == map.end()) return false;
  if (!it->is_boolean()) throw ArgumentError(std::string("\"") + key + "\" must be a boolean");
  return it->get<bool>();
}

}  // namespace

PointCloudCuboid PointCloudCuboid::fromJson(const json& j, const std::optional<three::Quat>& sensorWorldHeading,
                                            const std::optional<three::Vec3>& sensorWorldPosition) {
  if (!j.is_object()) throw ArgumentError("Cuboid JSON must be a map");
  std::optional<std::string> code;
  if (auto it = j.find("coordinate_system"); it != j.end()) {  // null is not a text either
    if (!it->is_string()) throw ArgumentError("\"coordinate_system\" must be a text");
    code = it->get<std::string>();
  }
  const auto system = referenceSystemFromServerCode(code);
  if (system == PointCloudCuboidReferenceSystem::frame && (!sensorWorldHeading || !sensorWorldPosition)) {
    throw ArgumentError("sensorWorldPosition and sensorWorldHeading must be supplied");
  }

  std::optional<QUuid> uid;
  if (auto it = j.find("uid"); it != j.end() && !it->is_null()) {
    if (!it->is_string()) throw ArgumentError("\"uid\" must be a text");
    uid = parseUuid(it->get_ref<const std::string&>());
  }
  std::optional<std::string> label;
  if (auto it = j.find("label"); it != j.end() && !it->is_null()) {
    if (!it->is_string()) throw ArgumentError("\"label\" must be a text or null");
    label = it->get<std::string>();
  }
  QUuid objectId;
  {
    const json& v = objectAt(j, "object_id");
    if (v.is_number_integer()) {
      objectId = uuidFromSeed(v.is_number_unsigned() ? static_cast<std::int64_t>(v.get<std::uint64_t>()) : v.get<std::int64_t>());
    } else if (v.is_string()) {
      objectId = parseUuid(v.get_ref<const std::string&>());
    } else {
      throw ArgumentError("\"object_id\" must be an integer or a UUID text");
    }
  }
  const json& position = objectAt(j, "position");
  const double px = requiredNumber(position, "position", "px");
  const double py = requiredNumber(position, "position", "py");
  const double pz = requiredNumber(position, "position", "pz");
  const json& dimensions = objectAt(j, "dimensions");
  const double dx = requiredNumber(dimensions, "dimensions", "dx");
  const double dy = requiredNumber(dimensions, "dimensions", "dy");
  const double dz = requiredNumber(dimensions, "dimensions", "dz");
  const json& rotation = objectAt(j, "rotation");
  const double qx = requiredNumber(rotation, "rotation", "qx");
  const double qy = requiredNumber(rotation, "rotation", "qy");
  const double qz = requiredNumber(rotation, "rotation", "qz");
  const double qw = requiredNumber(rotation, "rotation", "qw");
  const bool offsetFace = strictFlag(j, "offset_face");
  const bool uniqueSize = strictFlag(j, "unique_size");
  const bool keyFrame = looseFlag(j, "key_frame");
  const bool back = looseFlag(j, "kf_back");
  const bool fwd = looseFlag(j, "kf_fwd");
  const auto version = looseVersion(j, "kf_v");
  std::optional<CuboidTrackEditingMode> mode;
  if (auto it = j.find("kf_mode"); it != j.end() && it->is_string()) {
    mode = cuboidTrackEditingModeFromServerCode(it->get_ref<const std::string&>());
  }

  if (system == PointCloudCuboidReferenceSystem::frame) {
    Fields f;
    f.uid = uid;
    f.label = label;
    f.objectId = objectId;
    f.frameBasedPx = px;
    f.frameBasedPy = py;
    f.frameBasedPz = pz;
    f.dx = dx;
    f.dy = dy;
    f.dz = dz;
    f.frameBasedQx = qx;
    f.frameBasedQy = qy;
    f.frameBasedQz = qz;
    f.frameBasedQw = qw;
    f.sensorQuaternion = sensorWorldHeading;
    f.sensorPosition = sensorWorldPosition;
    f.offsetFace = offsetFace;
    f.uniqueSize = uniqueSize;
    f.isKeyFrame = keyFrame;
    f.continuesBackward = back;
    f.continuesForward = fwd;
    f.keyFrameSchemaVersion = version;
    f.editingMode = mode;
    return PointCloudCuboid(std::move(f));
  }
  WorldPose p;
  p.label = label;
  p.uid = uid;
  p.sensorPosition = sensorWorldPosition;
  p.sensorQuaternion = sensorWorldHeading;
  p.objectId = objectId;
  p.uniqueSize = uniqueSize;
  p.dx = dx;
  p.dy = dy;
  p.dz = dz;
  p.worldPx = px;
  p.worldPy = py;
  p.worldPz = pz;
  p.worldQx = qx;
  p.worldQy = qy;
  p.worldQz = qz;
  p.worldQw = qw;
  p.continuesBackward = back;
  p.continuesForward = fwd;
  p.editingMode = mode;
  p.isKeyFrame = keyFrame;
  p.keyFrameSchemaVersion = version;
  p.offsetFace = offsetFace;
  return fromWorldSpacePositionAndRotation(p);
}

json PointCloudCuboid::toJson() const {
  const bool frame = f_.sensorPosition.has_value();
  json j;
  j["coordinate_system"] = frame ? "frame" : "world";
  j["label"] = f_.label ? json(*f_.label) : json(nullptr);
  j["object_id"] = uuidToText(f_.objectId);
  json position;
  if (frame) {
    position["px"] = f_.frameBasedPx;
    position["py"] = f_.frameBasedPy;
    position["pz"] = f_.frameBasedPz;
  } else {
    position["px"] = worldPx();
    position["py"] = worldPy();
    position["pz"] = worldPz();
  }
  j["position"] = std::move(position);
  json dims;
  dims["dx"] = f_.dx;
  dims["dy"] = f_.dy;
  dims["dz"] = f_.dz;
  j["dimensions"] = std::move(dims);
  json rot;
  if (frame) {
    rot["qx"] = f_.frameBasedQx;
    rot["qy"] = f_.frameBasedQy;
    rot["qz"] = f_.frameBasedQz;
    rot["qw"] = f_.frameBasedQw;
  } else {
    rot["qx"] = worldQx();
    rot["qy"] = worldQy();
    rot["qz"] = worldQz();
    rot["qw"] = worldQw();
  }
  j["rotation"] = std::move(rot);
  j["offsetFace"] = f_.offsetFace;
  j["unique_size"] = f_.uniqueSize;
  j["key_frame"] = f_.isKeyFrame;
  j["kf_back"] = f_.continuesBackward;
  j["kf_fwd"] = f_.continuesForward;
  j["kf_v"] = kWriterKeyFrameSchemaVersion;
  if (f_.editingMode) j["kf_mode"] = serverCode(*f_.editingMode);
  return j;
}

PointCloudCuboid PointCloudCuboid::copyWith(const CopyArgs& a) const {
  Fields f = f_;
  f.uid = applyNullable(a.resultUid, f_.uid);
  if (a.clearLabel) {
    f.label.reset();
  } else if (a.label) {
    f.label = a.label;
  }
  if (a.trackingUid) f.objectId = *a.trackingUid;
  if (a.dx) f.dx = *a.dx;
  if (a.dy) f.dy = *a.dy;
  if (a.dz) f.dz = *a.dz;
  if (a.frameBasedQz) f.frameBasedQz = *a.frameBasedQz;
  if (a.frameBasedQw) f.frameBasedQw = *a.frameBasedQw;
  f.sensorPosition = applyNullable(a.sensorPosition, f_.sensorPosition);
  f.sensorQuaternion = applyNullable(a.sensorQuaternion, f_.sensorQuaternion);
  if (a.uniqueSize) f.uniqueSize = *a.uniqueSize;
  if (a.isKeyFrame) f.isKeyFrame = *a.isKeyFrame;
  if (a.continuesBackward) f.continuesBackward = *a.continuesBackward;
  if (a.continuesForward) f.continuesForward = *a.continuesForward;
  f.keyFrameSchemaVersion = applyNullable(a.keyFrameSchemaVersion, f_.keyFrameSchemaVersion);
  f.editingMode = applyNullable(a.editingMode, f_.editingMode);
  return PointCloudCuboid(std::move(f));
}

PointCloudCuboid PointCloudCuboid::copyWithNewWorldBasedParams(const WorldParams& params) const {
  WorldPose p;
  p.label = f_.label;
  p.uid = f_.uid;
  p.sensorPosition = f_.sensorPosition;
  p.sensorQuaternion = f_.sensorQuaternion;
  p.objectId = f_.objectId;
  p.uniqueSize = f_.uniqueSize;
  p.dx = params.dx.value_or(f_.dx);
  p.dy = params.dy.value_or(f_.dy);
  p.dz = params.dz.value_or(f_.dz);
  if (params.position) {
    p.worldPx = params.position->x();
    p.worldPy = params.position->y();
    p.worldPz = params.position->z();
  } else {
    p.worldPx = worldPx();
    p.worldPy = worldPy();
    p.worldPz = worldPz();
  }
  const three::Quat r = params.rotation ? *params.rotation : worldRotationCached();
  p.worldQx = r.x();
  p.worldQy = r.y();
  p.worldQz = r.z();
  p.worldQw = r.w();
  p.continuesBackward = f_.continuesBackward;
  p.continuesForward = f_.continuesForward;
  p.editingMode = f_.editingMode;
  p.isKeyFrame = f_.isKeyFrame;
  p.keyFrameSchemaVersion = f_.keyFrameSchemaVersion;
  p.offsetFace = f_.offsetFace;
  return fromWorldSpacePositionAndRotation(p);
}

const three::Vec3& PointCloudCuboid::worldPositionCached() const {
  if (!worldPosition_) {
    const three::Quat s = f_.sensorQuaternion.value_or(three::identityQuat());
    const three::Vec3 t = f_.sensorPosition.value_or(three::Vec3::Zero());
    worldPosition_ = three::add(three::applyQuaternion(frameBasedPosition(), s), t);
  }
  return *worldPosition_;
}

three::Vec3& PointCloudCuboid::getWorldThreePosition(three::Vec3& writeTo) const {
  writeTo = worldPositionCached();
  return writeTo;
}

const three::Quat& PointCloudCuboid::worldRotationCached() const {
  if (!worldRotation_) {
    const three::Quat s = f_.sensorQuaternion.value_or(three::identityQuat());
    worldRotation_ = three::multiply(s, three::quat(f_.frameBasedQx, f_.frameBasedQy, f_.frameBasedQz, f_.frameBasedQw));
  }
  return *worldRotation_;
}

three::Quat& PointCloudCuboid::getWorldThreeQuaternion(three::Quat& writeTo) const {
  writeTo = worldRotationCached();
  return writeTo;
}

void PointCloudCuboid::initWorldDirectionVectors() const {
  if (forward_) return;
  const three::Quat& r = worldRotationCached();
  forward_ = three::normalized(three::rotationColumn(r, 0));
  left_ = three::normalized(three::rotationColumn(r, 1));
  top_ = three::normalized(three::rotationColumn(r, 2));
}

const three::Vec3& PointCloudCuboid::worldForwardVector() const {
  initWorldDirectionVectors();
  return *forward_;
}
const three::Vec3& PointCloudCuboid::worldLeftVector() const {
  initWorldDirectionVectors();
  return *left_;
}
const three::Vec3& PointCloudCuboid::worldTopVector() const {
  initWorldDirectionVectors();
  return *top_;
}

three::Vec3 PointCloudCuboid::getPoint(bool forward, bool left, bool top) const {
  const three::Vec3 hf = three::scale(worldForwardVector(), f_.dx / 2);
  const three::Vec3 hl = three::scale(worldLeftVector(), f_.dy / 2);
  const three::Vec3 ht = three::scale(worldTopVector(), f_.dz / 2);
  three::Vec3 p = worldPositionCached();
  p = forward ? three::add(p, hf) : three::sub(p, hf);
  p = left ? three::add(p, hl) : three::sub(p, hl);
  p = top ? three::add(p, ht) : three::sub(p, ht);
  return p;
}

void PointCloudCuboid::forEachPoint(const std::function<void(const three::Vec3&)>& callback) const {
  for (int i = 0; i < 8; ++i) {
    callback(getPoint((i & 4) == 0, (i & 2) == 0, (i & 1) == 0));
  }
}

double PointCloudCuboid::euclideanDistanceTo(const PointCloudCuboid& other) const {
  const three::Vec3& a = worldPositionCached();
  const three::Vec3& b = other.worldPositionCached();
  const double x = double(a.x()) - b.x(), y = double(a.y()) - b.y(), z = double(a.z()) - b.z();
  return std::sqrt(x * x + y * y + z * z);
}

double PointCloudCuboid::quaternionAngleDiff(const PointCloudCuboid& other) const {
  const three::Quat& a = worldRotationCached();
  const three::Quat& b = other.worldRotationCached();
  double d = a.x() * b.x() + a.y() * b.y() + a.z() * b.z() + a.w() * b.w();
  if (d < -1) d = -1;
  if (d > 1) d = 1;
  return 2 * std::acos(std::fabs(d));
}

std::array<double, 3> PointCloudCuboid::dimensionDifference(const PointCloudCuboid& other) const {
  return {std::fabs(f_.dx - other.f_.dx), std::fabs(f_.dy - other.f_.dy), std::fabs(f_.dz - other.f_.dz)};
}

double PointCloudCuboid::biggestDiagonal() const {
  if (!biggestDiagonal_) {
    if (std::isnan(f_.dx) || std::isnan(f_.dy) || std::isnan(f_.dz)) {
      biggestDiagonal_ = std::numeric_limits<double>::quiet_NaN();
    } else {
      const double a = std::max(f_.dx, f_.dy);
      const double b = std::max(std::min(f_.dx, f_.dy), f_.dz);
      biggestDiagonal_ = std::sqrt(a * a + b * b);
    }
  }
  return *biggestDiagonal_;
}

bool PointCloudCuboid::operator==(const PointCloudCuboid& o) const {
  auto sq = [](const std::optional<three::Quat>& q, int i) -> std::optional<double> {
    if (!q) return std::nullopt;
    return q->coeffs()[i];  // x, y, z, w
  };
  for (int i = 0; i < 4; ++i) {
    if (sq(f_.sensorQuaternion, i) != sq(o.f_.sensorQuaternion, i)) return false;
  }
  return f_.label == o.f_.label && f_.objectId == o.f_.objectId && f_.frameBasedPx == o.f_.frameBasedPx &&
         f_.frameBasedPy == o.f_.frameBasedPy && f_.frameBasedPz == o.f_.frameBasedPz && f_.dx == o.f_.dx &&
         f_.dy == o.f_.dy && f_.dz == o.f_.dz && f_.frameBasedQx == o.f_.frameBasedQx &&
         f_.frameBasedQy == o.f_.frameBasedQy && f_.frameBasedQz == o.f_.frameBasedQz &&
         f_.frameBasedQw == o.f_.frameBasedQw && f_.offsetFace == o.f_.offsetFace &&
         f_.uniqueSize == o.f_.uniqueSize && f_.isKeyFrame == o.f_.isKeyFrame &&
         f_.continuesBackward == o.f_.continuesBackward && f_.continuesForward == o.f_.continuesForward &&
         f_.editingMode == o.f_.editingMode;
}

std::size_t PointCloudCuboid::hash() const {
  std::size_t h = 17;
  auto mix = [&h](std::size_t v) { h = h * 31 + v; };
  mix(f_.label ? std::hash<std::string>{}(*f_.label) : 0);
  mix(qHash(f_.objectId));
  for (double v : {f_.frameBasedPx, f_.frameBasedPy, f_.frameBasedPz, f_.dx, f_.dy, f_.dz, f_.frameBasedQx,
                   f_.frameBasedQy, f_.frameBasedQz, f_.frameBasedQw}) {
    mix(std::hash<double>{}(v));
  }
  mix(f_.offsetFace);
  for (int i = 0; i < 4; ++i) mix(f_.sensorQuaternion ? std::hash<double>{}(f_.sensorQuaternion->coeffs()[i]) : 0);
  mix(f_.uniqueSize);
  mix(f_.isKeyFrame);
  mix(f_.continuesBackward);
  mix(f_.continuesForward);
  mix(f_.editingMode ? static_cast<std::size_t>(*f_.editingMode) + 1 : 0);
  return h;
}

}  // namespace ostrel_common
