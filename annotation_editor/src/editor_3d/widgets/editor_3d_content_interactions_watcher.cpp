#include "annotation_editor/src/editor_3d/widgets/editor_3d_content_interactions_watcher.h"

#include <QEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "annotation_editor/src/editor_3d/utils/editor_raycaster.h"
#include "annotation_editor/src/lidar/editor_3d_content_interactions_cubit.h"
#include "annotation_editor/src/lidar/lidar_figures.h"
#include "annotation_editor/src/lidar/lidar_universal_editor_cubit.h"

namespace annotation_editor {

namespace {

using Objects = std::vector<std::shared_ptr<platform::scene3d::Object3D>>;

Objects objectsOf(const std::vector<InteractionSubjects>& lists) {
  Objects out;
  for (const auto& list : lists) {
    if (!list) continue;
    for (const auto& subject : *list) {
      if (auto object = std::dynamic_pointer_cast<const platform::scene3d::Object3D>(subject)) {
        out.push_back(std::const_pointer_cast<platform::scene3d::Object3D>(object));
      }
    }
  }
  return out;
}

bool singleDragButton(Qt::MouseButtons buttons) {
  return buttons == Qt::LeftButton || buttons == Qt::RightButton || buttons == Qt::MiddleButton;
}

QVector3D asVector(const QPointF& p) { return QVector3D(static_cast<float>(p.x()), static_cast<float>(p.y()), 0); }

}  // namespace

Editor3dContentInteractionsWatcher::Editor3dContentInteractionsWatcher(QWidget* inputArea,
                                                                       Editor3dContentInteractionsWatcherConfig config)
    : QObject(inputArea), inputArea_(inputArea), config_(std::move(config)) {
  if (inputArea_) inputArea_->installEventFilter(this);
}

Editor3dContentInteractionsWatcher::~Editor3dContentInteractionsWatcher() = default;

Objects Editor3dContentInteractionsWatcher::handleSubjects() const {
  if (!config_.interactions) return {};
  return objectsOf({config_.interactions->state().handlesInteractionSubjects});
}

Objects Editor3dContentInteractionsWatcher::cuboidSubjects() const {
  if (!config_.interactions) return {};
  return objectsOf({config_.interactions->state().cuboidsInteractionSubjects});
}

Objects Editor3dContentInteractionsWatcher::polylineSubjects() const {
  if (!config_.interactions) return {};
  const auto& state = config_.interactions->state();
  return objectsOf({state.polylinesInteractionSubjects, state.polyline3dInteractionSubjects});
}

bool Editor3dContentInteractionsWatcher::hits(const QPointF& global, const Objects& objects) const {
  return config_.raycaster && !objects.empty() && config_.raycaster->intersectsAny(global, objects);
}

bool Editor3dContentInteractionsWatcher::toolListensToScreenTap() const {
  return config_.editor && config_.editor->state().toolListensScreenTap();
}

bool Editor3dContentInteractionsWatcher::canSelectCuboid() const {
  if (!config_.editor) return false;
  const auto& types = config_.editor->state().supportedFigureTypes;
  return std::any_of(types.begin(), types.end(),
                     [](const auto& t) { return t.first == FigureType(typeid(LidarCuboidInstanceFigure)); });
}

bool Editor3dContentInteractionsWatcher::canSelectPolyline() const {
  if (!config_.editor) return false;
  const auto& types = config_.editor->state().supportedFigureTypes;
  return std::any_of(types.begin(), types.end(), [](const auto& t) {
    return t.first == FigureType(typeid(PointCloudPolylineFigure)) ||
           t.first == FigureType(typeid(Polyline3dInstanceFigure));
  });
}

std::optional<Value<Handle>> Editor3dContentInteractionsWatcher::handleUnder(const QPointF& global) const {
  if (!config_.raycaster) return std::nullopt;
  const auto subjects = handleSubjects();
  if (subjects.empty()) return std::nullopt;
  for (const auto& hit : config_.raycaster->getIntersections(global, subjects)) {
    if (!hit.object) continue;
    const auto it = hit.object->userData.find(kEditorHandlesMeshManagerHandleKey);
    if (it == hit.object->userData.end()) continue;
    if (const auto* handle = std::any_cast<Value<Handle>>(&it->second)) return *handle;
  }
  return std::nullopt;
}

void Editor3dContentInteractionsWatcher::onCuboidTap(const QPointF& global) {
  if (!config_.raycaster || !config_.editor) return;
  const auto intersections = config_.raycaster->getIntersections(global, cuboidSubjects());
  const platform::scene3d::Intersection* nearest = nullptr;
  for (const auto& hit : intersections) {
    if (!hit.object || !config_.isCuboidSubject || !config_.isCuboidSubject(*hit.object)) continue;
    // Among equal distances the later one wins.
    if (!nearest || hit.distance <= nearest->distance) nearest = &hit;
  }
  if (!nearest || !config_.cuboidHitFromIntersection) return;
  const auto info = config_.cuboidHitFromIntersection(*nearest);
  if (!info) return;
  std::optional<Value<Figure>> figure;
  for (const auto& candidate : config_.editor->state().figures) {
    const auto track = candidate.cast<LidarCuboidInstanceFigure>();
    if (track && track->data().trackingUid() == info->trackId) {
      figure = candidate;
      break;
    }
  }
  if (!figure || config_.editor->isClosed()) return;
  config_.editor->onActiveFrameChanged(info->frameKey);
  if (config_.onCuboidFrameTapped) config_.onCuboidFrameTapped(info->frameKey);
  // After the frame change has gone through.
  auto* editor = config_.editor;
  QTimer::singleShot(0, this, [editor, activated = *figure] { editor->onFigureActivated(activated); });
}

void Editor3dContentInteractionsWatcher::onPolylineTap(const QPointF& global) {
  if (!config_.raycaster || !config_.editor) return;
  const auto intersections = config_.raycaster->getIntersections(global, polylineSubjects());
  if (intersections.empty() || !intersections.front().object || !config_.polylineTrackingUid) return;
  const auto uid = config_.polylineTrackingUid(*intersections.front().object);
  if (!uid) return;
  for (const auto& candidate : config_.editor->state().figures) {
    const auto polyline = candidate.cast<PointCloudPolylineFigure>();
    const auto polyline3d = candidate.cast<Polyline3dInstanceFigure>();
    if ((polyline && polyline->polyline().trackingUid() == uid) ||
        (polyline3d && polyline3d->data().trackingUid() == uid)) {
      config_.editor->onFigureActivated(candidate);
      return;
    }
  }
}

bool Editor3dContentInteractionsWatcher::tapAt(const QPointF& global) {
  // While the tool takes taps itself, cuboids and polylines are left to it.
  if (!config_.editor || toolListensToScreenTap()) return false;
  if (canSelectCuboid() && hits(global, cuboidSubjects())) {
    onCuboidTap(global);
    return true;
  }
  if (canSelectPolyline() && hits(global, polylineSubjects())) {
    onPolylineTap(global);
    return true;
  }
  return false;
}

bool Editor3dContentInteractionsWatcher::onPointerDown(const QPointF& global, Qt::MouseButtons buttons) {
  pressPosition_ = global;
  moved_ = false;
  if (dragged_ || !config_.editor || !singleDragButton(buttons)) return false;
  dragged_ = handleUnder(global);
  if (!dragged_) return false;
  config_.editor->onHandle3dMoveStarts(*dragged_, asVector(global));
  return true;
}

void Editor3dContentInteractionsWatcher::onPointerMove(const QPointF& global) {
  if (pressPosition_ && !moved_) {
    const QPointF d = global - *pressPosition_;
    moved_ = std::hypot(d.x(), d.y()) > kTapSlop;
  }
  if (dragged_ && moved_) config_.editor->onHandle3dMoved(*dragged_, asVector(global));
}

void Editor3dContentInteractionsWatcher::onPointerUp(const QPointF& global) {
  const bool tap = pressPosition_ && !moved_;
  const auto position = pressPosition_.value_or(global);
  pressPosition_.reset();
  if (dragged_) {
    const auto handle = *std::exchange(dragged_, std::nullopt);
    config_.editor->onHandle3dMoveEnded(handle);
    if (tap) config_.editor->onHandle3dTap(handle);
    return;
  }
  if (tap) tapAt(position);
}

void Editor3dContentInteractionsWatcher::onPointerCancel() {
  pressPosition_.reset();
  if (dragged_) config_.editor->onHandle3dMoveEnded(*std::exchange(dragged_, std::nullopt));
}

bool Editor3dContentInteractionsWatcher::eventFilter(QObject* watched, QEvent* event) {
  if (watched != inputArea_) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      return onPointerDown(inputArea_->mapToGlobal(mouse->position()), mouse->buttons());
    }
    case QEvent::MouseMove: {
      const bool dragging = dragged_.has_value();
      onPointerMove(inputArea_->mapToGlobal(static_cast<QMouseEvent*>(event)->position()));
      return dragging;
    }
    case QEvent::MouseButtonRelease: {
      // A handle drag was taken at its press; taps on cuboids and polylines are only watched.
      const bool dragging = dragged_.has_value();
      onPointerUp(inputArea_->mapToGlobal(static_cast<QMouseEvent*>(event)->position()));
      return dragging;
    }
    case QEvent::Leave:
    case QEvent::Hide:
      if (dragged_ && event->type() == QEvent::Hide) onPointerCancel();
      return false;
    default:
      return false;
  }
}

}  // namespace annotation_editor
