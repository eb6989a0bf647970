#pragma once
// Picking in the lidar editor's 3D view on top of whatever tool is active: a press on a handle
// drags or taps that handle, a tap on a cuboid selects its track and moves to its frame, a tap
// on a polyline selects it. Each claims the pointer only where a ray through it hits one of its
// scene objects; anything else goes on to the tool's and the camera's own input.
#include <QObject>
#include <QPointF>
#include <QUuid>

#include <functional>
#include <optional>
#include <vector>

#include "annotation_editor/src/common/models/handle.h"
#include "annotation_editor/src/common/models/value.h"
#include "ostrel_common/models/lidar_frame_key/lidar_frame_key.h"
#include "platform/scene3d/object3d.h"

class QWidget;

namespace annotation_editor {

class EditorRaycaster;
class Editor3dContentInteractionsCubit;
class LidarUniversalEditorCubit;

// The user-data key under which handle scene objects keep their handle (a Value<Handle>).
inline constexpr const char* kEditorHandlesMeshManagerHandleKey = "EditorHandlesMeshManager::handle";

struct Editor3dContentInteractionsWatcherConfig {
  // A hit cuboid: the frame it belongs to and its track.
  struct CuboidHit {
    ostrel_common::LidarFrameKey frameKey;
    QUuid trackId;
  };

  EditorRaycaster* raycaster = nullptr;
  Editor3dContentInteractionsCubit* interactions = nullptr;
  LidarUniversalEditorCubit* editor = nullptr;
  // Told the frame of a tapped cuboid (the sequence viewer isolates it).
  std::function<void(const ostrel_common::LidarFrameKey&)> onCuboidFrameTapped;
  // How the scene builders' objects are read: whether a hit object stands for a cuboid, what
  // cuboid it is, and which polyline a hit object draws.
  std::function<bool(const platform::scene3d::Object3D&)> isCuboidSubject;
  std::function<std::optional<CuboidHit>(const platform::scene3d::Intersection&)> cuboidHitFromIntersection;
  std::function<std::optional<QUuid>(const platform::scene3d::Object3D&)> polylineTrackingUid;
};

class Editor3dContentInteractionsWatcher : public QObject {
 public:
  // Movement (logical pixels) beyond which a press is a drag, not a tap.
  static constexpr double kTapSlop = 18;

  // Watches the pointer input of `inputArea`, ahead of the filters installed on it before.
  Editor3dContentInteractionsWatcher(QWidget* inputArea, Editor3dContentInteractionsWatcherConfig config);
  ~Editor3dContentInteractionsWatcher() override;

  // The handle hit at a global position, if any.
  std::optional<Value<Handle>> handleUnder(const QPointF& global) const;
  bool canSelectCuboid() const;
  bool canSelectPolyline() const;
  // What a tap at a global position selects (the same steps the pointer takes).
  void onCuboidTap(const QPointF& global);
  void onPolylineTap(const QPointF& global);
  // Routes a tap at a global position through the detectors from the top down; true when taken.
  bool tapAt(const QPointF& global);

  // Handle drags, by pointer buttons at press (exactly one of primary, secondary, middle).
  bool onPointerDown(const QPointF& global, Qt::MouseButtons buttons);
  void onPointerMove(const QPointF& global);
  void onPointerUp(const QPointF& global);
  void onPointerCancel();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool hits(const QPointF& global, const std::vector<std::shared_ptr<platform::scene3d::Object3D>>& objects) const;
  std::vector<std::shared_ptr<platform::scene3d::Object3D>> cuboidSubjects() const;
  std::vector<std::shared_ptr<platform::scene3d::Object3D>> polylineSubjects() const;
  std::vector<std::shared_ptr<platform::scene3d::Object3D>> handleSubjects() const;
  bool toolListensToScreenTap() const;

  QWidget* inputArea_;
  Editor3dContentInteractionsWatcherConfig config_;
  std::optional<Value<Handle>> dragged_;
  std::optional<QPointF> pressPosition_;
  bool moved_ = false;
};

}  // namespace annotation_editor
