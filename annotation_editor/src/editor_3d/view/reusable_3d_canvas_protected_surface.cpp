#include "annotation_editor/src/editor_3d/view/reusable_3d_canvas_protected_surface.h"

#include <QEvent>

#include <cmath>

#include "annotation_editor/src/editor_3d/view/render_3d_content_view.h"
#include "annotation_editor/src/editor_3d/view/reusable_3d_canvas.h"
#include "annotation_editor/src/editor_3d/view/reusable_3d_canvas_view.h"

namespace annotation_editor {

namespace {

bool finiteRect(const QRectF& r) {
  return std::isfinite(r.left()) && std::isfinite(r.top()) && std::isfinite(r.right()) && std::isfinite(r.bottom());
}

bool usable(const QRectF& r) { return finiteRect(r) && r.left() < r.right() && r.top() < r.bottom(); }

}  // namespace

// ---- region ----

Reusable3dCanvasProtectedFlutterRegion::Reusable3dCanvasProtectedFlutterRegion(std::function<QWidget*()> contextGetter)
    : contextGetter_(std::move(contextGetter)) {}

void Reusable3dCanvasProtectedFlutterRegion::invalidate() {
  ++generation_;
  acknowledgedGeneration_.reset();
  notifyListenersSafely();
}

void Reusable3dCanvasProtectedFlutterRegion::registerRegion() {
  if (registered_) return;
  registered_ = true;
  invalidate();
}

void Reusable3dCanvasProtectedFlutterRegion::unregisterRegion() {
  if (!registered_) return;
  registered_ = false;
  invalidate();
}

bool Reusable3dCanvasProtectedFlutterRegion::updateRect(const QRectF& rect) {
  if (rect_ == rect) return false;
  rect_ = rect;
  invalidate();
  return true;
}

bool Reusable3dCanvasProtectedFlutterRegion::updateEffectiveOffstage(bool offstage) {
  if (effectiveOffstage_ == offstage) return false;
  effectiveOffstage_ = offstage;
  invalidate();
  return true;
}

void Reusable3dCanvasProtectedFlutterRegion::acknowledge(int generation) {
  if (acknowledgedGeneration_ == generation) return;
  acknowledgedGeneration_ = generation;
  notifyListenersSafely();
}

void Reusable3dCanvasProtectedFlutterRegion::clearAcknowledgement() {
  if (!acknowledgedGeneration_) return;
  acknowledgedGeneration_.reset();
  notifyListenersSafely();
}

void Reusable3dCanvasProtectedFlutterRegion::dispose() { disposed_ = true; }

void Reusable3dCanvasProtectedFlutterRegion::notifyListenersSafely() {
  if (disposed_) return;
  changes_.set(changes_.value() + 1);
}

platform::Subscription Reusable3dCanvasProtectedFlutterRegion::listen(std::function<void()> onChange) const {
  return changes_.listen([onChange = std::move(onChange)](int) { onChange(); });
}

// ---- snapshots ----

std::optional<QRectF> reusable3dCanvasProtectedFlutterSurfaceScissorRect(const std::function<QPointF(QPointF)>& convertToLocal,
                                                                         const QRectF& global,
                                                                         const std::optional<QRectF>& windowLimits,
                                                                         double canvasHeight, double canvasWidth) {
  if (!usable(global) || !(canvasWidth > 0) || !(canvasHeight > 0)) return std::nullopt;
  QRectF gl = localToGl(globalRectToLocal(convertToLocal, global), canvasHeight);
  if (windowLimits) {
    if (!finiteRect(*windowLimits)) return std::nullopt;
    gl = gl.intersected(localToGl(globalRectToLocal(convertToLocal, *windowLimits), canvasHeight));
  }
  gl = gl.intersected(QRectF(0, 0, canvasWidth, canvasHeight));
  if (!usable(gl)) return std::nullopt;
  return gl;
}

std::vector<Reusable3dCanvasProtectedFlutterRegionSnapshot> protectedFlutterRegionSnapshots(
    const std::vector<std::shared_ptr<Reusable3dCanvasProtectedFlutterRegion>>& regions,
    const std::function<QPointF(QPointF)>& convertToLocal, double canvasHeight, double canvasWidth) {
  std::vector<Reusable3dCanvasProtectedFlutterRegionSnapshot> out;
  for (const auto& region : regions) {
    QWidget* context = region->context();
    bool recorded = false;
    if (region->rect() && usable(*region->rect()) && context) {
      const bool offstage = isEffectivelyOffstage(context);
      region->updateEffectiveOffstage(offstage);
      if (offstage) continue;  // passed over; its acknowledgement is left alone here
      std::optional<QRectF> limits;
      if (const auto* marker = ReusableCanvasClientWindowClipMarkerView::nearest(context)) {
        limits = marker->computeWindowLimits();
      }
      if (const auto scissor = reusable3dCanvasProtectedFlutterSurfaceScissorRect(convertToLocal, *region->rect(), limits,
                                                                                  canvasHeight, canvasWidth)) {
        out.push_back({region, region->generation(), *scissor});
        recorded = true;
      }
    }
    if (!recorded) region->clearAcknowledgement();
  }
  return out;
}

// ---- the view ----

Reusable3dCanvasProtectedFlutterSurface::Reusable3dCanvasProtectedFlutterSurface(Builder builder, std::string debugLabel,
                                                                                 QWidget* parent)
    : QWidget(parent),
      builder_(std::move(builder)),
      debugLabel_(std::move(debugLabel)),
      region_(std::make_shared<Reusable3dCanvasProtectedFlutterRegion>([this] { return static_cast<QWidget*>(this); })) {
  regionSubscription_ = region_->listen([this] { rebuild(); });
  offstage_ = std::make_unique<ListensUpstreamOffstageWidget>(
      this,
      [this](std::optional<bool> value) {
        if (notifier_) notifier_->updateProtectedFlutterRegionVisibility(region_, value.value_or(false));
      },
      [this] {
        // The layout around the view changed: what was presented may be stale.
        if (notifier_) notifier_->invalidateProtectedFlutterRegionForLayout(region_);
        reportRect();
      });
  syncController();
  rebuild();
}

Reusable3dCanvasProtectedFlutterSurface::~Reusable3dCanvasProtectedFlutterSurface() {
  offstage_.reset();
  regionSubscription_.cancel();
  notifierSubscription_.cancel();
  if (notifier_) notifier_->removeProtectedFlutterRegion(region_);
  region_->dispose();
}

void Reusable3dCanvasProtectedFlutterSurface::syncController() {
  auto* notifier = Reusable3dCanvasView::reusable3dCanvasControllerNotifierNullableOf(this);
  if (notifier == notifier_) return;
  notifierSubscription_.cancel();
  if (notifier_) notifier_->removeProtectedFlutterRegion(region_);
  notifier_ = notifier;
  if (!notifier_) return;
  notifierSubscription_ = notifier_->listen([this](const auto&) { rebuild(); });
  notifier_->addProtectedFlutterRegion(region_);
  reportRect();
}

void Reusable3dCanvasProtectedFlutterSurface::reportRect() {
  if (!notifier_ || !isVisible()) return;
  notifier_->updateProtectedFlutterRegion(region_, QRectF(mapToGlobal(QPointF(0, 0)), QSizeF(size())));
  notifier_->updateProtectedFlutterRegionVisibility(region_, offstage_->getCurrentOffStageValue().value_or(false));
}

void Reusable3dCanvasProtectedFlutterSurface::rebuild() {
  const bool watermarked = notifier_ && notifier_->ready() && region_->acknowledged();
  if (built_ == watermarked) return;
  built_ = watermarked;
  delete content_;
  content_ = builder_ ? builder_(watermarked) : nullptr;
  if (content_) {
    content_->setParent(this);
    content_->setGeometry(rect());
    content_->show();
  }
}

bool Reusable3dCanvasProtectedFlutterSurface::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::ParentChange:
      offstage_->watchAncestors();
      syncController();
      break;
    case QEvent::Show:
      offstage_->watchAncestors();
      syncController();
      reportRect();
      break;
    case QEvent::Move:
    case QEvent::Resize:
      if (content_) content_->setGeometry(rect());
      reportRect();
      break;
    default:
      break;
  }
  return QWidget::event(event);
}

}  // namespace annotation_editor
