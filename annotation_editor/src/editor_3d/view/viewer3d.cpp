#include "annotation_editor/src/editor_3d/view/viewer3d.h"

#include <QDateTime>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include "annotation_editor/src/common/utils/programming_errors.h"
#include "annotation_editor/src/editor/view/user_touches_to_editor_cubit_sender.h"
#include "annotation_editor/src/editor_3d/user_settings/viewer3d_user_settings_cubit.h"
#include "annotation_editor/src/editor_3d/utils/cursor_ray_change_notifier.h"
#include "annotation_editor/src/editor_3d/view/draw_above_reusable_3d_canvas_view.h"
#include "annotation_editor/src/editor_3d/view/render_3d_content_view.h"
#include "annotation_editor/src/editor_3d/view/reusable_3d_canvas_view.h"
#include "annotation_editor/src/editor_3d/view/viewer3d_overlays.h"
#include "annotation_editor/src/editor_3d/widgets/camera_change_listeners.h"
#include "annotation_editor/src/editor_3d/widgets/camera_control_keyboard_listener.h"
#include "annotation_editor/src/editor_3d/widgets/camera_mouse_control.h"
#include "annotation_editor/src/lidar/editor_3d_content_interactions_cubit.h"
#include "ostrel_ui_kit/components/loading/ui_kit_loading.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "platform/scene3d/objects.h"

namespace annotation_editor {

namespace {

// The standard axes marker: three lines from the origin, x red, y green, z blue.
std::vector<std::shared_ptr<platform::scene3d::Object3D>> axesMarker(float size) {
  using platform::scene3d::vec3;
  std::vector<std::shared_ptr<platform::scene3d::Object3D>> out;
  const platform::scene3d::Vec3 axes[] = {vec3(1, 0, 0), vec3(0, 1, 0), vec3(0, 0, 1)};
  for (const auto& axis : axes) {
    auto geometry = std::make_shared<platform::scene3d::BufferGeometry>();
    geometry->setAttribute("position", std::make_shared<platform::scene3d::BufferAttribute>(
                                           std::vector<float>{0, 0, 0, axis.x() * size, axis.y() * size, axis.z() * size},
                                           3));
    auto material = std::make_shared<platform::scene3d::BasicMaterial>();
    material->color = axis;
    out.push_back(std::make_shared<platform::scene3d::LineSegments>(geometry, material));
  }
  return out;
}

// Feeds hovers over the view to the cursor ray.
class MouseCursorRayUpdater final : public QObject {
 public:
  MouseCursorRayUpdater(QWidget* target, Viewer3d& viewer) : QObject(target), viewer_(viewer) {
    target->setMouseTracking(true);
    target->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* target = static_cast<QWidget*>(watched);
    switch (event->type()) {
      case QEvent::Enter:
        viewer_.updateCursorRayWithPosition(target->mapToGlobal(static_cast<QEnterEvent*>(event)->position()));
        break;
      case QEvent::MouseMove:
        viewer_.updateCursorRayWithPosition(target->mapToGlobal(static_cast<QMouseEvent*>(event)->position()));
        break;
      case QEvent::Leave:
        viewer_.updateCursorRayWithExit();
        break;
      default:
        break;
    }
    return false;
  }

