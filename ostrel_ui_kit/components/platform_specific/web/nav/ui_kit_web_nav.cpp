#include "ostrel_ui_kit/components/platform_specific/web/nav/ui_kit_web_nav.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>

#include "ostrel_ui_kit/components/buttons/button_status.h"
#include "ostrel_ui_kit/components/buttons/ui_kit_button.h"
#include "ostrel_ui_kit/components/buttons/ui_kit_push_button.h"
#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/components/common/os_text_line.h"
#include "ostrel_ui_kit/components/platform_specific/web/tile/ui_section_tile.h"
#include "ostrel_ui_kit/components/tooltip/ui_kit_tooltip.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"

namespace ostrel_ui_kit {

QWidget* uiKitWebNavRow(const NavItem& item, double textScale) {
  if (!item.children.empty()) return new UIKitWebExpandingNavTile(item, textScale);
  return new UIKitWebSimpleNavTile(item, textScale);
}

UIKitWebExpandingNavTile::UIKitWebExpandingNavTile(NavItem item, double textScale, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("os-expanding-nav-tile"));
  const QRgb selected = defaultButtonIconColor(this, ButtonStatus::selected);
  const QRgb idle = defaultButtonIconColor(this, ButtonStatus::idle);
  OsTextStyle titleStyle = UIKitTheme::osLabelSmall();
  if (item.color) titleStyle.color = *item.color;
  auto children = item.children;
  UIKitSectionTile::Config c;
  c.title = item.label;
  c.children = [children, textScale] {
    std::vector<QWidget*> rows;
    for (const NavItem& child : children) rows.push_back(uiKitWebNavRow(child, textScale));
    return rows;
  };
  if (item.showAdminLabel) c.trailingLabel = QStringLiteral("Admin");
  c.trailingLabelColor = item.color;
  c.iconColor = item.color.value_or(selected);
  c.collapsedIconColor = idle;
  c.childBackgroundColor = 0x00000000;
  c.initiallyExpanded = item.initiallyExpanded;
  c.tilePadding = QMargins(4, 0, 16, 0);
  c.titleStyle = titleStyle;
  tile_ = new UIKitSectionTile(std::move(c), this);
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  v->addWidget(tile_);
}

QString uiKitWebNavLegalLine() { return QStringLiteral("© Ostrel. All rights reserved."); }

UIKitWebNavExpanded::UIKitWebNavExpanded(Config config, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("os-nav-expanded"));
  setFixedWidth(250);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 8, 1, 0);
  column->setSpacing(0);
  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->viewport()->setAutoFillBackground(false);
  auto* list = new QWidget;
  list->setAutoFillBackground(false);
  auto* lv = new QVBoxLayout(list);
  lv->setContentsMargins(0, 0, 0, 0);
  lv->setSpacing(0);
  auto* header = new QVBoxLayout;
  header->setContentsMargins(16, 16, 16, 0);
  for (QWidget* w : config.header) header->addWidget(w);
  lv->addLayout(header);
  lv->addSpacing(16);
  for (const NavItem& item : config.items) lv->addWidget(uiKitWebNavRow(item, config.textScale));
  lv->addStretch(1);
  scroll->setWidget(list);
  list->setAutoFillBackground(false);  // the panel's own fill shows through
  column->addWidget(scroll, 1);

  footer_ = new QWidget;
  footer_->setObjectName(QStringLiteral("os-nav-footer"));
  auto* fv = new QVBoxLayout(footer_);
  fv->setContentsMargins(24, 0, 24, 8);
  fv->setSpacing(0);
  fv->addSpacing(16);
  for (const NavItem& item : config.footerItems) fv->addWidget(uiKitWebNavRow(item, config.textScale));
  const QRgb lineColor = defaultButtonIconColor(this, ButtonStatus::idleAlt);
  if (config.versionText) {
    auto* version = new OsTextLine(*config.versionText, UIKitTheme::osBodyExtraSmall(), lineColor);
    version->setObjectName(QStringLiteral("os-nav-version"));
    fv->addWidget(version, 0, Qt::AlignHCenter);
    fv->addSpacing(4);
  }
  auto* legal = new OsTextLine(uiKitWebNavLegalLine(), UIKitTheme::osBodyExtraSmall(), lineColor);
  legal->setObjectName(QStringLiteral("os-nav-legal"));
  fv->addWidget(legal, 0, Qt::AlignHCenter);
  column->addWidget(footer_);
}

