#include "ostrel_common/models/lidar_data/lidar_data.h"

#include <cmath>
#include <limits>

#include "ostrel_common/models/support/double_parser.h"
#include "ostrel_common/models/support/model_errors.h"

namespace ostrel_common {

using json = nlohmann::ordered_json;

namespace {
// Unit length; a zero quaternion stays zero (there is no direction to keep).
Eigen::Quaterniond normalizedMath(const Eigen::Quaterniond& q) {
  const double l = q.norm();
  if (l == 0) return q;
  return Eigen::Quaterniond(q.w() / l, q.x() / l, q.y() / l, q.z() / l);
}
Eigen::Quaterniond toMath(const three::Quat& q) { return Eigen::Quaterniond(q.w(), q.x(), q.y(), q.z()); }
three::Quat toThree(const Eigen::Quaterniond& q) { return three::quat(q.x(), q.y(), q.z(), q.w()); }
}  // namespace

LidarSensor::LidarSensor(Eigen::Vector3d position, Eigen::Quaterniond heading,
                         Eigen::Vector3d positionWithCalibrationDelta, Eigen::Quaterniond headingWithCalibrationDelta,
                         std::optional<double> egoGroundOffsetMeters)
    : position_(std::move(position)),
      heading_(normalizedMath(heading)),
      positionWithCalibrationDelta_(std::move(positionWithCalibrationDelta)),
      headingWithCalibrationDelta_(normalizedMath(headingWithCalibrationDelta)),
      egoGroundOffsetMeters_(egoGroundOffsetMeters) {}

LidarSensor LidarSensor::withCalibrationData(const std::optional<LidarCalibrationValues>& calibration,
                                             const Eigen::Vector3d& position, const Eigen::Quaterniond& heading,
                                             std::optional<double> egoGroundOffsetMeters) {
  const three::Vec3 p = three::toThreeVector3(position);
  const auto [h, pc] = applyCalibrationDataToPositionAndHeading(calibration, toThree(heading), p, p);
  return LidarSensor(position, heading, three::toMathVector3(pc), toMath(h), egoGroundOffsetMeters);
}

const three::Quat& LidarSensor::threeQuaternionWithCalibrationDelta() const {
  if (!threeQuaternion_) threeQuaternion_ = toThree(headingWithCalibrationDelta_);
  return *threeQuaternion_;
}

bool LidarSensor::operator==(const LidarSensor& o) const {
  return position_ == o.position_ && heading_.coeffs() == o.heading_.coeffs() &&
         positionWithCalibrationDelta_ == o.positionWithCalibrationDelta_ &&
         headingWithCalibrationDelta_.coeffs() == o.headingWithCalibrationDelta_.coeffs() &&
         egoGroundOffsetMeters_ == o.egoGroundOffsetMeters_;
}

const LidarToLidarFrameCalibrationParams& LidarToLidarFrameCalibrationParams::emptyParams() {
  static const LidarToLidarFrameCalibrationParams empty{};
  return empty;
}

LidarToLidarFrameCalibrationParams LidarToLidarFrameCalibrationParams::copyWith(
    const Eigen::Quaterniond& newRotation, std::optional<Eigen::Vector3d> newPositionDelta) const {
  return {newPositionDelta.value_or(positionDelta), newRotation};
}

Eigen::Quaterniond LidarToLidarFrameCalibrationParams::sensorWorldRotationWithCorrection() const {
  static const Eigen::Quaterniond initial = Eigen::Quaterniond::Identity();
  return toMath(three::multiply(toThree(initial), toThree(rotation)));
}

LidarData::LidarData(PointArray pointArray, std::shared_ptr<ostrel_binary::Float32Array> pointArrayFloat32,
                     std::shared_ptr<ostrel_binary::Uint8Array> recordedRgb, LidarSensor sensor,
                     std::vector<LidarCameraImage> cameraImages, QDateTime timestamp,
                     std::optional<std::vector<LidarCameraImage>> allCameraImages)
    : pointArray_(std::move(pointArray)),
      pointArrayFloat32_(std::move(pointArrayFloat32)),
      recordedRgb_(std::move(recordedRgb)),
      sensor_(std::move(sensor)),
      cameraImages_(std::move(cameraImages)),
      timestamp_(std::move(timestamp)),
      allCameraImages_(std::move(allCameraImages)) {}

LidarData LidarData::applySensorCalibrationToImages(const std::optional<LidarCalibrationValues>& calibration,
                                                    std::vector<LidarCameraImage> cameraImages, QDateTime timestamp,
                                                    PointArray pointArray, LidarSensor sensor,
                                                    std::shared_ptr<ostrel_binary::Float32Array> pointArrayFloat32,
                                                    std::shared_ptr<ostrel_binary::Uint8Array> recordedRgb) {
  if (calibration && !calibration->isIdentity()) {
    const Eigen::Quaterniond r = toMath(calibration->rotationAsThreeQuaternion());
    for (auto& image : cameraImages) {
      const Eigen::Vector3d offset = image.position - sensor.position();
      image.position = sensor.positionWithCalibrationDelta() + r * offset;
      image.heading = r * normalizedMath(image.heading);
    }
  }
  return LidarData(std::move(pointArray), std::move(pointArrayFloat32), std::move(recordedRgb), std::move(sensor),
                   std::move(cameraImages), std::move(timestamp));
}

LidarData LidarData::copyWith(const CopyArgs& a) const {
  LidarData c = *this;
  if (a.allCameraImages) c.allCameraImages_ = a.allCameraImages;
  if (a.cameraImages) c.cameraImages_ = *a.cameraImages;
  if (a.sensor) c.sensor_ = *a.sensor;
  return c;
}

bool LidarData::operator==(const LidarData& o) const {
  return pointArray_ == o.pointArray_ && pointArrayFloat32_ == o.pointArrayFloat32_ && recordedRgb_ == o.recordedRgb_ &&
         sensor_ == o.sensor_ && cameraImages_ == o.cameraImages_ && timestamp_ == o.timestamp_ &&
         allCameraImages_ == o.allCameraImages_;
}

// ---- Reader ----

namespace {

std::string& demoBase() {
  // A setting: where the demonstration media of local point files live.
  static std::string base = "https://storage.googleapis.com/ostrel-public-media/3d_demo/";
  return base;
}

const json* present(const json& map, const char* key) {
  auto it = map.find(key);
  return it == map.end() || it->is_null() ? nullptr : &*it;
}

double strictNumber(const json& object, const char* member, const char* owner) {
  auto it = object.find(member);
  if (it == object.end() || !it->is_number()) {
    throw ArgumentError(std::string("\"") + owner + "\"." + member + " must be a number");
  }
  return it->get<double>();
}

double looseRequired(const json& object, const char* key) {
  auto it = object.find(key);
  return DoubleParser::toDoubleTypeSafe(it == object.end() ? json(nullptr) : *it);
}

QDateTime dateTimeFromSeconds(double seconds) {
  const double ms = std::trunc(seconds * 1000);
  // The range of dates a date-time can hold (±100,000,000 days around the epoch).
  if (!(std::fabs(ms) <= 8.64e15)) throw FormatException("Timestamp out of range");
  return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(ms), Qt::UTC);
}

}  // namespace

