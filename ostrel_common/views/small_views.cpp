#include "ostrel_common/views/small_views.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>
#include <utility>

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

ResponsiveBuilder::ResponsiveBuilder(Builder builder, QWidget* parent) : QWidget(parent), builder_(std::move(builder)) {}

void ResponsiveBuilder::resizeEvent(QResizeEvent*) {
  const FormFactor next = formFactorForWidth(double(width()));
  if (formFactor_ != next || !content_) {
    formFactor_ = next;
    delete content_;
    content_ = builder_ ? builder_(this, next, size()) : nullptr;
    if (content_) content_->show();
  }
  if (content_) content_->setGeometry(rect());
}

ResponsiveContentConstraint::ResponsiveContentConstraint(QWidget* child, QWidget* parent)
    : QWidget(parent), child_(child) {
  if (child_) child_->setParent(this);
}

void ResponsiveContentConstraint::resizeEvent(QResizeEvent*) {
  if (child_) child_->setGeometry(responsiveContentRect(rect()));
}

GestureDetectorWithTapPosition::GestureDetectorWithTapPosition(std::function<void(const GesturePosition&)> onTap,
                                                               QWidget* child, QWidget* parent)
    : QWidget(parent), onTap_(std::move(onTap)), child_(child) {
  if (child_) child_->setParent(this);
}

void GestureDetectorWithTapPosition::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  tapDown_ = GesturePosition{e->position(), mapTo(window(), e->position())};
}

void GestureDetectorWithTapPosition::mouseReleaseEvent(QMouseEvent* e) {
  auto down = std::exchange(tapDown_, std::nullopt);
  if (e->button() != Qt::LeftButton || !down || !rect().contains(e->position().toPoint())) return;
  if (onTap_) onTap_(*down);
}

void GestureDetectorWithTapPosition::resizeEvent(QResizeEvent*) {
  if (child_) child_->setGeometry(rect());
}

WidgetSizeChangesReporter::WidgetSizeChangesReporter(Callbacks callbacks, QWidget* child, bool paintChild,
                                                     QWidget* parent)
    : QWidget(parent), callbacks_(std::move(callbacks)), child_(child), paintChild_(paintChild) {
  if (child_) {
    child_->setParent(this);
    child_->setVisible(paintChild_);
  }
}

void WidgetSizeChangesReporter::setPaintChild(bool paintChild) {
  if (paintChild == paintChild_) return;
  paintChild_ = paintChild;
  if (child_) child_->setVisible(paintChild_);
  update();
}

void WidgetSizeChangesReporter::paintEvent(QPaintEvent*) {
  // Checked once the frame this paint belongs to is done.
  if (checkQueued_) return;
  checkQueued_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        checkQueued_ = false;
        checkIfRectChanged();
      },
      Qt::QueuedConnection);
}

void WidgetSizeChangesReporter::resizeEvent(QResizeEvent*) {
  if (child_) child_->setGeometry(rect());
}

void WidgetSizeChangesReporter::checkIfRectChanged() {
  QWidget* root = window();
  if (!root || !isVisible()) return;  // not in a complete tree
  QSizeF size = child_ ? QSizeF(child_->size()) : QSizeF();
  if (!(size.width() > 0) || !(size.height() > 0)) size = QSizeF(this->size());
  const QPointF origin = mapTo(root, QPointF(0, 0));
  QRectF rect(origin, size);
  if (std::isnan(rect.left()) || std::isnan(rect.top()) || std::isnan(rect.right()) || std::isnan(rect.bottom())) {
    rect = QRectF(QPointF(0, 0), QSizeF(this->size()));
  }
  if (last_ != rect) {
    last_ = rect;
    if (callbacks_.onRectChanged) callbacks_.onRectChanged(rect);
    if (callbacks_.onTransformChanged) callbacks_.onTransformChanged(size, rect);
  }
  if (callbacks_.onComposition) callbacks_.onComposition();
}

PerformantButton::PerformantButton(QString label, std::function<void()> onTap, QWidget* parent)
    : QLabel(std::move(label), parent), onTap_(std::move(onTap)) {
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::NoFocus);
}

void PerformantButton::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && onTap_) onTap_();
}

}  // namespace ostrel_common
