#include "ostrel_ui_kit/components/platform_specific/web/layouts/ui_kit_web_scaffold.h"

#include <QApplication>
#include <QEasingCurve>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QVariantAnimation>
#include <cmath>

#include "ostrel_ui_kit/components/common/os_motion.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/os_text_style.h"

namespace ostrel_ui_kit {

namespace {

class Scrim : public QWidget {
 public:
  Scrim() {
    setObjectName(QStringLiteral("web-navigation-scrim"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  double opacity = 0;

 protected:
  void paintEvent(QPaintEvent*) override {
    if (opacity <= 0) return;
    QPainter(this).fillRect(rect(), QColor(0, 0, 0, static_cast<int>(std::lround(127.5 * opacity))));
  }
};

class Barrier : public QWidget {
 public:
  explicit Barrier(std::function<void()> onClick) : onClick_(std::move(onClick)) {
    setObjectName(QStringLiteral("web-navigation-dismiss-barrier"));
    setAccessibleName(QStringLiteral("Dismiss"));
  }

 protected:
  void mousePressEvent(QMouseEvent* e) override { e->accept(); }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton && onClick_) onClick_();
  }

 private:
  std::function<void()> onClick_;
};

}  // namespace

UIKitWebScaffold::UIKitWebScaffold(Config config, QWidget* parent) : QWidget(parent), config_(std::move(config)) {
  setObjectName(QStringLiteral("os-web-scaffold"));
  setFocusPolicy(Qt::NoFocus);
  if (config_.topBar) config_.topBar->setParent(this);
  bodyLayer_ = new QWidget(this);
  bodyLayer_->setObjectName(QStringLiteral("web-body"));
  if (config_.body) config_.body->setParent(bodyLayer_);
  scrim_ = new Scrim;
  scrim_->setParent(this);
  barrier_ = new Barrier([this] { dismissNavigation(); });
  barrier_->setParent(this);
  barrier_->hide();
  drawer_ = new QWidget(this);
  drawer_->setObjectName(QStringLiteral("web-navigation-drawer"));
  if (config_.navigation) config_.navigation->setParent(drawer_);
  animation_ = new QVariantAnimation(this);
  animation_->setDuration(250);
  QEasingCurve curve(QEasingCurve::BezierSpline);
  curve.addCubicBezierSegment(QPointF(0.4, 0.0), QPointF(0.2, 1.0), QPointF(1.0, 1.0));
  animation_->setEasingCurve(curve);
  connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    expansion_ = v.toDouble();
    relayout();
  });
  expansion_ = overlayOpen() ? 1 : 0;  // an overlay open at start shows without animation
  if (dismissibleOpen()) {
    focusToRestore_ = QApplication::focusWidget();
    setBodyFocusable(false);
  }
  relayout();
  qApp->installEventFilter(this);
}

bool UIKitWebScaffold::docked() const { return config_.dockedNavigationWidth > 0; }
bool UIKitWebScaffold::overlayOpen() const { return config_.isNavigationOpen && !docked(); }
bool UIKitWebScaffold::navigationVisible() const { return docked() || overlayOpen(); }
bool UIKitWebScaffold::dismissibleOpen() const { return overlayOpen() && static_cast<bool>(config_.onNavigationDismissed); }

void UIKitWebScaffold::update(bool isNavigationOpen, double dockedNavigationWidth,
                              std::function<void()> onNavigationDismissed) {
  const bool wasDocked = docked();
  const bool wasOverlayOpen = overlayOpen();
  const bool wasDismissible = dismissibleOpen();
  config_.isNavigationOpen = isNavigationOpen;
  config_.dockedNavigationWidth = dockedNavigationWidth;
  config_.onNavigationDismissed = std::move(onNavigationDismissed);
  if (dismissibleOpen() && !wasDismissible) focusToRestore_ = QApplication::focusWidget();
  if (!dismissibleOpen()) focusToRestore_.clear();
  setBodyFocusable(!dismissibleOpen());
  const double target = overlayOpen() ? 1 : 0;
  if (wasDocked == docked()) {
    if (wasOverlayOpen != overlayOpen()) animateTo(target, !OsMotion::reduced());
  } else {
    animateTo(target, false);
  }
  relayout();
}

