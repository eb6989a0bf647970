#include "ostrel_ui_kit/components/menu/popup_menu.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "ostrel_ui_kit/components/common/os_motion.h"

namespace ostrel_ui_kit {
namespace {


// An upward triangle in the lower half of its square; turned by half a turn for the down arrow.
class MenuArrow : public QWidget {
 public:
  MenuArrow(QRgb color, double size, bool down, QWidget* parent) : QWidget(parent), color_(color), down_(down) {
    setFixedSize(qCeil(size), qCeil(size));
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = width(), h = height();
    if (down_) {
      p.translate(w / 2, h / 2);
      p.rotate(180);
      p.translate(-w / 2, -h / 2);
    }
    QPainterPath tri;
    tri.moveTo(0, h);
    tri.lineTo(w / 2, h / 2);
    tri.lineTo(w, h);
    tri.closeSubpath();
    p.fillPath(tri, QColor::fromRgba(color_));
  }

 private:
  QRgb color_;
  bool down_;
};

}  // namespace

void PopupMenuController::showMenu() {
  showing_ = true;
  Q_EMIT changed();
}

void PopupMenuController::hideMenu() {
  showing_ = false;
  Q_EMIT changed();
}

void PopupMenuController::toggleMenu() {
  showing_ = !showing_;
  Q_EMIT changed();
}

bool PopupMenuController::toggleFromTrigger() {
  if (checks_.empty()) return false;
  for (const auto& entry : checks_) {
    const auto& check = entry.second;
    bool ok = false;
    osCallSafely([&] { ok = check(); });
    if (!ok) return false;
  }
  toggleMenu();
  return true;
}

int PopupMenuController::addActivationCheck(std::function<bool()> check) {
  const int id = nextId_++;
  checks_.emplace(id, std::move(check));
  return id;
}

void PopupMenuController::removeActivationCheck(int id) { checks_.erase(id); }

PopupMenuLayout layoutPopupMenu(const PopupMenuLayoutInput& in) {
  PopupMenuLayout out;
  const double areaW = in.area.width(), areaH = in.area.height();
  const double top = in.anchor.top(), bottom = in.anchor.top() + in.anchor.height();
  const double arrowW = in.arrow.width(), arrowH = in.arrow.height();
  bool above = in.position ? *in.position == PreferredPosition::top : bottom > areaH / 2;
  double contentH = in.content.height();
  if (in.constrainToViewport) {
    const double roomAbove = std::clamp(top - in.verticalMargin - arrowH, 0.0, std::max(0.0, areaH));
    const double roomBelow = std::clamp(areaH - bottom - in.verticalMargin - arrowH, 0.0, std::max(0.0, areaH));
    if (above && roomAbove == 0 && roomBelow > 0) above = false;
    else if (!above && roomBelow == 0 && roomAbove > 0) above = true;
    contentH = std::min(contentH, above ? roomAbove : roomBelow);
  }
  const double w = in.content.width();
  const double centre = in.anchor.left() + in.anchor.width() / 2;
  int horizontal = 1;  // 0 left, 1 centre, 2 right
  if (centre - w / 2 < 0) horizontal = 0;
  else if (centre + w / 2 > areaW) horizontal = 2;
  double x = horizontal == 0 ? 0 : (horizontal == 1 ? centre - w / 2 : areaW - w);
  double arrowTop, y;
  if (!above) {
    arrowTop = bottom + in.verticalMargin;
    y = arrowTop + arrowH;
  } else {
    arrowTop = top - in.verticalMargin - arrowH;
    y = arrowTop - contentH;
  }
  double arrowLeft = centre - arrowW / 2;
  if (in.constrainToViewport) {
    x = std::clamp(x, 0.0, std::max(0.0, areaW - w));
    y = std::clamp(y, 0.0, std::max(0.0, areaH - contentH));
    arrowLeft = std::clamp(arrowLeft, 0.0, std::max(0.0, areaW - arrowW));
    arrowTop = std::clamp(arrowTop, 0.0, std::max(0.0, areaH - arrowH));
  }
  out.content = QRectF(x, y, w, contentH);
  out.above = above;
  out.arrow = QPointF(arrowLeft, above ? arrowTop - 0.1 : arrowTop + 0.1);
  out.position = static_cast<MenuPosition>((above ? 3 : 0) + horizontal);
  return out;
}

PopupMenu::PopupMenu(QWidget* trigger, PopupMenuController* controller, std::function<QWidget*()> menuBuilder,
                     Options options, QWidget* parent)
    : QWidget(parent), trigger_(trigger), builder_(std::move(menuBuilder)), options_(std::move(options)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  if (trigger_) {
    layout->addWidget(trigger_);
    if (!options_.childHandlesActivation) trigger_->installEventFilter(this);
  }
  respondTimer_ = new QTimer(this);
  respondTimer_->setSingleShot(true);
  connect(respondTimer_, &QTimer::timeout, this, [this] { canRespond_ = true; });
  setController(controller);
}

PopupMenu::~PopupMenu() {
  hideOverlay();
  qApp->removeEventFilter(this);
  if (controller_) controller_->removeActivationCheck(checkId_);
}

void PopupMenu::setController(PopupMenuController* controller) {
  if (controller_ == controller) return;
  if (controller_) {
    disconnect(controller_, nullptr, this, nullptr);
    controller_->removeActivationCheck(checkId_);
  }
  controller_ = controller;
  if (!controller_) return;
  connect(controller_, &PopupMenuController::changed, this, &PopupMenu::onControllerChanged);
  QPointer<PopupMenu> self(this);
  checkId_ = controller_->addActivationCheck([self] { return self && self->canRespond_; });
}

void PopupMenu::onControllerChanged() {
  const bool showing = controller_ && controller_->menuIsShowing();
  if (options_.menuOnChange) osCallSafely([&] { options_.menuOnChange(showing); });
  osCallSafely([&] {
    if (showing && !menu_) showOverlay();
    if (!showing && menu_) hideOverlay();
  });
}

void PopupMenu::showOverlay() {
  QWidget* window = this->window();
  if (!window || !trigger_ || trigger_->size().isEmpty() || !builder_) return;  // next change places it
  if (!options_.enablePassEvent) {
    barrier_ = new QWidget(window);
    barrier_->setObjectName("popup-menu-barrier");
    barrier_->setAccessibleName("Dismiss");
    barrier_->setGeometry(window->rect());
    barrier_->show();
  }
  if (options_.showArrow) {
    // Only the arrow for the chosen side is shown.
    arrow_ = new MenuArrow(options_.arrowColor, options_.arrowSize, false, window);
  }
  menu_ = builder_();
  if (!menu_) return;
  menu_->setParent(window);
  menu_->setObjectName(menu_->objectName().isEmpty() ? QStringLiteral("popup-menu-content") : menu_->objectName());
  placeMenu();
  menu_->show();
  menu_->raise();
  if (arrow_) {
    arrow_->show();
    arrow_->raise();
  }
  qApp->installEventFilter(this);
  if (options_.keyboardDismissible) menu_->setFocus(Qt::PopupFocusReason);
}

void PopupMenu::placeMenu() {
  QWidget* window = this->window();
  const double hm = options_.horizontalMargin;
  const QPoint tl = trigger_->mapTo(window, QPoint(0, 0));
  PopupMenuLayoutInput in;
  in.area = QSizeF(std::max(0.0, window->width() - 2 * hm), window->height());
  in.anchor = QRectF(tl.x() - hm, tl.y(), trigger_->width(), trigger_->height());
  QSize hint = menu_->sizeHint().expandedTo(menu_->minimumSize());
  in.content = QSizeF(std::min<double>(hint.width(), in.area.width()), hint.height());
  in.arrow = options_.showArrow ? QSizeF(options_.arrowSize, options_.arrowSize) : QSizeF();
  in.verticalMargin = options_.verticalMargin;
  in.position = options_.position;
  in.constrainToViewport = options_.constrainToViewport;
  const PopupMenuLayout l = layoutPopupMenu(in);
  lastMenuRect_ = l.content.translated(hm, 0);
  menu_->setGeometry(lastMenuRect_.toAlignedRect());
  if (arrow_) {
    delete arrow_.data();
    arrow_ = new MenuArrow(options_.arrowColor, options_.arrowSize, l.above, window);
    arrow_->move(QPointF(l.arrow.x() + hm, l.arrow.y()).toPoint());
  }
}

void PopupMenu::hideOverlay() {
  qApp->removeEventFilter(this);
  for (QPointer<QWidget>* w : {&menu_, &arrow_, &barrier_}) {
    if (*w) {
      (*w)->hide();
      (*w)->deleteLater();
    }
    w->clear();
  }
}

void PopupMenu::dismissFromOutside() {
  if (!menu_ || !controller_) return;
  controller_->hideMenu();
  canRespond_ = false;
  respondTimer_->start(300);
}

namespace {
// Panels that a menu opens beside itself (submenus) count as part of the menu.
bool isMenuPart(QObject* o) {
  for (; o; o = o->parent()) {
    if (o->property("os_popup_part").toBool()) return true;
  }
  return false;
}
}  // namespace

bool PopupMenu::eventFilter(QObject* watched, QEvent* e) {
  if (watched == trigger_ && e->type() == QEvent::MouseButtonRelease && !options_.childHandlesActivation) {
    auto* me = static_cast<QMouseEvent*>(e);
    if (me->button() == Qt::LeftButton && trigger_->rect().contains(me->position().toPoint()) && canRespond_ &&
        controller_) {
      controller_->showMenu();
    }
    return false;
  }
  if (!menu_) return false;
  if (e->type() == QEvent::MouseButtonPress) {
    auto* me = static_cast<QMouseEvent*>(e);
    QWidget* window = this->window();
    const QPointF p = window->mapFromGlobal(me->globalPosition());
    if (!lastMenuRect_.contains(p) && !isMenuPart(watched)) {
      dismissFromOutside();
      // Without pass-through the outside press stops here.
      return !options_.enablePassEvent;
    }
  }
  if (options_.keyboardDismissible && e->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
    if (controller_) controller_->hideMenu();
    return true;
  }
  return false;
}

}  // namespace ostrel_ui_kit
