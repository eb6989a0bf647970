#pragma once
// The cheapest 8-connected pixel path between two points of an image's edge field (a livewire),
// smoothed and simplified into a polyline.
#include <QPointF>
#include <optional>
#include <vector>

#include "annotation_editor/src/magnetic/edge_field.h"

namespace annotation_editor {

// Edge follows strong edges of the start's polarity; centerline keeps to the middle of a thin
// structure.
enum class MagneticMode { edge, centerline };

struct LivewireConfig {
  int searchMargin = 20;
  int maxSearchArea = 300000;
  double simplifyTolerance = 1.0;
  int borderProbeLength = 8;
  double borderThreshold = 0.18;
  double edgeNoiseFloor = 0.0;

  // The tracer settings of the polygon tool for an image and a filter level (0, 1 or 2).
  static LivewireConfig forImage(int width, int height, int filterLevel);
  // The edge thresholds (borderThreshold, edgeNoiseFloor) of a filter level.
  static std::pair<double, double> edgeThresholds(int filterLevel);
  friend bool operator==(const LivewireConfig&, const LivewireConfig&) = default;
};

class LivewireTracer {
 public:
  LivewireTracer(const EdgeField& field, LivewireConfig config) : field_(field), config_(config) {}

  const LivewireConfig& config() const { return config_; }
  const EdgeField& field() const { return field_; }
  // From start to end; never empty, at least [start, end]. Starts and ends with the given points.
  std::vector<QPointF> trace(QPointF start, MagneticMode mode, QPointF end,
                             std::optional<QPointF> incomingDirection = std::nullopt) const;

  // Interior points become the mean of their neighbours within the radius; the ends stay.
  static std::vector<QPointF> movingAverage(const std::vector<QPointF>& points, int radius);

 private:
  std::optional<int> distanceToBorder(int px, int py, double ux, double uy) const;
  const EdgeField& field_;
  LivewireConfig config_;
};

}  // namespace annotation_editor
