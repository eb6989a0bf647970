#include "ostrel_common/models/pending_vertex/pending_vertex_config.h"

namespace ostrel_common {

PendingVertexConfig PendingVertexConfig::copyWith(const CopyArgs& args) const {
  const bool alignmentChanges = args.aimAlignment.has_value() && *args.aimAlignment != aimAlignment;
  PendingVertexConfig copy = *this;
  if (args.clearPreviewPath || alignmentChanges) {
    copy.previewPath.reset();
  } else if (args.previewPath) {
    copy.previewPath = args.previewPath;
  }
  if (args.aimAlignment) copy.aimAlignment = *args.aimAlignment;
  return copy;
}

PolygonDataWithMutableList PolygonDataWithMutableList::copyWith(const CopyArgs& args) const {
  return PolygonDataWithMutableList(args.vertices ? *args.vertices : vertices_,
                                    args.pendingVertex ? args.pendingVertex : pendingVertex_);
}

const Rect& PolygonDataWithMutableList::rect() const {
  if (!rect_) rect_ = getWrappingRect(vertices_.list());
  return *rect_;
}

}  // namespace ostrel_common