void UIKitWebNavExpanded::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor::fromRgba(UIKitColor::getAppToolbarColor(this)));
  p.fillRect(QRect(width() - 1, 0, 1, height()), QColor::fromRgba(UIKitColor::getWebBorderColor(this)));
}

// ---------------------------------------------------------------------------------------------

bool uiWebHeaderTabShowsBadge(const std::optional<QString>& badge) { return badge && *badge != QStringLiteral("0"); }

double uiWebHeaderTabHeight(bool fitToText, bool compact, double textScale, const std::optional<QString>& badge) {
  if (!fitToText) return 30;
  const double scale = textScale > 0 ? textScale : 1.0;
  double h = std::max(16.0, UIKitTheme::osLabelSmall().fontSize * scale * UIKitTheme::osLabelSmall().height.value_or(1.2));
  if (uiWebHeaderTabShowsBadge(badge)) h = std::max(h, 10 * scale * UIKitTheme::osLabelSmall().height.value_or(1.2) + 2);
  return std::ceil(std::max(compact ? 36.0 : 48.0, h + 2 + 8));
}

namespace {

class Badge : public QWidget {
 public:
  Badge(QString text, QRgb color) : text_(std::move(text)), color_(color) {
    setObjectName(QStringLiteral("os-header-tab-badge"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  }
  QSize sizeHint() const override {
    const QFontMetricsF fm(UIKitTheme::osLabelSmall().withSize(10).toFont());
    return QSize(static_cast<int>(std::ceil(fm.horizontalAdvance(text_) + 16)), static_cast<int>(std::ceil(fm.height() + 2)));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(osWithAlpha(color_, 0.1)));
    p.drawRoundedRect(QRectF(rect()), 12, 12);
    p.setFont(UIKitTheme::osLabelSmall().withSize(10).toFont());
    p.setPen(QColor::fromRgba(color_));
    p.drawText(rect(), Qt::AlignCenter, text_);
  }

 private:
  QString text_;
  QRgb color_;
};

class Underline : public QWidget {
 public:
  explicit Underline(QRgb color) : color_(color) { setFixedHeight(2); }

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor::fromRgba(color_)); }

 private:
  QRgb color_;
};

}  // namespace

UIWebHeaderTab::UIWebHeaderTab(Config config, QWidget* parent) : QWidget(parent), config_(std::move(config)) {
  setObjectName(QStringLiteral("os-header-tab"));
  const QRgb secondary = UIKitColor::getTextColorL600D400(this);
  const QRgb titleColor = config_.isSelected ? UIKitColor::getTextColor(this) : secondary;
  auto* content = new QWidget;
  auto* row = new QHBoxLayout(content);
  row->setContentsMargins(8, 0, 8, 0);
  row->setSpacing(0);
  row->addWidget(new OsIconView(config_.isSelected ? config_.selectedIcon : config_.icon, 16,
                                config_.isSelected ? config_.selectedColor : secondary));
  row->addSpacing(16);
  row->addWidget(new OsTextLine(config_.title.toUpper(), UIKitTheme::osLabelSmall(), titleColor));
  if (showsBadge()) {
    row->addSpacing(8);
    row->addWidget(new Badge(*config_.badge, titleColor));
  }
  row->addStretch(1);
  UIKitWebBaseToolbarButton::Options o;
  o.idleFill = o.hoverFill = o.pressedFill = 0x00000000;
  o.radius = 4;
  o.width = config_.width;
  o.height = uiWebHeaderTabHeight(config_.fitToText, config_.compact, config_.textScale, config_.badge);
  o.action = config_.onTap;
  button_ = new UIKitWebBaseToolbarButton(o, content);
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 8, 0);
  v->setSpacing(0);
  v->addWidget(button_);
  v->addSpacing(config_.compact ? 4 : 8);
  underline_ = new Underline(config_.isSelected ? config_.selectedColor : 0x00000000);
  underline_->setFixedWidth(static_cast<int>(std::lround(config_.width)));
  v->addWidget(underline_);
}