void UIKitWebScaffold::animateTo(double target, bool animate) {
  animation_->stop();
  if (!animate) {
    expansion_ = target;
    relayout();
    return;
  }
  animation_->setStartValue(expansion_);
  animation_->setEndValue(target);
  animation_->start();
}

void UIKitWebScaffold::setBodyFocusable(bool focusable) {
  if (!config_.body) return;
  if (!focusable && savedPolicies_.isEmpty()) {
    QList<QWidget*> all = config_.body->findChildren<QWidget*>();
    all << config_.body;
    for (QWidget* w : all) {
      if (w->focusPolicy() == Qt::NoFocus) continue;
      savedPolicies_.insert(w, w->focusPolicy());
      w->setFocusPolicy(Qt::NoFocus);
    }
  } else if (focusable && !savedPolicies_.isEmpty()) {
    for (auto it = savedPolicies_.begin(); it != savedPolicies_.end(); ++it) it.key()->setFocusPolicy(it.value());
    savedPolicies_.clear();
  }
}

void UIKitWebScaffold::relayout() {
  const int top = config_.topBar ? config_.topBar->sizeHint().height() : 0;
  if (config_.topBar) config_.topBar->setGeometry(0, 0, width(), top);
  const QRect area(0, top, width(), std::max(0, height() - top));
  bodyLayer_->setGeometry(area);
  const int pad = docked() ? static_cast<int>(std::lround(config_.dockedNavigationWidth)) : 0;
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  if (config_.body) config_.body->setGeometry(rtl ? 0 : pad, 0, std::max(0, area.width() - pad), area.height());
  scrim_->setGeometry(area);
  static_cast<Scrim*>(scrim_)->opacity = expansion_;
  scrim_->QWidget::update();
  barrier_->setGeometry(area);
  barrier_->setVisible(dismissibleOpen());
  const int navWidth = docked() ? pad : (config_.navigation ? config_.navigation->sizeHint().width() : 0);
  const double offset = docked() ? 0 : -(1 - expansion_) * navWidth;
  const int x = rtl ? area.width() - navWidth - static_cast<int>(std::lround(offset)) : static_cast<int>(std::lround(offset));
  drawer_->setGeometry(x, top, navWidth, area.height());
  if (config_.navigation) config_.navigation->setGeometry(0, 0, navWidth, area.height());
  const bool visible = navigationVisible() || expansion_ > 0;
  drawer_->setVisible(visible);
  drawer_->setAttribute(Qt::WA_TransparentForMouseEvents, !navigationVisible());
  barrier_->raise();
  drawer_->raise();
}

void UIKitWebScaffold::resizeEvent(QResizeEvent*) { relayout(); }

void UIKitWebScaffold::dismissNavigation() {
  if (!dismissibleOpen()) return;
  QPointer<QWidget> restore = focusToRestore_;
  focusToRestore_.clear();
  QWidget* focus = QApplication::focusWidget();
  const bool focusInNav = focus && drawer_->isAncestorOf(focus);
  if (focusInNav && restore && !drawer_->isAncestorOf(restore) && restore->window() == window()) {
    setBodyFocusable(true);
    restore->setFocus(Qt::OtherFocusReason);
  }
  auto dismissed = config_.onNavigationDismissed;
  dismissed();
}

bool UIKitWebScaffold::onEscapeKey(QKeyEvent* e) {
  const bool open = dismissibleOpen();
  if (e->type() == QEvent::KeyPress && !e->isAutoRepeat()) {
    escapeDownHandled_ = open;
    if (open) dismissNavigation();
    return open;
  }
  // The repeats and the release of the press that closed the navigation go nowhere else.
  if (escapeDownHandled_) {
    if (e->type() == QEvent::KeyRelease && !e->isAutoRepeat()) escapeDownHandled_ = false;
    return true;
  }
  return open;
}

