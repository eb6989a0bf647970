#include "annotation_editor/src/editor_3d/view/render_3d_content_view.h"

#include <QEvent>
#include <QMouseEvent>
#include <QTimer>

#include "annotation_editor/src/editor_3d/utils/editor_raycaster.h"
#include "annotation_editor/src/editor_3d/view/reusable_3d_canvas_view.h"
#include "board/src/board/bloc/board_bloc.h"
#include "board/src/board/view/board.h"
#include "ostrel_telemetry/telemetry.h"

namespace annotation_editor {

ListensUpstreamOffstageWidget::ListensUpstreamOffstageWidget(QWidget* widget,
                                                             std::function<void(std::optional<bool>)> onChange,
                                                             std::function<void()> onGeometry)
    : widget_(widget), onChange_(std::move(onChange)), onGeometry_(std::move(onGeometry)) {
  watchAncestors();
  value_ = getCurrentOffStageValue();
}

std::optional<bool> ListensUpstreamOffstageWidget::getCurrentOffStageValue() const {
  if (!widget_) return std::nullopt;
  bool any = false;
  for (const QWidget* w = widget_->parentWidget(); w && !w->isWindow(); w = w->parentWidget()) {
    any = true;
    if (w->isHidden()) return true;
  }
  if (!any) return std::nullopt;
  return false;
}

std::optional<bool> ListensUpstreamOffstageWidget::checkIfOffstageChanged() {
  const auto current = getCurrentOffStageValue();
  if (current != value_) {
    value_ = current;
    if (onChange_) onChange_(current);
  }
  return current;
}

void ListensUpstreamOffstageWidget::watchAncestors() {
  for (const auto& w : watched_) {
    if (w) w->removeEventFilter(this);
  }
  watched_.clear();
  for (QWidget* w = widget_ ? widget_->parentWidget() : nullptr; w; w = w->parentWidget()) {
    w->installEventFilter(this);
    watched_.emplace_back(w);
  }
}

bool ListensUpstreamOffstageWidget::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
    case QEvent::ParentChange:
      // The new layout's visibility is settled only once the event is handled.
      if (!checkQueued_) {
        checkQueued_ = true;
        QTimer::singleShot(0, this, [this] {
          checkQueued_ = false;
          if (!widget_) return;
          watchAncestors();
          checkIfOffstageChanged();
        });
      }
      break;
    case QEvent::Move:
    case QEvent::Resize:
      if (onGeometry_) onGeometry_();
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

Render3dContentView::Render3dContentView(Render3dContentViewRenderer* renderer, QWidget* parent)
    : QWidget(parent),
      renderer_(renderer),
      offstage_(
          this,
          [this](std::optional<bool>) {
            if (client_) renderScene();
          },
          [this] { onWidgetRectChanged(); }) {
  followCanvas();
  followBoard();
}

void Render3dContentView::setBoardBloc(board::BoardBloc* bloc) {
  explicitBoard_ = bloc;
  followBoard();
}

void Render3dContentView::followBoard() {
  board::BoardBloc* bloc = explicitBoard_;
  for (QWidget* w = parentWidget(); !bloc && w; w = w->parentWidget()) {
    if (auto* boardView = dynamic_cast<board::Board*>(w)) bloc = &boardView->bloc();
  }
  if (bloc == board_) return;
  board_ = bloc;
  boardSubscription_ = {};
  lastBoardTransformation_.reset();
  if (!board_) return;
  lastBoardTransformation_ = board::readyTransformation(board_->state());
  boardSubscription_ = board_->listen([this](const board::BoardState& state) {
    auto next = board::readyTransformation(state);
    if (next == lastBoardTransformation_) return;
    lastBoardTransformation_ = std::move(next);
    // The moved rectangle is reported by the geometry events, which render.
    if (lastRect_) updateViewportToRenderIn3d(*lastRect_);
  });
}

Render3dContentView::~Render3dContentView() {
  if (renderer_) renderer_->disposeInternal();
  releaseClient();
}

void Render3dContentView::setRenderer(Render3dContentViewRenderer* renderer) {
  if (renderer == renderer_) return;
  if (renderer_) renderer_->disposeInternal();
  releaseClient();
  initialization_.reset();
  renderer_ = renderer;
  bindNewRenderer();
  renderScene();
}

void Render3dContentView::releaseClient() {
  if (client_ && notifier_) notifier_->value()->removeClient(client_);
  client_.reset();
}

bool Render3dContentView::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::ParentChange:
      offstage_.watchAncestors();
      followCanvas();
      followBoard();
      offstage_.checkIfOffstageChanged();
      break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
      onWidgetRectChanged();
      break;
    default:
      break;
  }
  return QWidget::event(event);
}

