#include "annotation_editor/src/common/models/lidar_handles_3d.h"

namespace annotation_editor {

namespace three = ostrel_common::three;

HandleStatusInSimilarHandlesGroup handleStatusFromUids(const std::optional<std::string>& activeHandleUid,
                                                       const std::string& handleUid) {
  if (!activeHandleUid) return HandleStatusInSimilarHandlesGroup::noneActive;
  return *activeHandleUid == handleUid ? HandleStatusInSimilarHandlesGroup::currentActive
                                       : HandleStatusInSimilarHandlesGroup::otherActive;
}

MoveObject3dHandle::MoveObject3dHandle(MoveObject3dHandleFields fields, std::string uid, bool selected)
    : InteractiveHandle3d(std::move(uid), selected), fields_(std::move(fields)) {
  const double length = fields_.direction.cast<double>().norm();
  if (length > 0) fields_.direction = three::scale(fields_.direction, 1 / length);
}

bool MoveObject3dHandle::sameFields(const ValueObject& other) const {
  const auto& o = sameClass<MoveObject3dHandle>(other).fields_;
  return Handle::sameFields(other) && fields_.position == o.position && fields_.direction == o.direction &&
         fields_.directionType == o.directionType && fields_.statusInGroup == o.statusInGroup &&
         fields_.frameKey == o.frameKey;
}

bool CuboidHandle3d::sameFields(const ValueObject& other) const {
  const auto& o = sameClass<CuboidHandle3d>(other).fields_;
  return Handle::sameFields(other) && fields_.cuboid == o.cuboid && fields_.statusInGroup == o.statusInGroup &&
         fields_.frameKey == o.frameKey;
}

bool RotateObject3dHandleLidar::sameFields(const ValueObject& other) const {
  const auto& o = sameClass<RotateObject3dHandleLidar>(other).fields_;
  return Handle::sameFields(other) && fields_.position == o.position &&
         fields_.rotation.coeffs() == o.rotation.coeffs() && fields_.diameter == o.diameter &&
         fields_.statusInGroup == o.statusInGroup && fields_.frameKey == o.frameKey;
}

bool InvisiblePolylineVertexHandle::sameFields(const ValueObject& other) const {
  return Handle::sameFields(other) && point_ == sameClass<InvisiblePolylineVertexHandle>(other).point_;
}

}  // namespace annotation_editor
