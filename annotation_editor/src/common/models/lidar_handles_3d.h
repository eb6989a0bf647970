#pragma once
// The 3D handles that lidar tools publish: move arrows of objects and cuboids, cuboid face
// arrows, rotation rings, plane discs and the hit spheres of polyline vertices. Each kind is a
// value; the 3D scene draws them and maps pointer hits back to them.
#include <optional>
#include <string>
#include <utility>

#include "annotation_editor/src/common/models/handle.h"
#include "ostrel_common/models/lidar_frame_key/lidar_frame_key.h"
#include "ostrel_common/models/point_cloud_cuboid/point_cloud_cuboid.h"
#include "ostrel_common/models/point_cloud_polyline/point_cloud_polyline.h"
#include "ostrel_common/models/support/three_math.h"

namespace annotation_editor {

// Where a handle stands among the handles of one tool while the user drags.
enum class HandleStatusInSimilarHandlesGroup { currentActive, noneActive, otherActive };

// currentActive when the handle is the active one, noneActive when none is active.
HandleStatusInSimilarHandlesGroup handleStatusFromUids(const std::optional<std::string>& activeHandleUid,
                                                       const std::string& handleUid);

// A handle that belongs to one lidar frame (none: shown whatever frames are shown). Handles of
// one kind form a group: while one of them is dragged it is the group's current one and the
// others are inactive.
class LidarHandle {
 public:
  virtual ~LidarHandle() = default;
  virtual const std::optional<ostrel_common::LidarFrameKey>& frameKey() const = 0;
  virtual HandleStatusInSimilarHandlesGroup statusInGroup() const = 0;
};

// Builds copies of a handle kind from its fields with another selected flag.
template <class Self, class Base>
class HandleKind : public Base {
 public:
  using Base::Base;
  Value<Handle> copyWith(bool selected) const override {
    return makeValue<Self>(this->fields(), this->uid(), selected);
  }
};

enum class MoveObject3dHandleDirectionType { longitudinal, transverse, vertical };

struct MoveObject3dHandleFields {
  ostrel_common::three::Vec3 position = ostrel_common::three::Vec3::Zero();
  ostrel_common::three::Vec3 direction = ostrel_common::three::vec3(1, 0, 0);  // normalised on construction
  MoveObject3dHandleDirectionType directionType = MoveObject3dHandleDirectionType::longitudinal;
  HandleStatusInSimilarHandlesGroup statusInGroup = HandleStatusInSimilarHandlesGroup::noneActive;
  std::optional<ostrel_common::LidarFrameKey> frameKey;
};

// Moves an object along one direction; drawn as two arrows pointing away from the position.
class MoveObject3dHandle : public InteractiveHandle3d, public LidarHandle {
 public:
  static constexpr double kArrowOffset = 1.875;

  MoveObject3dHandle(MoveObject3dHandleFields fields, std::string uid, bool selected = false);
  const MoveObject3dHandleFields& fields() const { return fields_; }
  const ostrel_common::three::Vec3& position() const { return fields_.position; }
  const ostrel_common::three::Vec3& direction() const { return fields_.direction; }
  MoveObject3dHandleDirectionType directionType() const { return fields_.directionType; }
  HandleStatusInSimilarHandlesGroup statusInGroup() const override { return fields_.statusInGroup; }
  double arrowOffset() const { return kArrowOffset; }
  const std::optional<ostrel_common::LidarFrameKey>& frameKey() const override { return fields_.frameKey; }
  Value<Handle> copyWith(bool selected) const override {
    return makeValue<MoveObject3dHandle>(fields_, uid(), selected);
  }

 protected:
  bool sameFields(const ValueObject& other) const override;

 private:
  MoveObject3dHandleFields fields_;
};

struct CuboidHandleFields {
  ostrel_common::PointCloudCuboid cuboid;
  HandleStatusInSimilarHandlesGroup statusInGroup = HandleStatusInSimilarHandlesGroup::noneActive;
  std::optional<ostrel_common::LidarFrameKey> frameKey;
};

// A handle drawn on one cuboid: the move handles and the faces of the cuboid tool.
class CuboidHandle3d : public InteractiveHandle3d, public LidarHandle {
 public:
  CuboidHandle3d(CuboidHandleFields fields, std::string uid, bool selected = false)
      : InteractiveHandle3d(std::move(uid), selected), fields_(std::move(fields)) {}
  const CuboidHandleFields& fields() const { return fields_; }
  const ostrel_common::PointCloudCuboid& cuboid() const { return fields_.cuboid; }
  HandleStatusInSimilarHandlesGroup statusInGroup() const override { return fields_.statusInGroup; }
  const std::optional<ostrel_common::LidarFrameKey>& frameKey() const override { return fields_.frameKey; }

 protected:
  bool sameFields(const ValueObject& other) const override;

