#pragma once
// Draws the handles the active 3D tool publishes (move arrows, face arrows, rotation rings, plane
// discs, polyline vertex hit spheres), per lidar frame so that only staged frames show theirs.
// Every handle object carries its handle in its user data, so a pointer hit leads back to it,
// and the editor's list of hittable handle objects follows every change.
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "annotation_editor/src/common/models/handle.h"
#include "annotation_editor/src/lidar/utils/frame_staged_mesh_manager.h"
#include "annotation_editor/src/lidar/editor_3d_content_interactions_cubit.h"
#include "platform/scene3d/camera.h"
#include "platform/scene3d/objects.h"

namespace annotation_editor {

// A scene object that pointer interactions may hit.
template <class T>
class InteractiveObject3d : public T, public InteractionSubject3d {
 public:
  using T::T;
};

class EditorHandlesMeshManager : public FrameStagedMeshManager {
 public:
  static constexpr const char* kHandleUserDataKey = "EditorHandlesMeshManager::handle";
  using HandleObjects = std::vector<std::pair<Value<Handle3d>, std::shared_ptr<platform::scene3d::Object3D>>>;
  using HandleObjectsByFrame = std::vector<std::pair<ostrel_common::LidarFrameKey, HandleObjects>>;

  EditorHandlesMeshManager(std::vector<ostrel_common::LidarFrameKey> displayableSequenceFrames,
                           Editor3dContentInteractionsCubit& editor3dContentInteractionsCubit,
                           std::vector<ostrel_common::LidarFrameKey> initiallyStagedFrames);

  // Makes the shown handle objects match the handles; unchanged handles keep their objects.
  void replaceAllHandles(const std::vector<Value<Handle3d>>& handles);
  // Keeps the polyline vertex hit spheres at a constant size on screen.
  void onCameraUpdate(const platform::scene3d::Mat4& viewProjection, const platform::scene3d::Camera& camera);
  Object3DList createInitialScene(const VisualizationSettings&) override { return {}; }

  const HandleObjectsByFrame& handleObjectsByFrame() const { return handleObjectsByFrame_; }
  // The frame key under which handles of no frame are kept; they show whatever is staged.
  static const ostrel_common::LidarFrameKey& frameIndependentHandlesFrameKey();
  // The handle an object was tagged with.
  static std::optional<Value<Handle3d>> handleOf(const platform::scene3d::Object3D& object);
  static void activateInteractions(platform::scene3d::Object3D& object, const Value<Handle3d>& handle);

  static const platform::scene3d::Vec3& upAxisColor();
  static const platform::scene3d::Vec3& leftAxisColor();
  static const platform::scene3d::Vec3& forwardAxisColor();

 protected:
  void doShowStagedObjects(const std::vector<ostrel_common::LidarFrameKey>& keys) override;
  void doHideStagedObjects(const std::vector<ostrel_common::LidarFrameKey>& keys) override;

 private:
  using Subjects = Editor3dContentInteractionsCubit::Subjects;
  Object3DList objectsForFrames(const std::vector<ostrel_common::LidarFrameKey>& keys) const;
  std::shared_ptr<platform::scene3d::Object3D> createObject3dForHandle(const Value<Handle3d>& handle);
  void removeObjects(const HandleObjects& objects, Subjects& removed);

  std::shared_ptr<platform::scene3d::Object3D> buildArrowObject(const platform::scene3d::Vec3& direction,
                                                                const platform::scene3d::Vec3& basePoint,
                                                                const platform::scene3d::Vec3& color,
                                                                const Value<Handle3d>& handle);
  std::shared_ptr<platform::scene3d::Object3D> buildAxisPair(const platform::scene3d::Vec3& color,
                                                             const platform::scene3d::Vec3& axis, bool shown,
                                                             const Value<Handle3d>& handle,
                                                             const platform::scene3d::Vec3& origin, double offset);

  Editor3dContentInteractionsCubit& interactions_;
  HandleObjectsByFrame handleObjectsByFrame_;
  std::shared_ptr<platform::scene3d::BufferGeometry> arrowShaft_;
  std::shared_ptr<platform::scene3d::BufferGeometry> arrowHead_;
  std::shared_ptr<platform::scene3d::BufferGeometry> planeDisc_;
};

}  // namespace annotation_editor