void Render3dContentView::followCanvas() {
  auto* notifier = Reusable3dCanvasView::reusable3dCanvasControllerNotifierNullableOf(this);
  if (notifier == notifier_) {
    bindNewRenderer();
    return;
  }
  if (client_ && notifier_) notifier_->value()->removeClient(client_);
  notifier_ = notifier;
  if (!notifier_) return;
  if (client_) {
    notifier_->value()->addClient(client_);
    renderScene();
  } else {
    bindNewRenderer();
  }
}

void Render3dContentView::bindNewRenderer() {
  // Only a view inside a canvas can draw; it binds once it has found one.
  if (!renderer_ || !notifier_) return;
  if (!initialization_) {
    initialization_ = renderer_->initializeInternal([this] { return static_cast<QWidget*>(this); },
                                                    [this] { renderScene(); });
  }
  if (client_ || !initialization_->client) return;
  client_ = initialization_->client;
  if (lastRect_) updateViewportToRenderIn3d(*lastRect_);
  notifier_->value()->addClient(client_);
}

void Render3dContentView::onWidgetRectChanged() {
  const QRectF rect(mapToGlobal(QPointF(0, 0)), QSizeF(size()));
  if (lastRect_ == rect) return;
  lastRect_ = rect;
  updateViewportToRenderIn3d(rect);
  renderScene();
}

void Render3dContentView::updateViewportToRenderIn3d(const QRectF& rect) {
  if (!client_ || !client_->cameraRenderingInfo) return;
  std::optional<QRectF> window;
  if (const auto* marker = ReusableCanvasClientWindowClipMarkerView::nearest(this)) window = marker->computeWindowLimits();
  try {
    client_->cameraRenderingInfo->updateFromRect(window, rect);
    client_->cameraRenderingInfo->onCameraAspectChanged();
  } catch (const std::exception& error) {
    ostrel_telemetry::debugPrint(std::string("Render3dContentView: ") + error.what());
  }
  if (renderer_) renderer_->onViewportChanged();
}

void Render3dContentView::renderScene() {
  if (!notifier_) return;
  if (auto* ready = notifier_->ready()) ready->render();
}

RenderEditor3dContentHitTestImplementation::RenderEditor3dContentHitTestImplementation(EditorRaycaster& raycaster,
                                                                                       QWidget* parent)
    : QWidget(parent), raycaster_(raycaster) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void RenderEditor3dContentHitTestImplementation::setObjects(std::vector<std::shared_ptr<platform::scene3d::Object3D>> objects) {
  objects_ = std::move(objects);
  // Without interactive objects the box never takes the pointer.
  setAttribute(Qt::WA_TransparentForMouseEvents, objects_.empty());
}

bool RenderEditor3dContentHitTestImplementation::hitTest(const QPointF& localPosition) {
  if (objects_.empty()) return false;
  return raycaster_.intersectsAny(mapToGlobal(localPosition), objects_);
}

bool RenderEditor3dContentHitTestImplementation::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      // A press that misses every object is left to the widgets behind.
      if (!hitTest(static_cast<QMouseEvent*>(event)->position())) {
        event->ignore();
        return false;
      }
      break;
    default:
      break;
  }
  return QWidget::event(event);
}

}  // namespace annotation_editor
