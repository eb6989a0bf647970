#pragma once
// Steering the 3D camera with the mouse: the primary button orbits the scene point under the
// pointer, the secondary button drags the scene sideways by a grabbed point, the middle button
// lifts and lowers, the wheel zooms towards the point under the cursor. Only pointer input over
// the primary view steers; side views and the area around them do not.
#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/scene3d/math.h"

class QWidget;

namespace annotation_editor {

// Kept out of this header: moc reads it.
class Viewer3dControllerCubit;
class EditorRaycaster;
class NavigationRaycasting;
enum class ScrollTypeUserSetting;

enum MouseButtons : int { kPrimaryButton = 1, kSecondaryButton = 2, kMiddleButton = 4 };

class CameraMouseControlPanGesturesListener {
 public:
  struct Inputs {
    Viewer3dControllerCubit* controller = nullptr;
    EditorRaycaster* raycaster = nullptr;
    std::function<NavigationRaycasting*()> navigation;        // none until the scene is initialised
    std::function<std::int64_t()> renderedFrameTimeMs;        // time of the last rendered frame
    std::function<ScrollTypeUserSetting()> scrollType;
    std::function<bool()> controlsEnabled;
  };
  explicit CameraMouseControlPanGesturesListener(Inputs inputs);

  void setViewSize(const QSizeF& size) { viewSize_ = size; }

  // Primary-button drags (only while controls are enabled).
  void onPrimaryPanStart(const QPointF& global);
  void onPrimaryPanUpdate(const QPointF& delta, const QPointF& global, bool shift);
  void onPrimaryPanEnd();

  void onPointerDown(const QPointF& global, int buttons);
  void onPointerUp(const QPointF& global, int buttons);
  void onPointerCancel();
  // Secondary or middle drags (only while controls are enabled).
  void onAnchoredDragUpdate(const QPointF& delta, const QPointF& global, bool shift);
  void onScroll(const QPointF& global, double scrollDeltaY, bool shift);

  bool panning() const { return panning_; }
  bool lifting() const { return lifting_; }
  void clearPointerState();

 private:
  bool profiled() const;
  bool inPrimaryView(const QPointF& global) const;
  double precision(bool shift) const { return profiled() && shift ? 0.2 : 1.0; }
  std::optional<Eigen::Vector3d> sceneHitUnder(const QPointF& global) const;
  void clearTrackingAnchors();
  // Moves by (anchor - where the ray meets the plane); false when the caller should fall back.
  bool trackAnchor(const QPointF& global, const Eigen::Vector3d& anchor, const platform::scene3d::Plane& plane,
                   bool zOnly);
  void screenSpaceFallback(const QPointF& delta, bool shift, bool verticalOnly);

  Inputs in_;
  QSizeF viewSize_;
  bool panning_ = false;
  std::optional<Eigen::Vector3d> panAnchor_;
  std::optional<platform::scene3d::Plane> panPlane_;
  std::int64_t lastPanFrame_ = 0;
  bool lifting_ = false;
  std::optional<platform::scene3d::Plane> liftPlane_;
  std::int64_t lastLiftFrame_ = 0;
  std::optional<Eigen::Vector3d> liftAnchor_;
};

// Feeds a widget's mouse events to the listener (global logical pixels).
class CameraMouseControlFilter : public QObject {
  Q_OBJECT
 public:
  CameraMouseControlFilter(QWidget* target, CameraMouseControlPanGesturesListener::Inputs inputs);
  CameraMouseControlPanGesturesListener& listener() { return listener_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  CameraMouseControlPanGesturesListener listener_;
  std::optional<QPointF> lastPosition_;
  int dragButtons_ = 0;
};

}  // namespace annotation_editor
