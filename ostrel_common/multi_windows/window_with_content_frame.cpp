#include "ostrel_common/multi_windows/window_with_content_frame.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidgetAction>

#include "ostrel_common/views/small_views.h"
#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/components/menu/ui_kit_dropdown_menu.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/icons/ui_kit_icon.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"

namespace ostrel_common {

using namespace ostrel_ui_kit;

namespace {

constexpr char32_t kMinimizeGlyph = 0xF2D1;
constexpr char32_t kCloseGlyph = 0xF00D;
constexpr char32_t kEnterFullScreenGlyph = 0xE0A0;
constexpr char32_t kExitFullScreenGlyph = 0xE092;
constexpr double kIconBox = 11.2;

// The kit draws these glyphs with the classic window-control pictures it has.
UIKitIcon light(char32_t glyph) {
  UIKitIcon icon = UIKitIcon::fromCodePoint(glyph, UIKitIconFamily::light);
  switch (glyph) {
    case kMinimizeGlyph: icon.name = QStringLiteral("Minus"); break;
    case kCloseGlyph: icon.name = QStringLiteral("Xmark"); break;
    case kEnterFullScreenGlyph: icon.name = QStringLiteral("Square"); break;
    case kExitFullScreenGlyph: icon.name = QStringLiteral("Copy"); break;
    default: break;
  }
  return icon;
}

QString key(const QString& elementId, const char* suffix) {
  return QStringLiteral("multi-window-") + elementId + QLatin1String(suffix);
}

}  // namespace

// A bare icon of the kit that acts on a click.
class WindowWithContentFrame::IconButton : public QWidget {
 public:
  IconButton(const UIKitIcon& icon, const QString& tooltip, std::function<void()> action, QWidget* parent)
      : QWidget(parent), icon_(icon), action_(std::move(action)) {
    setToolTip(tooltip);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(qCeil(kIconBox) + 8, qCeil(kIconBox) + 8);
  }
  void setIcon(const UIKitIcon& icon) {
    icon_ = icon;
    update();
  }
  const UIKitIcon& icon() const { return icon_; }
  void click() {
    if (action_) action_();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QRectF box((width() - kIconBox) / 2, (height() - kIconBox) / 2, kIconBox, kIconBox);
    paintUIKitIcon(p, box, icon_, UIKitColor::getTextColor(this));
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) click();
  }

 private:
  UIKitIcon icon_;
  std::function<void()> action_;
};

