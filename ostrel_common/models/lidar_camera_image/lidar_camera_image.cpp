#include "ostrel_common/models/lidar_camera_image/lidar_camera_image.h"

#include <QUrl>
#include <cstdio>

#include "ostrel_common/models/support/point_cloud_perf_debug.h"
#include "platform/number_text.h"

namespace ostrel_common {

namespace {
constexpr const char* kImportedMarker = "/hf/hfg_";
}

bool LidarCameraImage::isImported() const { return imageUrl.find(kImportedMarker) != std::string::npos; }

LidarCameraImage LidarCameraImage::copyWith(const CopyArgs& a) const {
  LidarCameraImage c = *this;
  if (a.imageUrl) c.imageUrl = *a.imageUrl;
  if (a.gpuImageUrl) c.gpuImageUrl = a.gpuImageUrl;
  if (a.position) c.position = *a.position;
  if (a.heading) c.heading = *a.heading;
  return c;
}

std::optional<std::string> LidarCameraImage::sourceImageName() const {
  if (!sourceIdentity) return std::nullopt;
  return sourceIdentity->fileName();
}

std::string LidarCameraImage::fileName() const {
  const QString path = QUrl(QString::fromStdString(imageUrl)).path();
  if (path.startsWith(kImportedMarker)) return sourceImageName().value_or("");
  const qsizetype slash = path.lastIndexOf('/');
  return path.mid(slash + 1).toStdString();
}

std::string LidarCameraImage::toString() const {
  if (isImported() || (gpuImageUrl && gpuImageUrl->find(kImportedMarker) != std::string::npos)) {
    return "LidarCameraImage(redacted)";
  }
  auto d = [](double v) { return platform::doubleToText(v); };
  return "LidarCameraImage(" + imageUrl + ", " + gpuImageUrl.value_or("null") + ", " + d(fx) + ", " + d(fy) + ", " +
         d(cx) + ", " + d(cy) + ", " + d(k1) + ", " + d(k2) + ", " + d(p1) + ", " + d(p2) + ", " + d(k3) + ", " +
         d(k4) + ", (" + d(position.x()) + ", " + d(position.y()) + ", " + d(position.z()) + "), (" + d(heading.x()) +
         ", " + d(heading.y()) + ", " + d(heading.z()) + ", " + d(heading.w()) + "), " + sensorId.toString() + ", " +
         (model == CameraModel::doubleSphere ? "doubleSphere" : "pinhole") + ", " + d(xi) + ", " + d(alpha) + ")";
}

bool LidarCameraImage::operator==(const LidarCameraImage& o) const {
  if (imageUrl != o.imageUrl || gpuImageUrl != o.gpuImageUrl) return false;
  if (isImported() && sourceIdentity != o.sourceIdentity) return false;
  return fx == o.fx && fy == o.fy && cx == o.cx && cy == o.cy && k1 == o.k1 && k2 == o.k2 && p1 == o.p1 &&
         p2 == o.p2 && k3 == o.k3 && k4 == o.k4 && position == o.position && heading.coeffs() == o.heading.coeffs() &&
         sensorId == o.sensorId && model == o.model && xi == o.xi && alpha == o.alpha;
}

Plane3dData Plane3dData::withQuaternion(three::Vec3 centroid, three::Quat quaternion) {
  const three::Vec3 normal = three::applyQuaternion(three::vec3(1, 0, 0), quaternion);
  return Plane3dData(normal, quaternion, centroid);
}

Plane3dData Plane3dData::copyWith(std::optional<three::Vec3> centroid, std::optional<three::Quat> quaternion) const {
  return withQuaternion(centroid.value_or(centroid_), quaternion.value_or(quaternion_));
}

std::vector<std::pair<LidarFrameKey, std::vector<std::int64_t>>> LidarObjectInstanceSegmentationFigureData::getPointIndices(
    std::uint8_t category, std::uint16_t instanceId) const {
  const bool logging = PointCloudPerfDebug::enabled();
  const std::int64_t startUs = logging ? PointCloudPerfDebug::nowUs() : 0;
  std::int64_t scanned = 0, matched = 0;
  std::vector<std::pair<LidarFrameKey, std::vector<std::int64_t>>> out;
  for (const auto& frame : frames_) {
    const auto& categories = frame.data.categories;
    const auto& instances = frame.data.instanceIds;
    if (instances.size() < categories.size()) throw IndexError("Instance ids shorter than categories");
    std::vector<std::int64_t> indices;
    for (std::size_t i = 0; i < categories.size(); ++i) {
      if (categories[i] == category && instances[i] == instanceId) indices.push_back(static_cast<std::int64_t>(i));
    }
    scanned += static_cast<std::int64_t>(categories.size());
    matched += static_cast<std::int64_t>(indices.size());
    if (!indices.empty()) out.emplace_back(frame.frameKey, std::move(indices));
  }
  if (logging) {
    const double ms = static_cast<double>(PointCloudPerfDebug::nowUs() - startUs) / 1000.0;
    PointCloudPerfDebug::log([&] {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%.1f", ms);
      return "getPointIndices: category=" + std::to_string(category) + " instanceId=" + std::to_string(instanceId) +
             " frames=" + std::to_string(frames_.size()) + " pointsScanned=" + std::to_string(scanned) +
             " pointsMatched=" + std::to_string(matched) + " timeMs=" + buf;
    });
  }
  return out;
}

}  // namespace ostrel_common