const std::string& LidarDataSerializer::demoMediaBaseUrl() { return demoBase(); }
void LidarDataSerializer::setDemoMediaBaseUrl(std::string url) { demoBase() = std::move(url); }

double LidarDataSerializer::convertTimestampToSeconds(const json& value) {
  if (!value.is_number()) throw FormatException("Unknown timestamp type");
  std::size_t digits = 0;
  double v = 0;
  if (value.is_number_integer()) {
    v = value.get<double>();
    digits = value.is_number_unsigned() ? std::to_string(value.get<std::uint64_t>()).size()
                                        : std::to_string(value.get<std::int64_t>()).size();
  } else {
    v = value.get<double>();
    const double t = std::trunc(v);
    // Beyond 64 bits no unit applies: more than 19 digits reads as seconds.
    digits = std::fabs(t) < 9e18 ? std::to_string(static_cast<std::int64_t>(t)).size() : 20;
  }
  switch (digits) {
    case 13: return v / 1000;
    case 16: return v / 1000000;
    case 19: return v / 1000000000;
    default: return v;
  }
}

LidarCameraImage LidarDataSerializer::parseImageJson(const json& image, std::int64_t positionInList,
                                                     std::int64_t frameIndex) {
  LidarCameraImage out;
  if (const json* t = present(image, "timestamp")) {
    const double seconds = convertTimestampToSeconds(*t);
    if (seconds != 0) out.timestamp = dateTimeFromSeconds(seconds);
  }
  const json* url = present(image, "image_url");
  const std::string name = url ? jsonValueText(*url) : std::string();
  out.imageUrl = demoMediaBaseUrl() + name;
  out.sourceIdentity = CameraImageSourceIdentity::fromMetadata(url ? *url : json(nullptr));
  out.fx = looseRequired(image, "fx");
  out.fy = looseRequired(image, "fy");
  out.cx = looseRequired(image, "cx");
  out.cy = looseRequired(image, "cy");
  out.k1 = looseRequired(image, "k1");
  out.k2 = looseRequired(image, "k2");
  out.p1 = looseRequired(image, "p1");
  out.p2 = looseRequired(image, "p2");
  out.k3 = looseRequired(image, "k3");
  out.k4 = looseRequired(image, "k4");
  const json* position = present(image, "position");
  if (!position || !position->is_object()) throw ArgumentError("Can't convert to double: null (camera position)");
  out.position = {looseRequired(*position, "x"), looseRequired(*position, "y"), looseRequired(*position, "z")};
  const json* heading = present(image, "heading");
  if (!heading || !heading->is_object()) throw ArgumentError("Can't convert to double: null (camera heading)");
  out.heading = Eigen::Quaterniond(looseRequired(*heading, "w"), looseRequired(*heading, "x"),
                                   looseRequired(*heading, "y"), looseRequired(*heading, "z"));
  if (auto it = image.find("sensor_id"); it != image.end()) {
    if (!it->is_string()) throw ArgumentError("\"sensor_id\" must be a text");
    out.sensorId = CameraSensorId::fromStringCode(it->get<std::string>());
  } else {
    out.sensorId = CameraSensorId::fromCameraIndex(positionInList);
  }
  std::optional<std::string> model;
  if (const json* m = present(image, "model")) {
    if (!m->is_string()) throw ArgumentError("\"model\" must be a text or null");
    model = m->get<std::string>();
  }
  out.model = cameraModelFromString(model);
  out.xi = image.contains("xi") ? looseRequired(image, "xi") : 0;
  out.alpha = image.contains("alpha") ? looseRequired(image, "alpha") : 0;
  out.frameIndex = frameIndex;
  return out;
}

