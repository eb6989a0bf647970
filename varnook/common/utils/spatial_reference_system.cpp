#include "varnook/common/utils/spatial_reference_system.h"

#include <algorithm>
#include <cmath>

#include "ostrel_telemetry/telemetry.h"

namespace varnook::common {

namespace {
double clampKeepNan(double v, double lo, double hi) { return std::isnan(v) ? v : std::clamp(v, lo, hi); }
}  // namespace

std::unique_ptr<SpatialReferenceSystem> SpatialReferenceSystem::fromServerCode(const std::string& code) {
  if (code == "simple") return std::make_unique<SimpleLinearSRS>();
  ostrel_telemetry::debugThrowOrCaptureMessage("Not supported: " + code);
  return nullptr;
}

MapPoint SpatialReferenceSystem::projectYDown(LatLng coordinate) const {
  const MapPoint up = projectYUpImpl(coordinate);
  return {up.x, -up.y};
}

LatLng SpatialReferenceSystem::unProjectYDown(MapPoint point) const {
  const LatLng c = unProjectYUpImpl({point.x, -point.y});
  return {clampKeepNan(c.latitude, -90, 90), clampKeepNan(c.longitude, -180, 180)};
}

}  // namespace varnook::common
