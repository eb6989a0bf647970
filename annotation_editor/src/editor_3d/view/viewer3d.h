#pragma once
// The view every 3D point-cloud scene of the application is shown in. It owns one scene and the
// cameras of that scene, binds the caller's mesh managers to the scene, registers its cameras
// with the enclosing reusable 3D canvas (it must sit inside one), draws from a frame ticker at
// most every 33 ms, and puts the camera controls, the cursor-ray updater and the on-screen
// overlays over the canvas.
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "annotation_editor/src/editor_3d/bloc/viewer3d_controller_cubit.h"
#include "annotation_editor/src/editor_3d/utils/editor_raycaster.h"
#include "annotation_editor/src/editor_3d/utils/three_mesh_manager.h"
#include "annotation_editor/src/editor_3d/view/cameras_manager.h"
#include "platform/async/timer_service.h"
#include "platform/state/subscription.h"

namespace annotation_editor {

class CameraControlTypeCubit;
class CameraModificationsListener;
class CameraMouseControlFilter;
class CameraControlKeyboardFilter;
class CursorRayChangeNotifier;
class DrawAboveReusable3dCanvasView;
class EditorCubit;
class UserTouchesToEditorCubitSender;
class Editor3dContentInteractionsCubit;
class ListensUpstreamOffstageWidget;
class LidarPointScaleChangesListener;
class Reusable3dCanvasControllerStateNotifier;
class VisualizationModeChangesListener;
class Viewer3dSettingsRepository;

// When the view last rendered a frame (ms since the epoch; 0 before the first one). The mouse
// control takes at most one drag step per rendered frame by watching it.
struct Viewer3dRenderedFrameInfo {
  std::int64_t timeMs = 0;
};

struct Viewer3dConfig {
  // Bound to the scene in this order; owned by the caller.
  std::vector<ThreeMeshManager*> meshManagers;
  Viewer3dControllerCubit* controller = nullptr;
  // The camera control scheme; the view makes its own from the repository when none is given.
  CameraControlTypeCubit* cameraControlTypeCubit = nullptr;
  Viewer3dSettingsRepository* settingsRepository = nullptr;
  bool showAxes = false;
  bool cameraControlsEnabled = true;
  std::function<void(CamerasManager&, EditorRaycaster&)> onSceneInitialized;
  // Picks what the camera orbits and zooms toward; bound like a mesh manager when it is one.
  NavigationRaycasting* navigationRaycasting = nullptr;
  // The editor whose tool gets the pointer input over the view, when the view is an editor's.
  EditorCubit* editor = nullptr;
  // The cursor ray of the page, when it has one.
  CursorRayChangeNotifier* cursorRay = nullptr;
  // Told every new point scale (the point-cloud manager draws its points at that size).
  std::function<void(double)> onPointScale;
  std::function<ScrollTypeUserSetting()> scrollType;
  platform::TimerService* timers = nullptr;     // the Qt timers when null
  std::function<std::int64_t()> nowMs;          // the wall clock when null
};

class Viewer3d : public QWidget {
 public:
  static constexpr std::int64_t kMinFrameIntervalMs = 33;
  static constexpr std::int64_t kCursorRayQuietAfterCameraMoveMs = 200;
  // The whole system is z-up.
  static platform::scene3d::Vec3 defaultUp() { return platform::scene3d::vec3(0, 0, 1); }

  explicit Viewer3d(Viewer3dConfig config, QWidget* parent = nullptr);
  ~Viewer3d() override;

  CamerasManager& getCamerasManager() { return *camerasManager_; }
  EditorRaycaster& editorRaycaster() { return raycaster_; }
  const std::shared_ptr<platform::scene3d::Scene>& scene() const { return scene_; }
  bool sceneInitialized() const { return sceneInitialized_; }
  const Viewer3dRenderedFrameInfo& renderedFrameInfo() const { return *renderedFrameInfo_; }
  Editor3dContentInteractionsCubit& contentInteractions() { return *interactions_; }
  // The widget that takes the pointer and the keys for the camera.
  QWidget* inputArea() const { return inputArea_; }

  // One frame now (`skipFpsCheck`) or at most one per 33 ms.
  void render(bool skipFpsCheck = false);
  // The cursor ray's hover rules (global position; none when the pointer left).
  void updateCursorRayWithPosition(const QPointF& global);
  void updateCursorRayWithExit();

  static void debugUpdateViewer3dCameraWorldMatrices(const std::vector<std::shared_ptr<Camera>>& cameras);

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void bindCanvas();
  void releaseCanvas();
  void onCanvasStateChanged();
  void initSceneAndStartAnimationLoop();
  void initScene();
  void notifyAboutSceneInitialization();
  void onWidgetRectChanged();
  void syncOverlays();
  void layoutChildren();
  std::int64_t now() const;

  Viewer3dConfig config_;
  platform::TimerService& timers_;
  std::shared_ptr<Viewer3dRenderedFrameInfo> renderedFrameInfo_;
  std::optional<std::int64_t> lastRenderMs_;
  std::int64_t lastCameraMoveMs_ = 0;
  std::vector<ThreeMeshManager*> meshManagers_;
  EditorRaycaster raycaster_;
  std::unique_ptr<Editor3dContentInteractionsCubit> interactions_;
  std::shared_ptr<platform::scene3d::Scene> scene_;
  std::unique_ptr<CamerasManager> camerasManager_;
  std::unique_ptr<CameraControlTypeCubit> ownControlType_;
  CameraControlTypeCubit* controlType_ = nullptr;
  bool sceneInitialized_ = false;
  platform::TimerHandle ticker_;
  Reusable3dCanvasControllerStateNotifier* notifier_ = nullptr;
  platform::Subscription notifierSubscription_;
  platform::Subscription controllerSubscription_;
  platform::Subscription controlTypeSubscription_;
  platform::Subscription sideViewsSubscription_;
  std::unique_ptr<ListensUpstreamOffstageWidget> geometry_;
  std::optional<QRectF> lastRect_;

  QWidget* loading_ = nullptr;
  QWidget* inputArea_ = nullptr;
  DrawAboveReusable3dCanvasView* sideViews_ = nullptr;
  DrawAboveReusable3dCanvasView* rotationJoystick_ = nullptr;
  DrawAboveReusable3dCanvasView* movementJoystick_ = nullptr;
  CameraMouseControlFilter* mouseControl_ = nullptr;
  CameraControlKeyboardFilter* keyboardControl_ = nullptr;
  UserTouchesToEditorCubitSender* editorInput_ = nullptr;
  QObject* cursorRayUpdater_ = nullptr;
  std::unique_ptr<CameraModificationsListener> cameraModifications_;
  std::unique_ptr<VisualizationModeChangesListener> visualizationChanges_;
  std::unique_ptr<LidarPointScaleChangesListener> pointScaleChanges_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace annotation_editor
