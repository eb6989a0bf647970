#pragma once
// Whether two point-cloud polylines trace nearly the same line in 3D, and how close they are,
// with a tolerance relative to the polylines' size.
#include "ostrel_common/models/point_cloud_polyline/point_cloud_polyline.h"

namespace annotation_editor {

struct PointCloiudPolylineSimilarityResult {
  bool isSimilar = false;
  double similarityScore = 0;  // 1 for identical lines, lower the further apart they are
  bool operator==(const PointCloiudPolylineSimilarityResult&) const = default;
};

struct PointCloudPolylineSimilarityCheck {
  // Fails with "Distance was not computed correctly" when a polyline of two or more points has
  // no edge to measure against.
  static PointCloiudPolylineSimilarityResult isSimilar(const ostrel_common::PointCloudPolyline& a,
                                                       const ostrel_common::PointCloudPolyline& b, double tolerance);
  static double similarityScore(const ostrel_common::PointCloudPolyline& a, const ostrel_common::PointCloudPolyline& b,
                                double tolerance);
};

}  // namespace annotation_editor