 private:
  CuboidHandleFields fields_;
};

// One concrete handle kind of the cuboid tool; kUid is the uid the tool gives it.
#define OSTREL_LIDAR_HANDLE_KIND(Name, Base, Uid)           \
  class Name : public HandleKind<Name, Base> {              \
   public:                                                  \
    static constexpr const char* kUid = Uid;                \
    using HandleKind::HandleKind;                           \
  };

// Moves a cuboid: along one of its axes or within a plane of two of them.
class MoveCuboid3dHandle : public CuboidHandle3d {
 public:
  using CuboidHandle3d::CuboidHandle3d;
};
class MoveCuboidOnAxis3dHandle : public MoveCuboid3dHandle {
 public:
  using MoveCuboid3dHandle::MoveCuboid3dHandle;
};
class MoveCuboidOnPlane3dHandle : public MoveCuboid3dHandle {
 public:
  using MoveCuboid3dHandle::MoveCuboid3dHandle;
};
OSTREL_LIDAR_HANDLE_KIND(MoveCuboidForward3dHandle, MoveCuboidOnAxis3dHandle, "MoveForward3dHandle")
OSTREL_LIDAR_HANDLE_KIND(MoveCuboidLeft3dHandle, MoveCuboidOnAxis3dHandle, "MoveLeft3dHandle")
OSTREL_LIDAR_HANDLE_KIND(MoveCuboidUp3dHandle, MoveCuboidOnAxis3dHandle, "MoveUp3dHandle")
OSTREL_LIDAR_HANDLE_KIND(MoveOnXYPlane3dHandle, MoveCuboidOnPlane3dHandle, "MoveOnXY3dHandle")
OSTREL_LIDAR_HANDLE_KIND(MoveOnXZPlane3dHandle, MoveCuboidOnPlane3dHandle, "MoveOnXZPlane3dHandle")
OSTREL_LIDAR_HANDLE_KIND(MoveOnYZPlane3dHandle, MoveCuboidOnPlane3dHandle, "MoveOnYZPlane3dHandle")

// Moves one face of a cuboid; the opposite face stays.
class MoveFace3dHandleLidar : public CuboidHandle3d {
 public:
  using CuboidHandle3d::CuboidHandle3d;
};
OSTREL_LIDAR_HANDLE_KIND(MoveFace3dHandleLidarFrontFace, MoveFace3dHandleLidar, "MoveFace3dHandleLidarFrontFace")
OSTREL_LIDAR_HANDLE_KIND(MoveFace3dHandleLidarRearFace, MoveFace3dHandleLidar, "MoveFace3dHandleLidarRearFace")
OSTREL_LIDAR_HANDLE_KIND(MoveFace3dHandleLidarLeftFace, MoveFace3dHandleLidar, "MoveFace3dHandleLidarLeftFace")
OSTREL_LIDAR_HANDLE_KIND(MoveFace3dHandleLidarRightFace, MoveFace3dHandleLidar, "MoveFace3dHandleLidarRightFace")
OSTREL_LIDAR_HANDLE_KIND(MoveFace3dHandleLidarTopFace, MoveFace3dHandleLidar, "MoveFace3dHandleLidarTopFace")
OSTREL_LIDAR_HANDLE_KIND(MoveFace3dHandleLidarBottomFace, MoveFace3dHandleLidar, "MoveFace3dHandleLidarBottomFace")

struct RotateHandleFields {
  ostrel_common::three::Vec3 position = ostrel_common::three::Vec3::Zero();
  ostrel_common::three::Quat rotation = ostrel_common::three::identityQuat();
  double diameter = 1;
  HandleStatusInSimilarHandlesGroup statusInGroup = HandleStatusInSimilarHandlesGroup::noneActive;
  std::optional<ostrel_common::LidarFrameKey> frameKey;
};

// Turns an object about one of its axes; drawn as a ring at the object's world pose.
class RotateObject3dHandleLidar : public InteractiveHandle3d, public LidarHandle {
 public:
  RotateObject3dHandleLidar(RotateHandleFields fields, std::string uid, bool selected = false)
      : InteractiveHandle3d(std::move(uid), selected), fields_(std::move(fields)) {}
  const RotateHandleFields& fields() const { return fields_; }
  const ostrel_common::three::Vec3& position() const { return fields_.position; }
  const ostrel_common::three::Quat& rotation() const { return fields_.rotation; }
  double diameter() const { return fields_.diameter; }
  HandleStatusInSimilarHandlesGroup statusInGroup() const override { return fields_.statusInGroup; }
  const std::optional<ostrel_common::LidarFrameKey>& frameKey() const override { return fields_.frameKey; }

 protected:
  bool sameFields(const ValueObject& other) const override;

 private:
  RotateHandleFields fields_;
};
OSTREL_LIDAR_HANDLE_KIND(ForwardAxisRotateObject3dHandleLidar, RotateObject3dHandleLidar,
                         "ForwardAxisRotateObject3dHandleLidar")
OSTREL_LIDAR_HANDLE_KIND(LeftAxisRotateObject3dHandleLidar, RotateObject3dHandleLidar,
                         "LeftAxisRotateObject3dHandleLidar")
OSTREL_LIDAR_HANDLE_KIND(UpAxisRotateObject3dHandleLidar, RotateObject3dHandleLidar, "UpAxisRotateObject3dHandleLidar")

#undef OSTREL_LIDAR_HANDLE_KIND

// The invisible hit target of one polyline vertex; belongs to no frame.
class InvisiblePolylineVertexHandle : public InteractiveHandle3d {
 public:
  InvisiblePolylineVertexHandle(ostrel_common::PointCloudPolylinePoint point, std::string uid, bool selected = false)
      : InteractiveHandle3d(std::move(uid), selected), point_(std::move(point)) {}
  const ostrel_common::PointCloudPolylinePoint& point() const { return point_; }
  Value<Handle> copyWith(bool selected) const override {
    return makeValue<InvisiblePolylineVertexHandle>(point_, uid(), selected);
  }

 protected:
  bool sameFields(const ValueObject& other) const override;

 private:
  ostrel_common::PointCloudPolylinePoint point_;
};

}  // namespace annotation_editor
