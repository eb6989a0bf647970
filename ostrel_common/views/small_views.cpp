#include "ostrel_common/views/small_views.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"

namespace ostrel_common {

ResizableFooter::ResizableFooter(QWidget* child, double initialHeight, double minHeight, std::optional<double> maxHeight,
                                 double dividerThickness, QWidget* parent)
    : QWidget(parent),
      child_(child),
      height_(initialHeight),
      initial_(initialHeight),
      min_(minHeight),
      max_(maxHeight),
      divider_(dividerThickness) {
  if (child_) child_->setParent(this);
  handle_ = new QWidget(this);
  handle_->setCursor(Qt::SizeVerCursor);
  handle_->setMouseTracking(true);
  handle_->setAttribute(Qt::WA_Hover);
  handle_->installEventFilter(this);
  apply();
}

double ResizableFooter::effectiveMaxHeight() const {
  double max = max_ && std::isfinite(*max_) && *max_ > 0 ? *max_ : 2 * initial_;
  return std::max(max, min_);
}

void ResizableFooter::dragBy(double dy) {
  height_ = std::clamp(height_ - dy, min_, effectiveMaxHeight());
  apply();
}

void ResizableFooter::apply() {
  setFixedHeight(static_cast<int>(std::lround(std::clamp(height_, min_, effectiveMaxHeight()))));
}

void ResizableFooter::resizeEvent(QResizeEvent*) {
  const int inset = static_cast<int>(std::ceil(divider_));
  if (child_) child_->setGeometry(0, inset, width(), std::max(0, height() - inset));
  handle_->setGeometry(0, 0, width(), 8);
  handle_->raise();
}

void ResizableFooter::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRgb line = hovered_ ? 0xFFA422E1 : ostrel_ui_kit::UIKitColor::getWebBorderColor(this);
  p.fillRect(QRectF(0, 0, width(), divider_), QColor::fromRgba(line));
}

bool ResizableFooter::eventFilter(QObject* watched, QEvent* e) {
  if (watched != handle_) return false;
  switch (e->type()) {
    case QEvent::Enter:
    case QEvent::HoverEnter:
      hovered_ = true;
      update();
      break;
    case QEvent::Leave:
    case QEvent::HoverLeave:
      hovered_ = false;
      update();
      break;
    case QEvent::MouseButtonPress:
      lastY_ = static_cast<QMouseEvent*>(e)->globalPosition().y();
      return true;
    case QEvent::MouseMove: {
      auto* me = static_cast<QMouseEvent*>(e);
      if (!(me->buttons() & Qt::LeftButton)) break;
      const double y = me->globalPosition().y();
      dragBy(y - lastY_);
      lastY_ = y;
      return true;
    }
    default:
      break;
  }
  return false;
}

TimerWidget::TimerWidget(std::chrono::milliseconds interval, std::function<void(QWidget*)> builder,
                         platform::TimerService& timers, QWidget* parent)
    : QWidget(parent), interval_(interval), builder_(std::move(builder)), timers_(timers) {
  builder_(this);
  setInterval(interval);
}

void TimerWidget::setInterval(std::chrono::milliseconds interval) {
  if (interval == interval_ && timer_.isActive()) return;
  interval_ = interval;
  timer_ = timers_.periodic(interval_, [this] { builder_(this); });
}

DelayedContentDisplayingWidget::DelayedContentDisplayingWidget(std::chrono::milliseconds delay,
                                                               std::function<void(QWidget*, bool)> builder,
                                                               platform::TimerService& timers, QWidget* parent)
    : QWidget(parent), builder_(std::move(builder)) {
  builder_(this, true);
  timer_ = timers.singleShot(delay, [this] {
    waiting_ = false;
    builder_(this, false);
  });
}

PressAndHoldListener::PressAndHoldListener(std::chrono::milliseconds repeatInterval, std::function<void()> onRepeat,
                                           platform::TimerService& timers, QWidget* parent)
    : QWidget(parent), interval_(repeatInterval), onRepeat_(std::move(onRepeat)), timers_(timers) {
  setObjectName("PressAndHoldListener");
}

void PressAndHoldListener::mousePressEvent(QMouseEvent*) {
  if (timer_.isActive()) return;
  if (onRepeat_) onRepeat_();
  timer_ = timers_.periodic(interval_, [this] {
    if (onRepeat_) onRepeat_();
  });
}

void PressAndHoldListener::mouseReleaseEvent(QMouseEvent*) { timer_.cancel(); }
void PressAndHoldListener::leaveEvent(QEvent*) { timer_.cancel(); }

FormFactor formFactorForWidth(std::optional<double> maxWidth) {
  if (!maxWidth || !std::isfinite(*maxWidth)) return FormFactor::expanded;
  if (*maxWidth < 600) return FormFactor::compact;
  if (*maxWidth < 840) return FormFactor::medium;
  return FormFactor::expanded;
}

QRect responsiveContentRect(const QRect& available) {
  if (available.width() < 600) return available;
  const int w = std::min(720, available.width());
  return QRect(available.left() + (available.width() - w) / 2, available.top(), w, available.height());
}

PerformantButtonWithMenu::PerformantButtonWithMenu(QString label, std::function<void(QMenu*)> itemsBuilder, QWidget* parent)
    : QLabel(std::move(label), parent), itemsBuilder_(std::move(itemsBuilder)) {
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::NoFocus);
}

QMenu* PerformantButtonWithMenu::openMenu() {
  auto* menu = new QMenu(this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  if (itemsBuilder_) itemsBuilder_(menu);
  menu->popup(mapToGlobal(QPoint(0, 0)));
  return menu;
}

void PerformantButtonWithMenu::mouseReleaseEvent(QMouseEvent* e) {
  if (rect().contains(e->position().toPoint())) openMenu();
}

}  // namespace ostrel_common
