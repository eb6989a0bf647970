#pragma once
// Geographic coordinates to the plane of map canvases (y grows downward) and back.
#include <QPointF>
#include <memory>
#include <string>

namespace varnook::common {

struct LatLng {
  double latitude = 0;
  double longitude = 0;
  bool operator==(const LatLng&) const = default;
};

struct MapPoint {
  double x = 0;
  double y = 0;
  bool operator==(const MapPoint&) const = default;
  QPointF toOffset() const { return {x, y}; }
  static MapPoint toPoint(QPointF offset) { return {offset.x(), offset.y()}; }
};

class SpatialReferenceSystem {
 public:
  virtual ~SpatialReferenceSystem() = default;
  // "simple"; anything else is none (and reported).
  static std::unique_ptr<SpatialReferenceSystem> fromServerCode(const std::string& code);

  MapPoint projectYDown(LatLng coordinate) const;
  // Latitude clamped to -90..90 and longitude to -180..180 (NaN stays NaN).
  LatLng unProjectYDown(MapPoint point) const;

 protected:
  virtual MapPoint projectYUpImpl(LatLng coordinate) const = 0;
  virtual LatLng unProjectYUpImpl(MapPoint point) const = 0;
};

// Longitude to x, latitude to y, no scaling.
class SimpleLinearSRS : public SpatialReferenceSystem {
 protected:
  MapPoint projectYUpImpl(LatLng c) const override { return {c.longitude, c.latitude}; }
  LatLng unProjectYUpImpl(MapPoint p) const override { return {p.y, p.x}; }
};

}  // namespace varnook::common
