#pragma once
// Brush geometry as paths that cover whole image pixels: the disc a round brush of integer
// radius paints at one pixel, and the union of such discs along a stroke, one rectangle per
// horizontal run of pixels so that no pixel is covered twice.
#include <QPainterPath>
#include <QPointF>
#include <optional>
#include <utility>
#include <vector>

namespace annotation_editor {

struct PixelRun {
  int start = 0;  // inclusive
  int end = 0;    // inclusive
  bool operator==(const PixelRun&) const = default;
};

// Rows in the order they were first touched, each with its sorted, disjoint, non-adjacent runs.
using PixelRowRuns = std::vector<std::pair<int, std::vector<PixelRun>>>;

struct PixelPathBuilder {
  // The disc of radius r (≥ 0) centred on pixel (cx, cy).
  static QPainterPath buildCirclePath(int cx, int cy, int r);
  // The union of the discs at every point (rounded to pixels, halves away from zero); none for
  // no points.
  static std::optional<QPainterPath> buildStrokePath(const std::vector<QPointF>& points, int r);
  // The merged runs of a stroke.
  static PixelRowRuns strokeRuns(const std::vector<QPointF>& points, int r);
};

}  // namespace annotation_editor
