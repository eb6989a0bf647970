#include "varnook/debug/jx_performance_overlay.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

#include "ostrel_common/debug/debug_cubit.h"
#include "platform/providers/registry.h"
#include "varnook/debug/debug_access.h"

namespace varnook {

bool userHasAccessToDebugMenu(const CurrentUserState& state) {
  const auto* available = std::get_if<CurrentUserAvailable>(&state);
  return available && available->user.is_staff.value_or(false);
}

// ---------------------------------------------------------------------------------------------

FrameTimingOverlay::FrameTimingOverlay(QWidget* parent) : QWidget(parent) {
  setObjectName("jx-performance-overlay");
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFixedSize(kFrames * 3 + 16, 96);
  if (parent) {
    watched_ = parent->window();
    watched_->installEventFilter(this);
  }
  clock_.start();
}

FrameTimingOverlay::~FrameTimingOverlay() {
  if (watched_) watched_->removeEventFilter(this);
}

void FrameTimingOverlay::recordFrame(double intervalMs) {
  intervals_[static_cast<std::size_t>(next_)] = std::max(0.0, intervalMs);
  next_ = (next_ + 1) % kFrames;
  count_ = std::min(count_ + 1, kFrames);
}

bool FrameTimingOverlay::eventFilter(QObject* watched, QEvent* event) {
  if (watched == watched_ && event->type() == QEvent::UpdateRequest) {
    recordFrame(static_cast<double>(clock_.restart()));
    // Drawing the overlay is itself a repaint: schedule it without feeding back every frame.
    if (count_ % 4 == 0) QWidget::update();
  }
  return QWidget::eventFilter(watched, event);
}

void FrameTimingOverlay::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(0, 0, 0, 170));
  const double budget = 1000.0 / 60.0;
  const int graphTop = 24, graphHeight = height() - graphTop - 8;
  double worst = 0, sum = 0;
  for (int i = 0; i < count_; ++i) {
    const double v = intervals_[static_cast<std::size_t>((next_ - count_ + i + kFrames) % kFrames)];
    worst = std::max(worst, v);
    sum += v;
    const double h = std::min(1.0, v / (budget * 3)) * graphHeight;
    p.fillRect(QRectF(8 + i * 3, graphTop + graphHeight - h, 2, h),
               v > budget ? QColor(0xD9, 0x36, 0x36) : QColor(0x50, 0xCC, 0x3D));
  }
  p.setPen(QColor(255, 255, 255, 90));
  const double budgetY = graphTop + graphHeight - graphHeight / 3.0;
  p.drawLine(QPointF(8, budgetY), QPointF(width() - 8, budgetY));
  p.setPen(Qt::white);
  const QString text = count_ ? QStringLiteral("frame %1 ms avg, %2 ms max").arg(sum / count_, 0, 'f', 1).arg(worst, 0, 'f', 1)
                              : QStringLiteral("waiting for frames");
  p.drawText(QRect(8, 4, width() - 16, 18), Qt::AlignLeft | Qt::AlignVCenter, text);
}

// ---------------------------------------------------------------------------------------------

JxPerformanceOverlay::JxPerformanceOverlay(std::shared_ptr<platform::Registry> registry, QWidget* child,
                                           QWidget* parent)
    : QWidget(parent), registry_(std::move(registry)), child_(child) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  if (child_) layout->addWidget(child_);
  if (auto users = registry_->maybeRead<CurrentUserBloc>()) {
    access_ = userHasAccessToDebugMenu(users->state());
    userSubscription_ = users->listen([this](const CurrentUserState& state) {
      const bool access = userHasAccessToDebugMenu(state);
      if (access_ == access) return;
      access_ = access;
      if (auto debug = registry_->maybeRead<ostrel_common::DebugCubit>()) debug->onDebugAccessChanged(access);
      sync();
    });
  }
  if (auto debug = registry_->maybeRead<ostrel_common::DebugCubit>()) {
    debugSubscription_ = debug->listen([this](const ostrel_common::DebugCubitState&) { sync(); });
  }
  sync();
}

JxPerformanceOverlay::~JxPerformanceOverlay() {
  userSubscription_.cancel();
  debugSubscription_.cancel();
}

void JxPerformanceOverlay::sync() {
  auto debug = registry_->maybeRead<ostrel_common::DebugCubit>();
  const bool show = access_.value_or(false) && debug && debug->state().showPerformanceOverlay;
  if (show && !overlay_) {
    overlay_ = new FrameTimingOverlay(this);
    overlay_->move(0, 0);
    overlay_->show();
    overlay_->raise();
  } else if (!show && overlay_) {
    delete overlay_.data();
  }
}

void JxPerformanceOverlay::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (overlay_) overlay_->raise();
}

// ---------------------------------------------------------------------------------------------

GraphicsAccelerationWarningCheck::GraphicsAccelerationWarningCheck(QWidget* child, QWidget* parent)
    : QWidget(parent), child_(child) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  if (child_) layout->addWidget(child_);
}

}  // namespace varnook