UIWebHeaderActionButton::UIWebHeaderActionButton(const QString& text, double width, std::function<void()> onPressed,
                                                 QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("os-header-action"));
  UIKitButtonTypeOneConfig c;
  c.action = std::move(onPressed);
  c.label = text;
  c.width = width;
  c.height = 35;
  c.fillColor = 0x00000000;
  c.borderColor = UIKitColor::getWebBorderColor(this);
  c.radius = 9999;
  c.enabled = static_cast<bool>(c.action);
  button_ = makeUIKitButtonTypeOne(c, this);
  auto* h = new QHBoxLayout(this);
  h->setContentsMargins(8, 0, 0, 0);
  h->addWidget(button_);
}

// ---------------------------------------------------------------------------------------------

double verticalMenuItemHeight(double textScale) {
  const OsTextStyle s = UIKitTheme::osBodySmall();
  const double scale = textScale > 0 ? textScale : 1.0;
  return std::max(30.0, s.fontSize * scale * s.height.value_or(1.2) + 2 + 8);
}

VerticalMenuItem::VerticalMenuItem(Config config, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("os-vertical-menu-item"));
  const bool dark = UIKitTheme::isDarkMode(this);
  const QRgb selectedFill = dark ? 0xFF292C33 : 0xFFF0F2F7;
  auto* content = new QWidget;
  auto* row = new QHBoxLayout(content);
  row->setContentsMargins(32, 0, 16, 0);
  row->setSpacing(0);
  auto* iconBox = new QWidget;
  iconBox->setFixedWidth(24);
  auto* ib = new QHBoxLayout(iconBox);
  ib->setContentsMargins(0, 0, 0, 0);
  ib->addWidget(new OsIconView(config.isSelected ? config.selectedIcon : config.icon, 16,
                               defaultButtonIconColor(this, config.isSelected ? ButtonStatus::selectedAlt : ButtonStatus::idle)),
                0, Qt::AlignCenter);
  row->addWidget(iconBox);
  row->addSpacing(24);
  row->addWidget(new OsTextLine(config.title, UIKitTheme::osBodySmall(), UIKitColor::getTextColor(this)), 1);
  UIKitWebBaseToolbarButton::Options o;
  o.idleFill = config.isSelected ? selectedFill : 0x00000000;
  o.hoverFill = selectedFill;
  o.pressedFill = defaultButtonBaseColor(this, ButtonStatus::tap);
  o.radius = 4;
  o.height = verticalMenuItemHeight(config.textScale);
  o.tooltip = config.title;
  o.action = config.onTap;
  button_ = new UIKitWebBaseToolbarButton(o, content);
  button_->setAccessibleName(config.title);
  button_->setAccessibleDescription(config.isSelected ? QStringLiteral("selected") : QString());
  auto* h = new QHBoxLayout(this);
  h->setContentsMargins(8, 0, 0, 2);
  h->addWidget(button_);
}

VerticalMenuContainer::VerticalMenuContainer(std::vector<QWidget*> items, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("os-vertical-menu"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 16, 0, 0);
  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setFixedWidth(280);
  scroll->viewport()->setAutoFillBackground(false);
  auto* list = new QWidget;
  auto* v = new QVBoxLayout(list);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(0);
  for (QWidget* w : items) v->addWidget(w);
  v->addStretch(1);
  scroll->setWidget(list);
  list->setAutoFillBackground(false);
  outer->addWidget(scroll);
}

}  // namespace ostrel_ui_kit