LidarFrameMetadata LidarDataSerializer::readMetadata(const json& metadata,
                                                     const std::optional<LidarCalibrationValues>& calibration,
                                                     std::int64_t frameIndex) {
  if (!metadata.is_object()) throw ArgumentError("Frame metadata must be a map");
  Eigen::Vector3d position = Eigen::Vector3d::Zero();
  if (const json* p = present(metadata, "device_position")) {
    if (!p->is_object()) throw ArgumentError("\"device_position\" must be a map");
    position = {strictNumber(*p, "x", "device_position"), strictNumber(*p, "y", "device_position"),
                strictNumber(*p, "z", "device_position")};
  }
  Eigen::Quaterniond heading = Eigen::Quaterniond::Identity();
  if (const json* h = present(metadata, "device_heading")) {
    if (!h->is_object()) throw ArgumentError("\"device_heading\" must be a map");
    heading = Eigen::Quaterniond(strictNumber(*h, "w", "device_heading"), strictNumber(*h, "x", "device_heading"),
                                 strictNumber(*h, "y", "device_heading"), strictNumber(*h, "z", "device_heading"));
  }
  std::optional<double> ego;
  if (const json* e = present(metadata, "ego_ground_offset_m")) {
    if (!e->is_number()) throw ArgumentError("\"ego_ground_offset_m\" must be a number");
    ego = e->get<double>();
  }
  LidarSensor sensor = LidarSensor::withCalibrationData(calibration, position, heading, ego);
  std::vector<LidarCameraImage> images;
  if (const json* list = present(metadata, "images")) {
    if (!list->is_array()) throw ArgumentError("\"images\" must be a list");
    for (std::size_t i = 0; i < list->size(); ++i) {
      if (!(*list)[i].is_object()) throw ArgumentError("Every element of \"images\" must be a map");
      images.push_back(parseImageJson((*list)[i], static_cast<std::int64_t>(i), frameIndex));
    }
  }
  auto ts = metadata.find("timestamp");
  const QDateTime time = dateTimeFromSeconds(convertTimestampToSeconds(ts == metadata.end() ? json(nullptr) : *ts));
  return {std::move(sensor), std::move(images), time};
}

}  // namespace ostrel_common
