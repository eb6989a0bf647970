#include "varnook/common/settings_layout/settings_page_layout.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "ostrel_ui_kit/components/toolbar/ui_kit_web_toolbar_buttons.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"

namespace varnook {

namespace {

constexpr double kMaxAreaWidth = 1500;
constexpr int kNavigationWidth = 280;

int px(double v) { return static_cast<int>(std::lround(std::isfinite(v) ? v : 0)); }

// The drawer's panel: the toolbar surface with a border at its end edge.
class DrawerPanel : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(ostrel_ui_kit::UIKitColor::getAppToolbarColor(this)));
    p.fillRect(QRect(width() - 1, 0, 1, height()),
               QColor::fromRgba(ostrel_ui_kit::UIKitColor::getWebBorderColor(this)));
  }
};

class Scrim : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter(this).fillRect(rect(), QColor::fromRgba(ostrel_ui_kit::UIKitColor::overlayBackgroundDim));
  }
};

}  // namespace

SettingsPageLayoutGeometry settingsPageLayoutGeometry(double availableWidth, double textScale) {
  SettingsPageLayoutGeometry g;
  const double s = std::isfinite(textScale) ? std::max(textScale, 1.0) : 1.0;
  const double available = std::isfinite(availableWidth) ? std::max(availableWidth, 0.0) : kMaxAreaWidth;
  g.areaWidth = std::min(available, kMaxAreaWidth);
  g.compact = available < 840 * s;
  g.drawerWidth = std::min(0.8 * g.areaWidth, kNavigationWidth * s + 32);
  return g;
}

SettingsPageLayout::SettingsPageLayout(NavigationBuilder navigationBuilder, QWidget* accountSwitcher,
                                       QWidget* content, QWidget* parent)
    : QWidget(parent) {
  setObjectName("jx-settings-panel");
  navigationColumn_ = new QWidget(this);
  auto* column = new QVBoxLayout(navigationColumn_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  if (accountSwitcher) {
    accountSwitcher->setParent(navigationColumn_);
    column->addWidget(accountSwitcher);
    column->addSpacing(16);
  }
  if (navigationBuilder) {
    QPointer<SettingsPageLayout> self(this);
    if (QWidget* navigation = navigationBuilder([self] {
          if (self) self->closeDrawer();
        })) {
      navigation->setParent(navigationColumn_);
      column->addWidget(navigation, 1);
    }
  }

  desktopNavigation_ = new QWidget(this);
  desktopNavigation_->setObjectName("jx-settings-panel-navigation");
  auto* desktop = new QVBoxLayout(desktopNavigation_);
  desktop->setContentsMargins(16, accountSwitcher ? 16 : 0, 0, 0);

  content_ = content ? content : new QWidget;
  content_->setParent(this);
  content_->setObjectName("jx-settings-panel-content");

  scrim_ = new Scrim(this);
  scrim_->setObjectName("jx-settings-panel-drawer-scrim");
  scrim_->installEventFilter(this);
  scrim_->hide();
  drawer_ = new DrawerPanel(this);
  drawer_->setObjectName("jx-settings-panel-drawer");
  auto* drawerColumn = new QVBoxLayout(drawer_);
  drawerColumn->setContentsMargins(16, 16, 16, 16);
  drawer_->hide();

  ostrel_ui_kit::UIKitWebToolbarIconButton::Config c;
  c.icon = ostrel_ui_kit::UIKitIcon::fromCodePoint(0xE24E, ostrel_ui_kit::UIKitIconFamily::solid);
  c.iconSize = 18;
  c.width = 48;
  c.height = 48;
  c.radius = 4;
  c.backgroundColor = ostrel_ui_kit::UIKitColor::getWebProjectBlockColor(this);
  c.iconColor = ostrel_ui_kit::OstrelTokenTheme::of(this).textPrimary;
  c.tooltip = QStringLiteral("Open navigation menu");
  c.action = [this] { openDrawer(); };
  toggle_ = new ostrel_ui_kit::UIKitWebToolbarIconButton(c, this);
  toggle_->setObjectName("jx-settings-panel-mobile-drawer-toggle");
  relayout();
}

QWidget* SettingsPageLayout::drawerToggle() const { return toggle_; }

bool SettingsPageLayout::isDrawerOpen() const { return !drawer_->isHidden(); }

void SettingsPageLayout::openDrawer() {
  if (!geometry_.compact) return;
  drawer_->show();
  scrim_->show();
  scrim_->raise();
  drawer_->raise();
}

void SettingsPageLayout::closeDrawer() {
  drawer_->hide();
  scrim_->hide();
}

void SettingsPageLayout::setTextScale(double scale) {
  textScale_ = scale;
  relayout();
}

void SettingsPageLayout::resizeEvent(QResizeEvent*) { relayout(); }

bool SettingsPageLayout::eventFilter(QObject* watched, QEvent* event) {
  // A press outside the open drawer closes it.
  if (watched == scrim_ && event->type() == QEvent::MouseButtonPress) {
    closeDrawer();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void SettingsPageLayout::relayout() {
  geometry_ = settingsPageLayoutGeometry(width(), textScale_);
  const int areaWidth = px(geometry_.areaWidth);
  const int left = (width() - areaWidth) / 2;
  const QRect area(left, 0, areaWidth, height());
  if (!geometry_.compact && isDrawerOpen() && !drawerRetireScheduled_) {
    // The window became wide enough: the drawer goes after this frame.
    drawerRetireScheduled_ = true;
    QTimer::singleShot(0, this, [self = QPointer(this)] {
      if (!self) return;
      self->drawerRetireScheduled_ = false;
      if (!self->geometry_.compact) self->closeDrawer();
    });
  }
  // The navigation lives in the drawer or in the desktop column.
  QWidget* host = geometry_.compact ? drawer_ : desktopNavigation_;
  if (navigationColumn_->parentWidget() != host) {
    navigationColumn_->setParent(host);
    host->layout()->addWidget(navigationColumn_);
    navigationColumn_->show();
  }
  if (geometry_.compact) {
    desktopNavigation_->hide();
    content_->setGeometry(area.adjusted(0, 0, 0, -48));
    toggle_->show();
    toggle_->move(area.left() + 16, area.bottom() + 1 - 16 - 48);
    toggle_->raise();
    drawer_->setGeometry(0, 0, px(geometry_.drawerWidth), height());
    scrim_->setGeometry(rect());
  } else {
    desktopNavigation_->show();
    desktopNavigation_->setGeometry(area.left(), 0, 16 + kNavigationWidth, height());
    content_->setGeometry(area.adjusted(16 + kNavigationWidth, 0, 0, 0));
    toggle_->hide();
  }
}

}  // namespace varnook