 private:
  Viewer3d& viewer_;
};

}  // namespace

Viewer3d::Viewer3d(Viewer3dConfig config, QWidget* parent)
    : QWidget(parent),
      config_(std::move(config)),
      timers_(config_.timers ? *config_.timers : platform::QtTimerService::instance()),
      renderedFrameInfo_(std::make_shared<Viewer3dRenderedFrameInfo>()),
      meshManagers_(config_.meshManagers),
      interactions_(std::make_unique<Editor3dContentInteractionsCubit>()),
      scene_(std::make_shared<platform::scene3d::Scene>()),
      camerasManager_(std::make_unique<CamerasManager>([this] { return static_cast<QWidget*>(this); }, scene_)) {
  if (!config_.controller) throw std::invalid_argument("Viewer3d needs its Viewer3dControllerCubit");
  auto& controller = *config_.controller;
  controlType_ = config_.cameraControlTypeCubit;
  if (!controlType_ && config_.settingsRepository) {
    ownControlType_ = CameraControlTypeCubit::create(*config_.settingsRepository, window() ? window()->width() : 1000);
    controlType_ = ownControlType_.get();
  }

  loading_ = new ostrel_ui_kit::UIKitLoadingIndicator(32, std::nullopt, 4, std::nullopt, this);
  inputArea_ = new QWidget(this);
  inputArea_->setObjectName("Viewer3dInputArea");

  // Camera controls, outermost first in the order the keys and the pointer reach them.
  CameraMouseControlPanGesturesListener::Inputs mouse;
  mouse.controller = &controller;
  mouse.raycaster = &raycaster_;
  mouse.navigation = [this] { return config_.navigationRaycasting; };
  mouse.renderedFrameTimeMs = [info = renderedFrameInfo_] { return info->timeMs; };
  mouse.scrollType = config_.scrollType ? config_.scrollType : [] { return ScrollTypeUserSetting::natural; };
  mouse.controlsEnabled = [this] { return config_.cameraControlsEnabled; };
  mouseControl_ = new CameraMouseControlFilter(inputArea_, mouse);
  keyboardControl_ = new CameraControlKeyboardFilter(inputArea_, controller);
  if (config_.cursorRay) cursorRayUpdater_ = new MouseCursorRayUpdater(inputArea_, *this);
  // Installed last, so the active tool sees the pointer before the camera does.
  if (config_.editor) editorInput_ = new UserTouchesToEditorCubitSender(*inputArea_, *config_.editor);
  controllerSubscription_ = controller.listen([this, previous = controller.state()](const auto& state) mutable {
    if (state.cameraState == previous.cameraState) {
      previous = state;
      return;
    }
    previous = state;
    // A moved camera invalidates the ray under a still pointer.
    if (config_.cursorRay) config_.cursorRay->removeRay();
    lastCameraMoveMs_ = now();
  });
  cameraModifications_ = std::make_unique<CameraModificationsListener>(controller, *camerasManager_);
  visualizationChanges_ = std::make_unique<VisualizationModeChangesListener>(controller, meshManagers_);
  if (config_.onPointScale) {
    pointScaleChanges_ = std::make_unique<LidarPointScaleChangesListener>(controller, config_.onPointScale);
  }

  sideViews_ = new DrawAboveReusable3dCanvasView(new SideViewsLayoutOverlay, "Side views layout overlay", -100, this);
  sideViews_->child()->setAttribute(Qt::WA_TransparentForMouseEvents);
  sideViewsSubscription_ = camerasManager_->sideViewsEnabled().listen([this](bool) { syncOverlays(); });
  if (controlType_) {
    controlTypeSubscription_ = controlType_->listen([this](const auto&) { syncOverlays(); });
  }
  geometry_ = std::make_unique<ListensUpstreamOffstageWidget>(
      this, [](std::optional<bool>) {}, [this] { onWidgetRectChanged(); });
  syncOverlays();
  bindCanvas();
}

Viewer3d::~Viewer3d() {
  *alive_ = false;
  // The input filters call back into this view: none may see the events of the teardown.
  geometry_.reset();
  delete cursorRayUpdater_;
  delete editorInput_;
  delete keyboardControl_;
  delete mouseControl_;
  ticker_.cancel();
  interactions_->close();
  releaseCanvas();
}

std::int64_t Viewer3d::now() const {
  return config_.nowMs ? config_.nowMs() : QDateTime::currentMSecsSinceEpoch();
}

void Viewer3d::bindCanvas() {
  auto* notifier = Reusable3dCanvasView::reusable3dCanvasControllerNotifierNullableOf(this);
  if (notifier == notifier_) return;
  releaseCanvas();
  notifier_ = notifier;
  if (!notifier_) return;
  notifierSubscription_ = notifier_->listen([this](const auto&) { onCanvasStateChanged(); });
  notifier_->value()->addClients(camerasManager_->getAllReusable3dCanvasClients());
  onCanvasStateChanged();
}

void Viewer3d::releaseCanvas() {
  notifierSubscription_.cancel();
  if (notifier_) notifier_->value()->removeClients(camerasManager_->getAllReusable3dCanvasClients());
  notifier_ = nullptr;
}

void Viewer3d::onCanvasStateChanged() {
  const bool ready = notifier_ && notifier_->ready();
  loading_->setVisible(!ready);
  inputArea_->setVisible(ready);
  if (!ready) return;
  initSceneAndStartAnimationLoop();
  render(true);
}

void Viewer3d::initSceneAndStartAnimationLoop() {
  if (sceneInitialized_) return;
  initScene();
  camerasManager_->updatePrimaryCameraPosition(config_.controller->state().cameraState.position());
  notifyAboutSceneInitialization();
  sceneInitialized_ = true;
  if (!ticker_.isActive()) {
    ticker_ = timers_.periodic(std::chrono::milliseconds(16), [this] { render(false); });
  }
}

void Viewer3d::initScene() {
  std::vector<ThreeMeshManager*> managers = meshManagers_;
  if (auto* navigationManager = dynamic_cast<ThreeMeshManager*>(config_.navigationRaycasting)) {
    managers.push_back(navigationManager);
  }
  Object3DList objects;
  const auto& settings = config_.controller->state().visualizationSettings;
  for (auto* manager : managers) {
    if (!manager) continue;
    const auto initial = manager->bindToScene(SceneInteractionsProvider::forScene(scene_), settings);
    objects.insert(objects.end(), initial.begin(), initial.end());
  }
  for (const auto& object : objects) scene_->add(object);
  // The scene's materials are unlit, so it takes no lights.
  if (config_.showAxes) {
    for (const auto& axis : axesMarker(10)) scene_->add(axis);
  }
}

void Viewer3d::notifyAboutSceneInitialization() {
  raycaster_.setCameraProvider(camerasManager_.get());
  if (config_.onSceneInitialized) config_.onSceneInitialized(*camerasManager_, raycaster_);
  Rotation initial;
  const auto active = camerasManager_->getActiveCameras();
  if (!active.empty() && active.front()->camera) {
    const auto& euler = active.front()->camera->rotation();
    initial = Rotation{euler.x, euler.z, euler.y};
  }
  config_.controller->onSceneInitialized(camerasManager_.get(), initial, config_.navigationRaycasting);
}

void Viewer3d::debugUpdateViewer3dCameraWorldMatrices(const std::vector<std::shared_ptr<Camera>>& cameras) {
  for (const auto& camera : cameras) {
    if (!camera) continue;
    camera->updateWorldMatrix(true, false);
    camera->matrixWorldInverse = camera->matrixWorld.inverse();
  }
}

void Viewer3d::render(bool skipFpsCheck) {
  const std::int64_t nowMs = now();
  if (!skipFpsCheck && lastRenderMs_ && nowMs - *lastRenderMs_ < kMinFrameIntervalMs) return;
  lastRenderMs_ = nowMs;
  std::vector<std::shared_ptr<Camera>> cameras;
  for (const auto& info : camerasManager_->getActiveCameras()) cameras.push_back(info->camera);
  debugUpdateViewer3dCameraWorldMatrices(cameras);
  if (notifier_) {
    if (auto* ready = notifier_->ready()) ready->render();
  }
  renderedFrameInfo_->timeMs = nowMs;
}

void Viewer3d::updateCursorRayWithPosition(const QPointF& global) {
  if (!config_.cursorRay) return;
  if (now() - lastCameraMoveMs_ < kCursorRayQuietAfterCameraMoveMs) return;
  if (auto camera = camerasManager_->getCameraThatContainsScreenPoint(global)) {
    config_.cursorRay->onMouseHoversCamera(*camera, global, kViewer3dRaySource);
  }
}

void Viewer3d::updateCursorRayWithExit() {
  if (config_.cursorRay) config_.cursorRay->removeRay();
}

void Viewer3d::onWidgetRectChanged() {
  if (!isVisible()) return;
  const QRectF rect(mapToGlobal(QPointF(0, 0)), QSizeF(size()));
  if (lastRect_ == rect) return;
  lastRect_ = rect;
  camerasManager_->onWidgetRectChanged(rect);
  if (notifier_) {
    if (auto* ready = notifier_->ready()) ready->requestNextTickRender();
  }
}

void Viewer3d::syncOverlays() {
  sideViews_->setVisible(camerasManager_->sideViewsEnabled().value());
  const bool joystick = controlType_ && controlType_->state().controlType == CameraControlType::joystick;
  if (joystick && !rotationJoystick_) {
    rotationJoystick_ = new DrawAboveReusable3dCanvasView(buildCameraRotationJoystick(*config_.controller),
                                                          "Camera rotation joystick", 0, this);
    movementJoystick_ = new DrawAboveReusable3dCanvasView(
        buildCameraMovementJoystickControls(*config_.controller, timers_), "Camera movement joystick", 0, this);
    rotationJoystick_->show();
    movementJoystick_->show();
  } else if (!joystick && rotationJoystick_) {
    delete rotationJoystick_;
    delete movementJoystick_;
    rotationJoystick_ = movementJoystick_ = nullptr;
  }
  layoutChildren();
}

void Viewer3d::layoutChildren() {
  const QRect all = rect();
  inputArea_->setGeometry(all);
  sideViews_->setGeometry(all);
  const QSize hint = loading_->sizeHint();
  loading_->setGeometry(QRect(all.center() - QPoint(hint.width() / 2, hint.height() / 2), hint));
  if (rotationJoystick_) {
    const QSize r = rotationJoystick_->sizeHint();
    rotationJoystick_->setGeometry(all.right() + 1 - r.width(), all.bottom() + 1 - r.height(), r.width(), r.height());
    const QSize m = movementJoystick_->sizeHint();
    movementJoystick_->setGeometry(0, all.bottom() + 1 - m.height(), m.width(), m.height());
  }
}

bool Viewer3d::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::ParentChange:
      geometry_->watchAncestors();
      bindCanvas();
      break;
    case QEvent::Show:
      geometry_->watchAncestors();
      bindCanvas();
      if (!notifier_) reportProgrammingError("Viewer3d must be placed inside a Reusable3dCanvasView");
      onWidgetRectChanged();
      break;
    case QEvent::Move:
      onWidgetRectChanged();
      break;
    default:
      break;
  }
  return QWidget::event(event);
}

void Viewer3d::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  layoutChildren();
  onWidgetRectChanged();
}

void Viewer3d::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor::fromRgba(ostrel_ui_kit::UIKitColor::getAppCanvasColor(this)));
}

}  // namespace annotation_editor
