#include "ostrel_common/multi_windows/multi_window_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "ostrel_common/debug/debug_cubit.h"
#include "ostrel_common/quick_actions/quick_actions.h"
#include "ostrel_telemetry/telemetry.h"
#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"

namespace ostrel_common {

using namespace ostrel_ui_kit;

namespace {

QRect snapped(const QRectF& r) {
  const int left = qRound(r.left()), top = qRound(r.top());
  return QRect(left, top, qRound(r.right()) - left, qRound(r.bottom()) - top);
}

}  // namespace

// Paints the drop zones over the windows; takes no pointer events.
class MultiWindowView::ZoneOverlay : public QWidget {
 public:
  explicit ZoneOverlay(MultiWindowView* view) : QWidget(view), view_(view) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const auto& zones = view_->placement_.zones;
    if (zones.empty()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const DebugCubit* debug = view_->params_.debug;
    for (const auto& zone : zones) {
      const bool outline =
          debug && ((zone.kind == MultiWindowDropZoneKind::splitHalf && debug->state().multiWindowConfigShowSplitHalfAreas) ||
                    (zone.kind == MultiWindowDropZoneKind::fullLength && debug->state().multiWindowConfigShowFullLengthAreas) ||
                    (zone.kind == MultiWindowDropZoneKind::addToEdge && debug->state().multiWindowConfigShowAddToEdgeAreas));
      if (!outline) continue;
      const QColor base = zone.kind == MultiWindowDropZoneKind::addToEdge ? QColor(255, 136, 77) : QColor(0, 255, 255);
      QColor fill = base, stroke = base;
      fill.setAlpha(34);
      stroke.setAlpha(170);
      QPainterPath path;
      path.addPolygon(zone.polygon());
      p.fillPath(path, fill);
      p.setPen(QPen(stroke, 0));
      p.drawPath(path);
    }
    const QColor primary = QColor::fromRgba(UIKitColor::getPrimary1(this));
    QColor tint = primary;
    tint.setAlphaF(0.1f);
    for (int index : view_->highlightedZones()) {
      const QRectF r = zones[static_cast<std::size_t>(index)].highlight();
      p.fillRect(r, tint);
      p.setPen(QPen(primary, 0));
      p.setBrush(Qt::NoBrush);
      p.drawRect(r);
    }
  }

 private:
  MultiWindowView* view_;
};

// A grab strip on a window's edge that moves the boundary with its neighbour.
class MultiWindowView::ResizeHandleView : public QWidget {
 public:
  explicit ResizeHandleView(MultiWindowView* view) : QWidget(view), view_(view) {
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
  }
  void setHandle(const MultiWindowResizeHandle& handle) {
    handle_ = handle;
    setCursor(handle.orientation == MultiWindowElementOrientation::vertical ? Qt::SizeVerCursor : Qt::SizeHorCursor);
    setGeometry(snapped(handle.rect));
    update();
  }
  const MultiWindowResizeHandle& handle() const { return handle_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!multiWindowShowResizeAreasFlag()) return;
    QPainter(this).fillRect(rect(), QColor(255, 0, 255, 170));
  }
  void mousePressEvent(QMouseEvent* e) override { e->accept(); }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (!(e->buttons() & Qt::LeftButton)) return;
    const QPointF at = view_->mapFromGlobal(e->globalPosition());
    const bool vertical = handle_.orientation == MultiWindowElementOrientation::vertical;
    const QRectF& parent = handle_.parentRect;
    const double extent = vertical ? parent.height() : parent.width();
    if (!(extent > 0)) return;
    const double position = vertical ? (at.y() - parent.top()) / extent : (at.x() - parent.left()) / extent;
    const auto node = handle_.node, neighbour = handle_.neighbour;
    view_->runSafely("resize", [&] { view_->controller()->resize(*node, *neighbour, extent, position); });
  }

 private:
  MultiWindowView* view_;
  MultiWindowResizeHandle handle_;
};

