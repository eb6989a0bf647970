#pragma once
// Dashed straight lines: drawn on a canvas (full dashes only) or appended to a path (full
// dashes, then one last dash of what is left, possibly of length zero). The gap length comes
// before the dash length in every form.
#include <QPainterPath>
#include <QPen>
#include <QRectF>

#include "ostrel_common/models/support/geometry_2d.h"

class QPainter;

namespace ostrel_common {

void drawDashedLineCommon(QPainter& canvas, Offset from, Offset to, const QPen& paint, double gap, double dash);
// Top left to right, right side downwards, bottom right to left, left side upwards.
void drawDashedRect(QPainter& canvas, const QPen& paint, const Rect& rect, double gap, double dash);
void dashedLine(QPainterPath& path, double gap, double dash, double x1, double y1, double x2, double y2);

}  // namespace ostrel_common