WindowWithContentFrame::WindowWithContentFrame(WindowWithContentFrameConfig config, QWidget* parent)
    : QWidget(parent), config_(std::move(config)) {
  header_ = new QWidget(this);
  header_->setAutoFillBackground(true);
  QPalette pal = header_->palette();
  pal.setColor(QPalette::Window, QColor::fromRgba(UIKitColor::getAppToolbarColor(this)));
  header_->setPalette(pal);
  auto* row = new QHBoxLayout(header_);
  row->setContentsMargins(12, 4, 12, 4);
  row->setSpacing(0);
  if (config_.titleConfig.titleView) {
    config_.titleConfig.titleView->setParent(header_);
    row->addWidget(config_.titleConfig.titleView, 1);
    config_.titleConfig.titleView->installEventFilter(this);
  }
  title_ = osMakeLabel(config_.titleConfig.title, UIKitTheme::osBodyExtraSmall(), UIKitColor::getTextColor(this), header_);
  title_->setObjectName(key(config_.elementId, "-title"));
  title_->setTextFormat(Qt::PlainText);
  title_->setMinimumWidth(0);
  title_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  title_->installEventFilter(this);
  title_->setVisible(!config_.titleConfig.titleView);
  if (!config_.titleConfig.titleView) row->addWidget(title_, 1);

  rail_ = new QScrollArea(header_);
  rail_->setObjectName(key(config_.elementId, "-action-rail"));
  rail_->setFrameShape(QFrame::NoFrame);
  rail_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  rail_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  rail_->setWidgetResizable(false);
  rail_->setStyleSheet(QStringLiteral("background: transparent;"));
  auto* actions = new QWidget;
  auto* actionRow = new QHBoxLayout(actions);
  actionRow->setContentsMargins(0, 0, 0, 0);
  actionRow->setSpacing(0);
  QPointer<WindowWithContentFrame> self(this);
  if (config_.showMinimize) {
    auto* b = new IconButton(light(kMinimizeGlyph), config_.minimizeLabel, [self] {
      if (self) self->collapse();
    }, actions);
    b->setObjectName(key(config_.elementId, "-minimize"));
    actionRow->addWidget(b);
  }
  if (config_.onClose) {
    auto* b = new IconButton(light(kCloseGlyph), QStringLiteral("Close"), [self] {
      if (self && self->config_.onClose) self->config_.onClose();
    }, actions);
    b->setObjectName(key(config_.elementId, "-close"));
    actionRow->addWidget(b);
  }
  fullScreenButton_ = new IconButton(light(kEnterFullScreenGlyph), config_.fullScreenLabel, [self] {
    if (!self) return;
    auto* c = self->controller();
    if (!c) return;
    if (self->isInFullScreen()) {
      c->exitFullScreen();
    } else {
      c->enterFullScreen(self->config_.elementId);
    }
  }, actions);
  fullScreenButton_->setObjectName(key(config_.elementId, "-fullscreen"));
  actionRow->addWidget(fullScreenButton_);
  if (config_.showMenuButton) {
    actionRow->addSpacing(8);
    auto* menu = new PerformantButtonWithMenu(QStringLiteral("···"), [self](QMenu* m) {
      if (self) self->fillMenu(m);
    }, actions);
    osStyleLabel(menu, UIKitTheme::osLabelExtraSmall(), UIKitColor::getTextColor(this));
    menu->setObjectName(key(config_.elementId, "-menu"));
    actionRow->addWidget(menu);
  }
  actions->adjustSize();
  rail_->setWidget(actions);
  row->addWidget(rail_, 0);
  setChild(config_.child);
}

void WindowWithContentFrame::setChild(QWidget* child) {
  if (child_ == child) return;
  if (child_) child_->deleteLater();
  child_ = child;
  config_.child = child;
  if (child_) {
    child_->setParent(this);
    child_->show();
  }
  layoutParts();
}

void WindowWithContentFrame::setTitle(const QString& title) {
  config_.titleConfig.title = title;
  title_->setText(title);
}

int WindowWithContentFrame::headerHeight() const {
  const int wanted = std::max(24, 16 + 8);
  return std::max(0, std::min(wanted, height() - 1));
}

MultiWindowLayoutControllerCubit* WindowWithContentFrame::controller() const {
  const MultiWindowView* view = MultiWindowView::of(this);
  return view ? view->controller() : nullptr;
}

bool WindowWithContentFrame::isInFullScreen() const {
  const auto* c = followed_ ? followed_ : controller();
  if (!c) return false;
  const auto& full = c->state().fullScreenNode;
  return full && full->def().elementId == config_.elementId;
}

void WindowWithContentFrame::followController() {
  auto* c = controller();
  if (c == followed_) return;
  followed_ = c;
  stateSub_ = {};
  if (c) {
    stateSub_ = c->listen([this](const MultiWindowLayoutControllerState&) {
      // Only this window's own full-screen status changes the header.
      if (isInFullScreen() != shownFullScreen_) updateRail();
    });
  }
  updateRail();
}

void WindowWithContentFrame::updateRail() {
  shownFullScreen_ = isInFullScreen();
  fullScreenButton_->setIcon(light(shownFullScreen_ ? kExitFullScreenGlyph : kEnterFullScreenGlyph));
}

void WindowWithContentFrame::collapse() {
  auto* c = controller();
  if (!c) return;
  if (auto node = c->state().elements->findByElementId(config_.elementId)) c->moveToTray(node);
}

void WindowWithContentFrame::toggleFullScreenMode() {
  auto* c = controller();
  if (!c) return;
  if (isInFullScreen()) {
    c->exitFullScreen();
  } else {
    c->enterFullScreen(config_.elementId);
  }
}