MultiWindowView::MultiWindowView(MultiWindowViewLayoutParams layoutParams, QWidget* parent)
    : QWidget(parent), params_(layoutParams) {
  setFocusPolicy(Qt::ClickFocus);
  addWindowsLabel_ = osMakeLabel(QStringLiteral("Add windows"), UIKitTheme::osBodyRegular(), UIKitColor::getTextColor(this), this);
  addWindowsLabel_->setAlignment(Qt::AlignCenter);
  addWindowsLabel_->hide();
  overlay_ = new ZoneOverlay(this);
  dragFeedback_ = osMakeLabel(QString(), UIKitTheme::osBodyExtraSmall(), UIKitColor::getTextColor(this), this);
  dragFeedback_->setAttribute(Qt::WA_TransparentForMouseEvents);
  dragFeedback_->setContentsMargins(12, 4, 12, 4);
  dragFeedback_->setFixedSize(80, 24);
  dragFeedback_->hide();
  subscribe();
}

MultiWindowView::~MultiWindowView() {
  // The windows' views belong to the layout's owner, not to this view.
  for (auto& content : placedContent_) {
    if (content && content->parentWidget() == this) {
      content->hide();
      content->setParent(nullptr);
    }
  }
}

MultiWindowView* MultiWindowView::of(const QWidget* widget) {
  for (QWidget* w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget()) {
    if (auto* view = qobject_cast<MultiWindowView*>(w)) return view;
  }
  return nullptr;
}

void MultiWindowView::setLayoutParams(MultiWindowViewLayoutParams layoutParams) {
  const bool newController = layoutParams.controller != params_.controller;
  params_ = layoutParams;
  if (newController) subscribe();
  rebuild();
}

void MultiWindowView::subscribe() {
  stateSub_ = {};
  if (params_.controller) {
    stateSub_ = params_.controller->listen([this](const MultiWindowLayoutControllerState&) { rebuild(); });
  }
  rebuild();
}

void MultiWindowView::runSafely(const char* what, const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& e) {
    ostrel_telemetry::debugPrint(std::string("Multi-window ") + what + " failed: " + e.what());
  }
}

void MultiWindowView::watchContent(const MultiWindowTreeNodePtr& node) {
  const auto& notifier = node->def().contentNotifier;
  if (!notifier || contentSubs_.count(notifier.get())) return;
  contentSubs_[notifier.get()] = notifier->listen([this](QWidget*) { rebuild(); });
}

void MultiWindowView::placeContent(QWidget* content, const QRectF& rect, bool shown) {
  if (!content) return;
  if (content->parentWidget() != this) content->setParent(this);
  placedContent_.push_back(content);
  content->setGeometry(snapped(rect));
  content->setVisible(shown);
  // Windows held off screen offer no quick actions.
  QuickActionsVisibility::set(content, shown);
  if (shown) content->raise();
}

void MultiWindowView::rebuild() {
  std::vector<QPointer<QWidget>> previous = std::move(placedContent_);
  placedContent_.clear();
  if (!params_.controller) {
    placement_ = {};
  } else {
    const auto& state = params_.controller->state();
    placement_ = placeMultiWindowLayout(state, QSizeF(size()));
    addWindowsLabel_->setVisible(placement_.empty);
    addWindowsLabel_->setGeometry(rect());
    for (const auto& slot : placement_.windowSlots) {
      watchContent(slot.node);
      if (slot.filler) continue;
      placeContent(slot.node->def().contentNotifier->view(), slot.rect, !slot.offscreen);
    }
    if (state.dragInfo) {
      watchContent(state.dragInfo->draggedNode);
      placeContent(state.dragInfo->draggedNode->def().contentNotifier->view(), QRectF(), false);
    }
    if (state.fullScreenNode && state.fullScreenNode->isContentNode()) {
      watchContent(state.fullScreenNode);
      placeContent(state.fullScreenNode->def().contentNotifier->view(), QRectF(rect()), true);
    }
  }
  // Windows that left the layout stay alive, out of sight, until their owner disposes them.
  for (auto& content : previous) {
    if (content && std::find(placedContent_.begin(), placedContent_.end(), content) == placedContent_.end()) {
      content->hide();
    }
  }
  hoveredZone_ = -1;
  overlay_->setGeometry(rect());
  overlay_->raise();
  overlay_->update();
  // Handles are reused by position, so the one being dragged survives the states it causes.
  while (handles_.size() < placement_.handles.size()) handles_.push_back(new ResizeHandleView(this));
  for (std::size_t i = 0; i < handles_.size(); ++i) {
    auto* handle = static_cast<ResizeHandleView*>(handles_[i].data());
    if (!handle) continue;
    if (i < placement_.handles.size()) {
      handle->setHandle(placement_.handles[i]);
      handle->show();
      handle->raise();
    } else {
      handle->hide();
    }
  }
  dragFeedback_->raise();
}

