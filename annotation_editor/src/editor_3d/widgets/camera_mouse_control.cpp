#include "annotation_editor/src/editor_3d/widgets/camera_mouse_control.h"

#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>
#include <cmath>
#include <numbers>

#include "annotation_editor/src/editor_3d/bloc/viewer3d_controller_cubit.h"

namespace annotation_editor {

namespace {
constexpr double kPi = std::numbers::pi;
using V3 = Eigen::Vector3d;

platform::scene3d::Plane planeThrough(const V3& point, V3 normal) {
  normal.normalize();
  return {normal.cast<float>(), static_cast<float>(-normal.dot(point))};
}
}  // namespace

CameraMouseControlPanGesturesListener::CameraMouseControlPanGesturesListener(Inputs inputs) : in_(std::move(inputs)) {}

bool CameraMouseControlPanGesturesListener::profiled() const { return in_.controller->navigationProfile().has_value(); }

bool CameraMouseControlPanGesturesListener::inPrimaryView(const QPointF& global) const {
  return in_.raycaster->pointIsInPrimaryCameraViewport(global);
}

std::optional<V3> CameraMouseControlPanGesturesListener::sceneHitUnder(const QPointF& global) const {
  auto* navigation = in_.navigation ? in_.navigation() : nullptr;
  if (!navigation) return std::nullopt;
  const auto hit = navigation->raycast(*in_.raycaster, global);
  if (!hit) return std::nullopt;
  const V3 point = hit->cast<double>();
  if (profiled()) {
    const V3& camera = in_.controller->state().cameraState.position();
    const double d = (point - camera).norm();
    if (!std::isfinite(d) || d > in_.controller->navigationProfile()->referenceDistance(camera)) return std::nullopt;
  }
  return point;
}

void CameraMouseControlPanGesturesListener::clearTrackingAnchors() {
  panAnchor_.reset();
  panPlane_.reset();
  liftPlane_.reset();
  liftAnchor_.reset();
}

void CameraMouseControlPanGesturesListener::clearPointerState() {
  clearTrackingAnchors();
  panning_ = false;
  lifting_ = false;
}

void CameraMouseControlPanGesturesListener::onPrimaryPanStart(const QPointF& global) {
  if (!in_.controlsEnabled() || !inPrimaryView(global)) return;
  in_.controller->onBeforeRotateCamera(global);
}

void CameraMouseControlPanGesturesListener::onPrimaryPanUpdate(const QPointF& delta, const QPointF& global, bool shift) {
  if (!in_.controlsEnabled() || !inPrimaryView(global)) return;
  double yaw, pitch;
  if (profiled()) {
    const double side = std::max(std::min(viewSize_.width(), viewSize_.height()), 1.0);
    yaw = delta.x() / side * kPi / 2 * precision(shift);
    pitch = delta.y() / side * kPi / 2 * precision(shift);
  } else {
    yaw = delta.x() * 0.0005 * 2 * kPi;
    pitch = delta.y() * 0.0005 * 2 * kPi;
  }
  if (in_.scrollType && in_.scrollType() == ScrollTypeUserSetting::reverse) {
    yaw = -yaw;
    pitch = -pitch;
  }
  in_.controller->rotateCamera(pitch, 0, 0, yaw);
}

void CameraMouseControlPanGesturesListener::onPrimaryPanEnd() {
  if (!in_.controlsEnabled()) return;
  in_.controller->onAfterRotateCamera();
}

void CameraMouseControlPanGesturesListener::onPointerDown(const QPointF& global, int buttons) {
  if (!inPrimaryView(global)) return;
  if (buttons == kSecondaryButton) {
    panning_ = true;
    panAnchor_ = sceneHitUnder(global);
    const V3 normal = profiled() ? Viewer3dControllerCubit::getForwardLookingVector(in_.controller->state().cameraState.rotation())
                                 : V3::UnitZ();
    panPlane_ = panAnchor_ ? std::optional(planeThrough(*panAnchor_, normal)) : std::nullopt;
  } else if (buttons == kMiddleButton) {
    panning_ = false;
    panAnchor_.reset();
    lifting_ = true;
    liftAnchor_ = sceneHitUnder(global);
    liftPlane_.reset();
    if (liftAnchor_) {
      V3 normal = *liftAnchor_ - in_.controller->state().cameraState.position();
      normal.z() = 0;
      if (normal.squaredNorm() > 0) liftPlane_ = planeThrough(*liftAnchor_, normal);
    }
  }
}

void CameraMouseControlPanGesturesListener::onPointerUp(const QPointF& global, int buttons) {
  if (profiled()) {
    clearPointerState();
    return;
  }
  if (!inPrimaryView(global)) return;
  if (buttons == kSecondaryButton) {
    panning_ = false;
    panAnchor_.reset();
    panPlane_.reset();
  } else if (buttons == kMiddleButton) {
    lifting_ = false;
  }
}

void CameraMouseControlPanGesturesListener::onPointerCancel() {
  if (profiled()) clearPointerState();
}

void CameraMouseControlPanGesturesListener::screenSpaceFallback(const QPointF& delta, bool shift, bool verticalOnly) {
  in_.controller->panCameraInScreenSpace(delta * precision(shift), viewSize_, verticalOnly);
}

bool CameraMouseControlPanGesturesListener::trackAnchor(const QPointF& global, const V3& anchor,
                                                        const platform::scene3d::Plane& plane, bool zOnly) {
  const auto hit = in_.raycaster->findIntersectionWithPlane(global, plane);
  if (!hit) return false;
  V3 delta = anchor - hit->cast<double>();
  if (zOnly) delta.x() = delta.y() = 0;
  if (profiled()) {
    const double length = delta.norm();
    const V3& camera = in_.controller->state().cameraState.position();
    if (!std::isfinite(length) || length > in_.controller->navigationProfile()->referenceDistance(camera)) {
      clearTrackingAnchors();
      return false;
    }
  }
  in_.controller->moveCameraWithDelta(delta);
  return true;
}

void CameraMouseControlPanGesturesListener::onAnchoredDragUpdate(const QPointF& delta, const QPointF& global, bool shift) {
  if (!in_.controlsEnabled() || !inPrimaryView(global)) return;
  const bool isProfiled = profiled();
  if (isProfiled && shift && (panning_ || lifting_)) {
    clearTrackingAnchors();
    in_.controller->panCameraInScreenSpace(delta * 0.2, viewSize_, lifting_);
    return;
  }
  const std::int64_t frame = in_.renderedFrameTimeMs ? in_.renderedFrameTimeMs() : 0;
  if (panning_) {
    if (!panAnchor_ || !panPlane_) {
      if (!isProfiled) {
        in_.controller->moveCamera(delta.y() * 0.05, delta.x() * 0.05, 0);
        return;
      }
      screenSpaceFallback(delta, shift, false);
      return;
    }
    if (frame == lastPanFrame_) return;  // one anchored update per rendered frame
    lastPanFrame_ = frame;
    if (!trackAnchor(global, *panAnchor_, *panPlane_, false) && isProfiled) screenSpaceFallback(delta, shift, false);
    return;
  }
  if (lifting_) {
    if (!liftAnchor_ || !liftPlane_) {
      if (!isProfiled) {
        in_.controller->moveCamera(0, 0, delta.y() * 0.05);
        return;
      }
      screenSpaceFallback(delta, shift, true);
      return;
    }
    if (frame == lastLiftFrame_) return;
    lastLiftFrame_ = frame;
    if (!trackAnchor(global, *liftAnchor_, *liftPlane_, true) && isProfiled) screenSpaceFallback(delta, shift, true);
  }
}

void CameraMouseControlPanGesturesListener::onScroll(const QPointF& global, double scrollDeltaY, bool shift) {
  const bool isProfiled = profiled();
  if (isProfiled && !in_.controlsEnabled()) return;
  if (!inPrimaryView(global)) return;
  const double d = -scrollDeltaY;
  auto* navigation = in_.navigation ? in_.navigation() : nullptr;
  const auto hit = navigation ? navigation->raycast(*in_.raycaster, global) : std::nullopt;
  if (isProfiled) {
    in_.controller->scrollCamera(d * precision(shift), hit ? std::optional<V3>(hit->cast<double>()) : std::nullopt, global);
    return;
  }
  if (!hit) {
    const bool topDown = std::holds_alternative<TopDownOrthographicCameraProjectionMode>(in_.controller->state().cameraProjectionMode);
    in_.controller->moveCameraInCameraDirection(global, d * (topDown ? 0.01 : 0.1));
    return;
  }
  in_.controller->moveCameraInPointDirection(hit->cast<double>(), d * 0.01);
}

CameraMouseControlFilter::CameraMouseControlFilter(QWidget* target, CameraMouseControlPanGesturesListener::Inputs inputs)
    : QObject(target), listener_(std::move(inputs)) {
  target->installEventFilter(this);
  listener_.setViewSize(target->size());
}

bool CameraMouseControlFilter::eventFilter(QObject* watched, QEvent* event) {
  const auto buttonsOf = [](Qt::MouseButtons b) {
    return (b.testFlag(Qt::LeftButton) ? kPrimaryButton : 0) | (b.testFlag(Qt::RightButton) ? kSecondaryButton : 0) |
           (b.testFlag(Qt::MiddleButton) ? kMiddleButton : 0);
  };
  switch (event->type()) {
    case QEvent::Resize:
      listener_.setViewSize(static_cast<QWidget*>(watched)->size());
      break;
    case QEvent::MouseButtonPress: {
      auto* e = static_cast<QMouseEvent*>(event);
      const int buttons = buttonsOf(e->buttons());
      listener_.onPointerDown(e->globalPosition(), buttons);
      if (buttons == kPrimaryButton) listener_.onPrimaryPanStart(e->globalPosition());
      dragButtons_ = buttons;
      lastPosition_ = e->globalPosition();
      return true;
    }
    case QEvent::MouseMove: {
      auto* e = static_cast<QMouseEvent*>(event);
      if (!lastPosition_ || dragButtons_ == 0) break;
      const QPointF delta = e->globalPosition() - *lastPosition_;
      lastPosition_ = e->globalPosition();
      const bool shift = e->modifiers().testFlag(Qt::ShiftModifier);
      if (dragButtons_ == kPrimaryButton) {
        listener_.onPrimaryPanUpdate(delta, e->globalPosition(), shift);
      } else if (dragButtons_ == kSecondaryButton || dragButtons_ == kMiddleButton) {
        listener_.onAnchoredDragUpdate(delta, e->globalPosition(), shift);
      }
      return true;
    }
    case QEvent::MouseButtonRelease: {
      auto* e = static_cast<QMouseEvent*>(event);
      if (dragButtons_ == kPrimaryButton) listener_.onPrimaryPanEnd();
      listener_.onPointerUp(e->globalPosition(), dragButtons_);
      dragButtons_ = 0;
      lastPosition_.reset();
      return true;
    }
    case QEvent::Wheel: {
      auto* e = static_cast<QWheelEvent*>(event);
      // Wheel notches are 120 units; a notch scrolls 20 logical pixels, so a notch without a
      // profile moves a fifth of the way to the point under the cursor.
      const double deltaY = -e->angleDelta().y() / 120.0 * 20.0;
      listener_.onScroll(e->globalPosition(), deltaY, e->modifiers().testFlag(Qt::ShiftModifier));
      return true;
    }
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace annotation_editor
