#pragma once
// The 3D handles of the cuboid editing states: six move handles (three axes, three planes),
// three rotation rings and six faces. Handles of one kind form a group: while one of them is
// dragged it is the group's current one and the others are inactive.
#include <QQuaternion>
#include <QVector3D>
#include <memory>
#include <optional>
#include <string>

#include "annotation_editor/src/common/models/handle.h"
#include "ostrel_common/models/lidar_frame_key/lidar_frame_key.h"
#include "ostrel_common/models/point_cloud_cuboid/point_cloud_cuboid.h"

namespace annotation_editor {

enum class HandleStatusInSimilarHandlesGroup { currentActive, noneActive, otherActive };

// The status of the handle `uid` while `activeUid` (or none) is dragged.
inline HandleStatusInSimilarHandlesGroup handleStatusFromUids(const std::optional<std::string>& activeUid,
                                                              const std::string& uid) {
  if (!activeUid) return HandleStatusInSimilarHandlesGroup::noneActive;
  return *activeUid == uid ? HandleStatusInSimilarHandlesGroup::currentActive
                           : HandleStatusInSimilarHandlesGroup::otherActive;
}

// Base of the move, rotate and face handles of an edited cuboid.
class CuboidEditingHandle3d : public InteractiveHandle3d {
 public:
  CuboidEditingHandle3d(std::string uid, ostrel_common::LidarFrameKey frameKey, HandleStatusInSimilarHandlesGroup status)
      : InteractiveHandle3d(std::move(uid), false), frameKey_(std::move(frameKey)), statusInGroup_(status) {}
  const ostrel_common::LidarFrameKey& frameKey() const { return frameKey_; }
  HandleStatusInSimilarHandlesGroup statusInGroup() const { return statusInGroup_; }

 protected:
  bool sameFields(const ValueObject& other) const override {
    const auto& o = sameClass<CuboidEditingHandle3d>(other);
    return InteractiveHandle3d::sameFields(other) && frameKey_ == o.frameKey_ && statusInGroup_ == o.statusInGroup_;
  }

 private:
  ostrel_common::LidarFrameKey frameKey_;
  HandleStatusInSimilarHandlesGroup statusInGroup_;
};

// A handle drawn on the edited cuboid itself (move handles and faces).
class CuboidBoundHandle3d : public CuboidEditingHandle3d {
 public:
  CuboidBoundHandle3d(std::string uid, ostrel_common::PointCloudCuboid cuboid, ostrel_common::LidarFrameKey frameKey,
                      HandleStatusInSimilarHandlesGroup status)
      : CuboidEditingHandle3d(std::move(uid), std::move(frameKey), status), cuboid_(std::move(cuboid)) {}
  const ostrel_common::PointCloudCuboid& cuboid() const { return cuboid_; }

 protected:
  bool sameFields(const ValueObject& other) const override {
    return CuboidEditingHandle3d::sameFields(other) && cuboid_ == sameClass<CuboidBoundHandle3d>(other).cuboid_;
  }

 private:
  ostrel_common::PointCloudCuboid cuboid_;
};

class MoveCuboid3dHandle : public CuboidBoundHandle3d {
 public:
  using CuboidBoundHandle3d::CuboidBoundHandle3d;
};
class MoveCuboidOnAxis3dHandle : public MoveCuboid3dHandle {
 public:
  using MoveCuboid3dHandle::MoveCuboid3dHandle;
};
class MoveCuboidOnPlane3dHandle : public MoveCuboid3dHandle {
 public:
  using MoveCuboid3dHandle::MoveCuboid3dHandle;
};
class MoveFace3dHandleLidar : public CuboidBoundHandle3d {
 public:
  using CuboidBoundHandle3d::CuboidBoundHandle3d;
};

// A rotation ring at the cuboid's world pose.
class RotateObject3dHandleLidar : public CuboidEditingHandle3d {
 public:
  RotateObject3dHandleLidar(std::string uid, QVector3D position, QQuaternion rotation, ostrel_common::LidarFrameKey frameKey,
                            HandleStatusInSimilarHandlesGroup status, double diameter)
      : CuboidEditingHandle3d(std::move(uid), std::move(frameKey), status),
        position_(position),
        rotation_(rotation),
        diameter_(diameter) {}
  QVector3D position() const { return position_; }
  QQuaternion rotation() const { return rotation_; }
  double diameter() const { return diameter_; }