std::vector<int> MultiWindowView::highlightedZones() const {
  std::vector<int> out;
  for (std::size_t i = 0; i < placement_.zones.size(); ++i) {
    const auto& zone = placement_.zones[i];
    const bool lit = zone.kind == MultiWindowDropZoneKind::fullLength ? fullLengthNotifier_.highlights(zone)
                                                                      : static_cast<int>(i) == hoveredZone_;
    if (lit) out.push_back(static_cast<int>(i));
  }
  return out;
}

void MultiWindowView::startWindowDrag(const QString& elementId, const QString& title) {
  if (!params_.controller || isDragging() || params_.controller->state().fullScreenNode) return;
  params_.controller->onWindowDragStarted(elementId);
  if (!params_.controller->state().dragInfo) return;
  dragElementId_ = elementId;
  dragFeedback_->setText(title);
  dragFeedback_->show();
  dragFeedback_->raise();
  setFocus(Qt::OtherFocusReason);
  if (isVisible()) grabMouse();
}

void MultiWindowView::dragMoveTo(const QPointF& point) {
  if (!isDragging()) return;
  dragFeedback_->move(point.toPoint());
  const int hit = multiWindowZoneAt(placement_.zones, point);
  hoveredZone_ = -1;
  fullLengthNotifier_.reset();
  if (hit >= 0) {
    const auto& zone = placement_.zones[static_cast<std::size_t>(hit)];
    if (zone.kind == MultiWindowDropZoneKind::fullLength) {
      fullLengthNotifier_.update(zone.elementId, zone.side);
    } else {
      hoveredZone_ = hit;
    }
  }
  overlay_->update();
}

void MultiWindowView::dropAt(const QPointF& point) {
  if (!isDragging()) return;
  const int hit = multiWindowZoneAt(placement_.zones, point);
  const QString dragged = *dragElementId_;
  dragElementId_.reset();
  fullLengthNotifier_.reset();
  dragFeedback_->hide();
  releaseMouse();
  if (hit < 0) {
    params_.controller->onWindowDragCancelled();
    return;
  }
  const MultiWindowDropZone zone = placement_.zones[static_cast<std::size_t>(hit)];
  auto* controller = params_.controller;
  bool dropped = false;
  runSafely("drop", [&] {
    switch (zone.kind) {
      case MultiWindowDropZoneKind::splitHalf:
        controller->onWindowDragCompletedWithSplitHalfPattern(dragged, zone.side, zone.elementId);
        break;
      case MultiWindowDropZoneKind::addToEdge:
        controller->onWindowDragCompletedWithAddToEdgePattern(dragged, zone.side, zone.elementId);
        break;
      case MultiWindowDropZoneKind::fullLength:
        controller->onWindowDragCompletedWithFullLengthPattern(dragged, zone.side, zone.elementId);
        break;
    }
    dropped = true;
  });
  // A drop the layout refuses puts the window back where it was.
  if (!dropped) controller->onWindowDragCancelled();
}

void MultiWindowView::cancelDrag() {
  if (!isDragging()) return;
  dragElementId_.reset();
  fullLengthNotifier_.reset();
  dragFeedback_->hide();
  releaseMouse();
  params_.controller->onWindowDragCancelled();
}

void MultiWindowView::resizeEvent(QResizeEvent*) { rebuild(); }

void MultiWindowView::mouseMoveEvent(QMouseEvent* e) {
  if (isDragging()) dragMoveTo(e->position());
}

void MultiWindowView::mouseReleaseEvent(QMouseEvent* e) {
  if (isDragging() && e->button() == Qt::LeftButton) dropAt(e->position());
}

void MultiWindowView::keyPressEvent(QKeyEvent* e) {
  if (isDragging() && e->key() == Qt::Key_Escape) {
    cancelDrag();
    return;
  }
  QWidget::keyPressEvent(e);
}

}  // namespace ostrel_common
