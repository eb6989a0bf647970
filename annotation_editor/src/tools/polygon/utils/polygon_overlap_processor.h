#pragma once
// Keeps a closed polygon from covering the other closed polygons of a surface by cutting them
// out of it.
#include <vector>

#include "ostrel_common/models/polygon/polyline2d.h"

namespace annotation_editor {

class PolygonOverlapProcessor {
 public:
  // The polygon minus every other polygon. The polygon itself (the same object) when nothing is
  // cut away or when it cannot be clipped: it is not a closed ring, one of the others is not,
  // or its edges carry classifications (which the clipped rings could not keep). Otherwise the
  // remaining pieces as new closed rings with new vertex uids and straight sides: none when
  // nothing is left, several when the polygon was cut apart.
  static std::vector<ostrel_common::Polyline2d::Ptr> resolveOverlaps(
      const std::vector<ostrel_common::Polyline2d::Ptr>& others, const ostrel_common::Polyline2d::Ptr& polygon);
};

}  // namespace annotation_editor