 protected:
  bool sameFields(const ValueObject& other) const override {
    const auto& o = sameClass<RotateObject3dHandleLidar>(other);
    return CuboidEditingHandle3d::sameFields(other) && position_ == o.position_ && rotation_ == o.rotation_ &&
           diameter_ == o.diameter_;
  }

 private:
  QVector3D position_;
  QQuaternion rotation_;
  double diameter_;
};

// One concrete handle kind: its uid is its class name.
template <typename Self, typename Base>
class CuboidHandleKind : public Base {
 public:
  template <typename... Args>
  explicit CuboidHandleKind(Args&&... args) : Base(Self::kUid, std::forward<Args>(args)...) {}
  Value<Handle> copyWith(bool selected) const override {
    auto copy = std::make_shared<Self>(static_cast<const Self&>(*this));
    copy->setSelected(selected);
    return Value<Handle>(std::shared_ptr<const Handle>(std::move(copy)));
  }
};

#define OSTREL_CUBOID_HANDLE(Name, Base, Uid)                  \
  class Name : public CuboidHandleKind<Name, Base> {           \
   public:                                                     \
    static constexpr const char* kUid = Uid;                   \
    using CuboidHandleKind::CuboidHandleKind;                  \
    friend class CuboidHandleKind<Name, Base>;                 \
  };

OSTREL_CUBOID_HANDLE(MoveCuboidForward3dHandle, MoveCuboidOnAxis3dHandle, "MoveForward3dHandle")
OSTREL_CUBOID_HANDLE(MoveCuboidLeft3dHandle, MoveCuboidOnAxis3dHandle, "MoveLeft3dHandle")
OSTREL_CUBOID_HANDLE(MoveCuboidUp3dHandle, MoveCuboidOnAxis3dHandle, "MoveUp3dHandle")
OSTREL_CUBOID_HANDLE(MoveOnXYPlane3dHandle, MoveCuboidOnPlane3dHandle, "MoveOnXY3dHandle")
OSTREL_CUBOID_HANDLE(MoveOnXZPlane3dHandle, MoveCuboidOnPlane3dHandle, "MoveOnXZPlane3dHandle")
OSTREL_CUBOID_HANDLE(MoveOnYZPlane3dHandle, MoveCuboidOnPlane3dHandle, "MoveOnYZPlane3dHandle")
OSTREL_CUBOID_HANDLE(ForwardAxisRotateObject3dHandleLidar, RotateObject3dHandleLidar, "ForwardAxisRotateObject3dHandleLidar")
OSTREL_CUBOID_HANDLE(LeftAxisRotateObject3dHandleLidar, RotateObject3dHandleLidar, "LeftAxisRotateObject3dHandleLidar")
OSTREL_CUBOID_HANDLE(UpAxisRotateObject3dHandleLidar, RotateObject3dHandleLidar, "UpAxisRotateObject3dHandleLidar")
OSTREL_CUBOID_HANDLE(MoveFace3dHandleLidarFrontFace, MoveFace3dHandleLidar, "MoveFace3dHandleLidarFrontFace")
OSTREL_CUBOID_HANDLE(MoveFace3dHandleLidarRearFace, MoveFace3dHandleLidar, "MoveFace3dHandleLidarRearFace")
OSTREL_CUBOID_HANDLE(MoveFace3dHandleLidarLeftFace, MoveFace3dHandleLidar, "MoveFace3dHandleLidarLeftFace")
OSTREL_CUBOID_HANDLE(MoveFace3dHandleLidarRightFace, MoveFace3dHandleLidar, "MoveFace3dHandleLidarRightFace")
OSTREL_CUBOID_HANDLE(MoveFace3dHandleLidarTopFace, MoveFace3dHandleLidar, "MoveFace3dHandleLidarTopFace")
OSTREL_CUBOID_HANDLE(MoveFace3dHandleLidarBottomFace, MoveFace3dHandleLidar, "MoveFace3dHandleLidarBottomFace")

#undef OSTREL_CUBOID_HANDLE

}  // namespace annotation_editor
