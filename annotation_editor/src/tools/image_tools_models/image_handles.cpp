#include "annotation_editor/src/tools/image_tools_models/image_handles.h"

#include "annotation_editor/src/common/utils/uid_generator.h"
#include "ostrel_common/models/support/polyline_bezier.h"
#include "ostrel_common/models/support/uuid_util.h"

namespace annotation_editor {

SplitSideHandle::SplitSideHandle(SplitSideHandleFields fields, std::optional<std::string> uid)
    : HandleWith(uid ? std::move(*uid) : UidGenerator::getUid(), false, std::move(fields)) {}

SplitSideHandle::SplitSideHandle(std::string uid, bool, SplitSideHandleFields fields)
    : HandleWith(std::move(uid), false, std::move(fields)) {}

QPointF SplitSideHandle::position() const {
  const auto& f = fields();
  if (f.curve) {
    const auto mid = ostrel_common::PolylineBezier::midpoint({f.start.x(), f.start.y()}, {f.curve->cp1, f.curve->cp2},
                                                             {f.end.x(), f.end.y()});
    return {mid.x, mid.y};
  }
  return f.start + (f.end - f.start) / 2;
}

Value<MovableHandle> MovableHandle::forPolylineVertex(const ostrel_common::Polyline2dVertex& vertex) {
  return makeValue<MovableHandle>("MovableHandle for vertex " + ostrel_common::uuidToText(vertex.uid), false,
                                  MovableHandleFields{vertex.position.toQPointF()});
}

}  // namespace annotation_editor
