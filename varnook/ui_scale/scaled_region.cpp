#include "varnook/ui_scale/scaled_region.h"

#include <QEvent>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QVBoxLayout>
#include <cmath>

#include "varnook/ui_scale/chrome_scale.h"
#include "varnook/ui_scale/ui_scale_cubit.h"

namespace varnook {

QSizeF chromeWindowSizeOf(const QWidget* widget) {
  const QWidget* top = widget ? widget->window() : nullptr;
  return top ? QSizeF(top->size()) : QSizeF();
}

// Qt desktop has no separate text scaling; fonts follow the screen's logical DPI instead.
double chromeTextScaleFactor() { return 1.0; }

ScaledRegion::ScaledRegion(QWidget* child, std::optional<double> scale, std::shared_ptr<UiScaleCubit> cubit,
                           QWidget* parent)
    : QWidget(parent), child_(child), scale_(scale), cubit_(std::move(cubit)) {
  setObjectName("jx-scaled-region");
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);
  if (child_) {
    child_->setParent(this);
    layout_->addWidget(child_);
  }
  if (cubit_) subscription_ = cubit_->listen([this](const std::optional<double>&) { relayout(); });
  relayout();
}

ScaledRegion::~ScaledRegion() {
  if (watchedWindow_) watchedWindow_->removeEventFilter(this);
  // A scaled child goes with the scene's proxy, an unscaled one with the region.
}

void ScaledRegion::setScale(std::optional<double> scale) {
  scale_ = scale;
  relayout();
}

double ScaledRegion::effectiveScale() const {
  double s = 1.0;
  if (scale_) {
    s = *scale_;
  } else if (cubit_) {
    s = resolveChromeScale(cubit_->state(), chromeWindowSizeOf(this), chromeTextScaleFactor());
  }
  // A scale that cannot be drawn is drawn unscaled rather than collapsing the sub-tree.
  return std::isfinite(s) && s > 0 ? s : 1.0;
}

void ScaledRegion::relayout() {
  const double s = effectiveScale();
  applied_ = s;
  if (!child_) return;
  if (s == 1.0) {
    if (proxy_) {
      proxy_->setWidget(nullptr);
      delete view_;  // also deletes the scene it parents
      view_ = nullptr;
      scene_ = nullptr;
      proxy_ = nullptr;
      child_->setParent(this);
      layout_->addWidget(child_);
      child_->show();
    }
    return;
  }
  if (!proxy_) {
    layout_->removeWidget(child_);
    view_ = new QGraphicsView(this);
    view_->setObjectName("jx-scaled-region-view");
    view_->setFrameShape(QFrame::NoFrame);
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    view_->setBackgroundBrush(Qt::NoBrush);
    view_->setStyleSheet("background: transparent");
    scene_ = new QGraphicsScene(view_);
    view_->setScene(scene_);
    child_->setParent(nullptr);
    proxy_ = scene_->addWidget(child_);
    layout_->addWidget(view_);
  }
  placeProxy();
}

void ScaledRegion::placeProxy() {
  if (!proxy_) return;
  const double s = applied_;
  // The child lays out in a box of 1/scale of the space; scaled, it fills the space exactly.
  const QSizeF inner(width() / s, height() / s);
  proxy_->setTransformOriginPoint(0, 0);
  proxy_->setScale(s);
  proxy_->setPos(0, 0);
  proxy_->resize(inner);
  scene_->setSceneRect(QRectF(QPointF(0, 0), QSizeF(width(), height())));
}

void ScaledRegion::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placeProxy();
}

void ScaledRegion::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  QWidget* top = window();
  if (top != this && top != watchedWindow_) {
    if (watchedWindow_) watchedWindow_->removeEventFilter(this);
    watchedWindow_ = top;
    top->installEventFilter(this);
  }
  relayout();
}

bool ScaledRegion::eventFilter(QObject* watched, QEvent* event) {
  // The automatic scale follows the window size.
  if (watched == watchedWindow_ && event->type() == QEvent::Resize && !scale_) {
    if (effectiveScale() != applied_) relayout();
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace varnook