void UIKitWebScaffold::keyPressEvent(QKeyEvent* e) {
  if (e->key() != Qt::Key_Escape) return QWidget::keyPressEvent(e);
  e->setAccepted(onEscapeKey(e));
}

void UIKitWebScaffold::keyReleaseEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape && onEscapeKey(e)) {
    e->accept();
    return;
  }
  QWidget::keyReleaseEvent(e);
}

bool UIKitWebScaffold::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease) return false;
  if (static_cast<QKeyEvent*>(e)->key() != Qt::Key_Escape) return false;
  if (!escapeDownHandled_ && !dismissibleOpen()) return false;
  // Only a key that reaches a widget holding this scaffold while focus sits there too (or
  // nowhere): focus inside the scaffold takes the ordinary path, and a key that a widget beside
  // the scaffold let through to the window belongs to someone else.
  auto* target = qobject_cast<QWidget*>(watched);
  if (!target || !target->isAncestorOf(this)) return false;
  QWidget* focus = QApplication::focusWidget();
  if (focus && !focus->isAncestorOf(this)) return false;
  // Not while another window or dialog is on top, nor while the scaffold cannot take input.
  QWidget* modal = QApplication::activeModalWidget();
  if (modal && modal != window()) return false;
  if (!isVisible() || !isEnabled()) return false;
  return onEscapeKey(static_cast<QKeyEvent*>(e));
}

// ---------------------------------------------------------------------------------------------

int uiKitBorderBannerCopies(const QString& message, double windowWidth) {
  if (message.isEmpty()) return 1;
  return std::max(1, static_cast<int>(std::floor(windowWidth / (message.size() * 25.0))));
}

namespace {

// The band over the child's bottom 16 pixels, with the message repeated across it.
class BannerStrip : public QWidget {
 public:
  BannerStrip(QRgb color, QString message, std::function<int()> copies)
      : color_(color), message_(std::move(message)), copies_(std::move(copies)) {
    setObjectName(QStringLiteral("os-border-banner-strip"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(color_));
    const int n = copies_();
    p.setFont(UIKitTheme::osLabelSmall().toFont());
    p.setPen(QColor(255, 255, 255, 191));
    const double slot = static_cast<double>(width()) / n;  // equal space around each copy
    for (int i = 0; i < n; ++i) {
      p.drawText(QRectF(i * slot, 0, slot, height()), Qt::AlignCenter | Qt::TextSingleLine, message_.toUpper());
    }
  }

 private:
  QRgb color_;
  QString message_;
  std::function<int()> copies_;
};

}  // namespace

UIKitBorderBanner::UIKitBorderBanner(QWidget* child, std::optional<QRgb> color, std::optional<QString> message,
                                     QWidget* parent)
    : QWidget(parent), child_(child), color_(color.value_or(0xFFFF5C00)), message_(std::move(message)) {
  setObjectName(QStringLiteral("os-border-banner"));
  if (child_) child_->setParent(this);
  if (message_) strip_ = new BannerStrip(color_, *message_, [this] { return copies(); });
  if (strip_) strip_->setParent(this);
}

int UIKitBorderBanner::copies() const {
  if (!message_) return 0;
  const QWidget* w = window();
  return uiKitBorderBannerCopies(*message_, w ? w->width() : width());
}

void UIKitBorderBanner::resizeEvent(QResizeEvent*) {
  if (child_) child_->setGeometry(rect());
  if (strip_) {
    strip_->setGeometry(0, height() - 16, width(), 16);
    strip_->raise();
  }
}

void UIKitBorderBanner::paintEvent(QPaintEvent*) {}

}  // namespace ostrel_ui_kit
