#pragma once
// One lasso drag turned into a closed outline: freehand samples thinned to a minimum spacing or,
// with a tracer, pieces traced along image edges between snapped anchors.
#include <QPointF>
#include <optional>
#include <vector>

#include "annotation_editor/src/magnetic/livewire_tracer.h"

namespace annotation_editor {

// Ramer-Douglas-Peucker with a distance tolerance; the input is not changed.
std::vector<QPointF> simplifyPolyline(const std::vector<QPointF>& points, double tolerance);

class MagneticLassoSession {
 public:
  static constexpr double kMinSnapMagnitude = 0.15;

  struct Settings {
    // Present only when the magnetic lasso is on and the edge field is ready; must outlive the session.
    const LivewireTracer* tracer = nullptr;
    double commitSpacing = 12;
    double minTotalLength = 4;
    double minSampleSpacing = 1;
    double simplificationTolerance = 1;
    double snapRadius = 6;
  };

  MagneticLassoSession(QPointF start, Settings settings);

  QPointF start() const { return points_.front(); }
  const std::vector<QPointF>& points() const { return points_; }
  void addSample(QPointF point);
  // The closed, simplified outline; only the first point when the drag was too short.
  std::vector<QPointF> close(QPointF end);

 private:
  void commitTraceTo(QPointF target, bool snapTarget = true);
  std::optional<QPointF> incomingDirection() const;
  QPointF snapToEdge(QPointF point) const;

  Settings settings_;
  std::vector<QPointF> points_;
  QPointF anchor_;
  QPointF lastSample_;
  double travelSinceCommit_ = 0;
  double totalLength_ = 0;
};

}  // namespace annotation_editor