QMenu* WindowWithContentFrame::buildMenu() {
  auto* menu = new QMenu(this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  fillMenu(menu);
  return menu;
}

void WindowWithContentFrame::fillMenu(QMenu* menu) {
  QPointer<WindowWithContentFrame> self(this);
  menu->addAction(UIKitMenuItemView::createPopupMenuItem(light(kEnterFullScreenGlyph), config_.fullScreenLabel, [self] {
    if (self && self->controller()) self->controller()->enterFullScreen(self->config_.elementId);
  }, QStringLiteral("Double-click"), menu));
  if (config_.showMinimize) {
    menu->addAction(UIKitMenuItemView::createPopupMenuItem(light(kMinimizeGlyph), QStringLiteral("Minimize"), [self] {
      if (self && self->controller()) self->controller()->moveToTrayByElementId(self->config_.elementId);
    }, std::nullopt, menu));
  }
}

void WindowWithContentFrame::layoutParts() {
  const int h = headerHeight();
  header_->setGeometry(0, 0, width(), h);
  // The rail is never wider than the header's inner width; scrolled to its right end, the
  // leftmost actions go first when the window is narrow.
  const int inner = std::max(0, width() - 24);
  const int railWidth = std::min(rail_->widget()->sizeHint().width(), inner);
  rail_->setFixedWidth(railWidth);
  rail_->horizontalScrollBar()->setValue(rail_->horizontalScrollBar()->maximum());
  if (child_) child_->setGeometry(1, h, std::max(0, width() - 1), std::max(0, height() - h - 1));
}

void WindowWithContentFrame::resizeEvent(QResizeEvent*) { layoutParts(); }

void WindowWithContentFrame::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor::fromRgba(UIKitColor::getWebCanvasColor(this)));
  p.setPen(Qt::NoPen);
  const QColor border = QColor::fromRgba(UIKitColor::getWebBorderColor(this));
  p.fillRect(QRect(0, 0, 1, height()), border);
  p.fillRect(QRect(0, height() - 1, width(), 1), border);
}

bool WindowWithContentFrame::event(QEvent* e) {
  if (e->type() == QEvent::ParentChange || e->type() == QEvent::Show) followController();
  return QWidget::event(e);
}

bool WindowWithContentFrame::eventFilter(QObject* watched, QEvent* e) {
  auto* w = qobject_cast<QWidget*>(watched);
  if (w != title_ && w != config_.titleConfig.titleView) return false;
  switch (e->type()) {
    case QEvent::MouseButtonDblClick:
      toggleFullScreenMode();
      return true;
    case QEvent::MouseButtonPress: {
      auto* me = static_cast<QMouseEvent*>(e);
      pressed_ = me->button() == Qt::LeftButton;
      pressAt_ = me->globalPosition().toPoint();
      return false;
    }
    case QEvent::MouseButtonRelease:
      pressed_ = false;
      return false;
    case QEvent::MouseMove: {
      auto* me = static_cast<QMouseEvent*>(e);
      if (!pressed_ || !config_.draggable || isInFullScreen()) return false;
      if ((me->globalPosition().toPoint() - pressAt_).manhattanLength() < QApplication::startDragDistance()) return false;
      pressed_ = false;
      if (auto* view = MultiWindowView::of(this)) {
        view->startWindowDrag(config_.elementId, config_.titleConfig.title);
        view->dragMoveTo(view->mapFromGlobal(me->globalPosition()));
      }
      return true;
    }
    default:
      return false;
  }
}

void WireframeView::paintEvent(QPaintEvent*) {
  static const QPen pen(QColor::fromRgba(0x33D2D4D9), 2);
  const double w = width(), h = height();
  QPainterPath path;
  path.addRect(QRectF(QPointF(20, 20), QPointF(w - 20, h - 20)));
  path.moveTo(20, 20);
  path.lineTo(w - 20, h - 20);
  path.moveTo(20, h - 20);
  path.lineTo(w - 20, 20);
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(pen);
  p.drawPath(path);
}

}  // namespace ostrel_common
