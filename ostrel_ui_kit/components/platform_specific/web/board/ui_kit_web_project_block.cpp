#include "ostrel_ui_kit/components/platform_specific/web/board/ui_kit_web_project_block.h"

#include <QFontMetricsF>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPathStroker>
#include <QVBoxLayout>
#include <cmath>

#include "ostrel_ui_kit/components/buttons/button_status.h"
#include "ostrel_ui_kit/components/chips/ui_kit_chip.h"
#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/components/common/os_text_line.h"
#include "ostrel_ui_kit/components/menu/popup_menu.h"
#include "ostrel_ui_kit/components/platform_specific/web/cards/os_accent_foreground.h"
#include "ostrel_ui_kit/components/platform_specific/web/common/os_web_keys.h"
#include "ostrel_ui_kit/components/platform_specific/web/toolbar_button/ui_kit_web_menu_buttons.h"
#include "ostrel_ui_kit/components/platform_specific/web/toolbar_button/ui_kit_web_text_button.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"

namespace ostrel_ui_kit {

namespace {
constexpr int kTop = 30;  // room above the block for its type label and menu button
constexpr QRgb kInvalidRed = 0xFFD93636;
}  // namespace

UIKitWebProjectBlockLook uiKitWebProjectBlockLook(UIKitWebProjectBlockType type) {
  switch (type) {
    case UIKitWebProjectBlockType::input:
      return {"Data Source", UIKitWebProjectBadgeType::hexagon, 0xFFA422E1, UIKitIcon::fromCodePoint(0xF1C0, UIKitIconFamily::solid)};
    case UIKitWebProjectBlockType::station:
      return {"Annotate", UIKitWebProjectBadgeType::rectangle, 0xFF50CC3D, UIKitIcon::fromCodePoint(0xE212, UIKitIconFamily::solid)};
    case UIKitWebProjectBlockType::automation:
      return {"Automation", UIKitWebProjectBadgeType::diamond, 0xFFF7B100, UIKitIcon::fromCodePoint(0xF0E7, UIKitIconFamily::solid)};
    case UIKitWebProjectBlockType::alert:
      return {"Alert", UIKitWebProjectBadgeType::triangle, 0xFF6FC1E0, UIKitIcon::fromCodePoint(0x21, UIKitIconFamily::solid)};
    case UIKitWebProjectBlockType::exportBlock:
      return {"Export", UIKitWebProjectBadgeType::ellipse, 0xFFFF5C00, UIKitIcon::fromCodePoint(0xF121, UIKitIconFamily::solid)};
  }
  return uiKitWebProjectBlockLook(UIKitWebProjectBlockType::station);
}

QPainterPath uiKitProjectBadgePath(UIKitWebProjectBadgeType shape, const QSizeF& size) {
  const double w = size.width();
  const double h = size.height();
  QPainterPath p;
  const auto P = [&](double x, double y, double ys = 1.0) { return QPointF(x * w, y * h * ys); };
  switch (shape) {
    case UIKitWebProjectBadgeType::ellipse:
      p.addEllipse(QPointF(w / 2, h / 2), 0.4875 * w, 0.4875 * w);
      return p;
    case UIKitWebProjectBadgeType::rectangle:
      p.moveTo(P(0.0125, 0.1));
      p.cubicTo(P(0.0125, 0.051675), P(0.051675, 0.0125), P(0.1, 0.0125));
      p.lineTo(P(0.9, 0.0125));
      p.cubicTo(P(0.948325, 0.0125), P(0.9875, 0.051675), P(0.9875, 0.1));
      p.lineTo(P(0.9875, 0.9));
      p.cubicTo(P(0.9875, 0.948325), P(0.948325, 0.9875), P(0.9, 0.9875));
      p.lineTo(P(0.1, 0.9875));
      p.cubicTo(P(0.051675, 0.9875), P(0.0125, 0.948325), P(0.0125, 0.9));
      break;
    case UIKitWebProjectBadgeType::diamond:
      p.moveTo(P(0.4293474, 0.05779737));
      p.cubicTo(P(0.4651132, 0.02162071), P(0.5234316, 0.02128832), P(0.5596053, 0.05705474));
      p.lineTo(P(0.9413579, 0.4345026));
      p.cubicTo(P(0.9778211, 0.4705553), P(0.9778211, 0.5294447), P(0.9413579, 0.5654974));
      p.lineTo(P(0.5596053, 0.9429447));
      p.cubicTo(P(0.5234316, 0.9787105), P(0.4651132, 0.9783789), P(0.4293474, 0.9422026));
      p.lineTo(P(0.05620211, 0.5647526));
      p.cubicTo(P(0.02072913, 0.5288711), P(0.02072916, 0.4711289), P(0.05620211, 0.4352474));
      break;
    case UIKitWebProjectBadgeType::triangle: {
      const double s = 0.9;  // drawn in the top 0.9 of the height
      p.moveTo(P(0.4277571, 0.06333028, s));
      p.cubicTo(P(0.4598, -0.001682831, s), P(0.5402, -0.001682772, s), P(0.5722429, 0.06333028, s));
      p.lineTo(P(0.9552405, 0.8404278, s));
      p.cubicTo(P(0.9871833, 0.9052417, s), P(0.9470833, 0.9861111, s), P(0.8829976, 0.9861111, s));
      p.lineTo(P(0.1170026, 0.9861111, s));
      p.cubicTo(P(0.05291786, 0.9861111, s), P(0.01281602, 0.9052417, s), P(0.04476048, 0.8404278, s));
      break;
    }
    case UIKitWebProjectBadgeType::hexagon:
      p.moveTo(P(0.4489875, 0.02376872));
      p.lineTo(P(0.4492475, 0.02364525));
      p.lineTo(P(0.4495025, 0.02350987));
      p.cubicTo(P(0.4768175, 0.00898635), P(0.5110825, 0.008818175), P(0.5385875, 0.02308567));
      p.lineTo(P(0.5388375, 0.02321607));
      p.lineTo(P(0.539095, 0.02333495));
      p.lineTo(P(0.945615, 0.211367));
      p.cubicTo(P(0.9720925, 0.2252028), P(0.9875, 0.2498802), P(0.9875, 0.27568));
      p.lineTo(P(0.9875, 0.7125));
      p.cubicTo(P(0.9875, 0.7383425), P(0.9720425, 0.7630575), P(0.94549, 0.77688));
      p.lineTo(P(0.5388275, 0.9767925));
      p.lineTo(P(0.5388275, 0.97679));
      p.lineTo(P(0.5385875, 0.976915));
      p.cubicTo(P(0.5110825, 0.9911825), P(0.4768175, 0.9910125), P(0.4495025, 0.97649));
      p.lineTo(P(0.449505, 0.9764875));
      p.lineTo(P(0.4492575, 0.9763625));
      p.lineTo(P(0.05370075, 0.77708));
      p.cubicTo(P(0.02762325, 0.763165), P(0.0125, 0.73869), P(0.0125, 0.7131275));
      p.lineTo(P(0.0125, 0.2750525));
      p.cubicTo(P(0.0125, 0.249533), P(0.027574, 0.2250955), P(0.05357325, 0.2111683));
      break;
  }
  p.closeSubpath();
  return p;
}

QString uiKitProjectHashChipText(const QString& hash) { return hash.left(6); }

UIKitWebProjectBadge::UIKitWebProjectBadge(QRgb color, UIKitIcon icon, UIKitWebProjectBadgeType shape, QWidget* parent)
    : QWidget(parent), color_(color), icon_(std::move(icon)), shape_(shape) {
  setObjectName(QStringLiteral("os-project-badge"));
  setFixedSize(40, 40);
}

void UIKitWebProjectBadge::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillPath(uiKitProjectBadgePath(shape_, size()), QColor::fromRgba(color_));
  paintUIKitIcon(p, QRectF(12, 11, 16, 16), icon_, 0xFFFFFFFF);  // lifted by one
}

// ---------------------------------------------------------------------------------------------

namespace {

// The block's card: strip, fill and border; the child fills the rest.
class BlockCard : public QWidget {
 public:
  BlockCard(QWidget* child, UIKitWebProjectBaseBlock* block, QRgb color) : block_(block), color_(color) {
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(9, 1, 1, 1);
    if (child) h->addWidget(child);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool hovered = block_->isHovered();
    const bool isSelected = property("selected").toBool();
    const QRgb border = isSelected ? color_ : (UIKitTheme::isDarkMode(this) ? 0xFF2A2A2A : 0xFFE8E8E8);
    const QRgb fill = hovered ? defaultButtonBaseColor(this, ButtonStatus::hover) : UIKitColor::getWebProjectBlockColor(this);
    p.setPen(QPen(QColor::fromRgba(border), 1));
    p.setBrush(QColor::fromRgba(fill));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    QPainterPath strip;
    strip.addRoundedRect(QRectF(1, 1, 11, height() - 2), 3, 3);
    QPainterPath cut;
    cut.addRect(QRectF(9, 0, 10, height()));
    p.fillPath(strip.subtracted(cut), QColor::fromRgba(osWithAlpha(color_, hovered || isSelected ? 1.0 : 0.5)));
  }

 private:
  UIKitWebProjectBaseBlock* block_;
  QRgb color_;
};

// The "Add Station" connector: dot, line, label and the circular button.
class Connector : public QWidget {
 public:
  Connector(bool empty, bool forward, const std::vector<UIKitDropdownMenuItem>& items) {
    setObjectName(QStringLiteral("os-project-block-connector"));
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(46, 32, 0, 32);  // dot and line are painted in the margin
    h->setSpacing(0);
    h->addSpacing(4);
    const QRgb grey = 0xFF9C9FA6;
    auto* label = new OsTextLine(QStringLiteral("Add Station").toUpper(), UIKitTheme::osBodyExtraSmall().withWeight(500),
                                 empty ? grey : UIKitColor::getTextColor(this));
    label->setObjectName(QStringLiteral("os-project-block-connector-label"));
    h->addWidget(label);
    h->addSpacing(8);
    const UIKitIcon glyph = UIKitIcon::fromCodePoint(forward ? 0xF178 : 0xF149, UIKitIconFamily::light);
    if (empty) {
      h->addWidget(new OsIconView(glyph, 12.8, grey));
    } else {
      h->addWidget(new UIKitWebToolbarIconButtonWithMenu(
          {.items = items, .icon = glyph, .iconSize = 12.8, .width = 30, .height = 30, .menuWidth = 200, .flat = false,
           .backgroundColor = UIKitColor::getAppCardColor(this), .radius = 9999}));
    }
    h->addStretch(1);
    if (empty) {
      auto* effect = new QGraphicsOpacityEffect(this);
      effect->setOpacity(0.5);
      setGraphicsEffect(effect);
    }
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double cy = height() / 2.0;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(0xFF9C9FA6));
    p.drawEllipse(QPointF(2.5, cy), 2.5, 2.5);
    p.fillRect(QRectF(5, cy - 1, 38.5, 2), QColor::fromRgba(0xFF9C9FA6));
  }
  // Clicks here neither select the block nor reach the board.
  void mousePressEvent(QMouseEvent* e) override { e->accept(); }
  void mouseReleaseEvent(QMouseEvent* e) override { e->accept(); }
};

}  // namespace

UIKitWebProjectBaseBlock::UIKitWebProjectBaseBlock(Config config, QWidget* parent) : QWidget(parent), config_(std::move(config)) {
  setObjectName(QStringLiteral("os-project-block"));
  setFixedSize(kWidth + kConnectorWidth, kHeight + kTop);
  card_ = new BlockCard(config_.child, this, config_.color);
  card_->setParent(this);
  card_->setProperty("selected", config_.isSelected);
  auto* shadow = new QGraphicsDropShadowEffect(card_);
  shadow->setColor(QColor(0, 0, 0, 110));
  shadow->setOffset(0, 3);
  card_->setGraphicsEffect(shadow);
  if (config_.menuItems) {
    more_ = new UIKitWebToolbarIconButtonWithMenu({.items = *config_.menuItems,
                                                   .icon = UIKitIcon::fromCodePoint(0xF141, UIKitIconFamily::light),
                                                   .width = 40, .height = 30, .menuWidth = 200, .flat = false,
                                                   .backgroundColor = UIKitColor::getAppCardColor(this), .radius = 4,
                                                   .onMenuChange = [this](bool open) { menuChanged(open); }},
                                                  this);
    if (config_.showAddStation) {
      const auto add = config_.addItems.value_or(std::vector<UIKitDropdownMenuItem>{});
      connector_ = new Connector(add.empty(), config_.forwardArrow, add);
      connector_->setParent(this);
    }
  }
  if (config_.isInteractive) {
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
  }
  refresh();
}

void UIKitWebProjectBaseBlock::keyPressEvent(QKeyEvent* e) {
  if (config_.onTap && osIsActivateKey(e)) {
    auto tap = config_.onTap;
    tap();
    return;
  }
  QWidget::keyPressEvent(e);
}

void UIKitWebProjectBaseBlock::focusInEvent(QFocusEvent* e) {
  keyboardFocus_ = osIsKeyboardFocusReason(e->reason());
  update();
}

void UIKitWebProjectBaseBlock::focusOutEvent(QFocusEvent*) {
  keyboardFocus_ = false;
  update();
}

QRect UIKitWebProjectBaseBlock::blockRect() const { return QRect(0, kTop, kWidth, kHeight); }

void UIKitWebProjectBaseBlock::resizeEvent(QResizeEvent*) { refresh(); }

void UIKitWebProjectBaseBlock::refresh() {
  const QRect block = blockRect();
  card_->setGeometry(block.adjusted(8, 8, -8, -8));
  if (auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(card_->graphicsEffect())) {
    shadow->setBlurRadius(config_.isSelected || hovered_ ? 24 : 10);
  }
  if (more_) {
    more_->move(block.right() - 30 - more_->width() + 1, block.top() - 10);
    more_->setVisible(isActive());
    more_->raise();
  }
  if (connector_) {
    connector_->setGeometry(block.right() + 1, block.top(), kConnectorWidth, kHeight);
    connector_->setVisible(isActive());
  }
  card_->update();
  update();
}

void UIKitWebProjectBaseBlock::menuChanged(bool open) {
  menuOpen_ = open;
  if (open && config_.onMenuOpened) config_.onMenuOpened();
  refresh();
}

void UIKitWebProjectBaseBlock::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRect block = blockRect();
  if (config_.isSelected) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(osWithAlpha(config_.color, 0.25)));
    p.drawRoundedRect(QRectF(block), 12, 12);
  }
  if (keyboardFocus_ && hasFocus()) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor::fromRgba(osBrandAccent(this)), 2));
    p.drawRoundedRect(QRectF(block).adjusted(1, 1, -1, -1), 12, 12);
  }
  if (!config_.label.isEmpty()) {
    p.setFont(UIKitTheme::osLabelMedium().toFont());
    p.setPen(QColor::fromRgba(osWithAlpha(UIKitColor::getTextColor(this), 0.5)));
    p.drawText(QRectF(block.left() + 10, 0, block.width() - 20, kTop - 20 + 16), Qt::AlignLeft | Qt::AlignBottom,
               config_.label.toUpper());
  }
}

void UIKitWebProjectBaseBlock::enterEvent(QEnterEvent*) {
  if (!config_.isInteractive) return;
  hovered_ = true;
  refresh();
}

void UIKitWebProjectBaseBlock::leaveEvent(QEvent*) {
  if (!hovered_) return;
  hovered_ = false;
  refresh();
}

void UIKitWebProjectBaseBlock::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && blockRect().contains(e->position().toPoint()) && config_.onTap) {
    auto tap = config_.onTap;
    tap();
  }
}

// ---------------------------------------------------------------------------------------------

namespace {

// Text drawn twice: a dark (light theme: white) outline, then the fill, legible over anything.
class OutlinedText : public QWidget {
 public:
  OutlinedText(QString text, OsTextStyle style, std::optional<QRgb> fill) : text_(std::move(text)), style_(std::move(style)), fill_(fill) {
    setMinimumHeight(static_cast<int>(std::ceil(style_.lineHeightPx())));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  }
  QSize sizeHint() const override { return QSize(200, static_cast<int>(std::ceil(2 * style_.lineHeightPx()))); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFont font = style_.toFont();
    const QStringList lines = osWrapText(text_, font, width(), 2);
    const QFontMetricsF fm(font);
    const double lh = style_.lineHeightPx();
    const QRgb outline = UIKitTheme::isDarkMode(this) ? 0xFF1B1B1B : 0xFFFFFFFF;
    const QRgb fill = fill_.value_or(UIKitColor::getTextColor(this));
    double y = (lh - fm.height()) / 2 + fm.ascent();
    for (const QString& line : lines) {
      QPainterPath path;
      path.addText(QPointF(0, y), font, line);
      p.strokePath(path, QPen(QColor::fromRgba(outline), 3));
      p.fillPath(path, QColor::fromRgba(fill));
      y += lh;
    }
  }

 private:
  QString text_;
  OsTextStyle style_;
  std::optional<QRgb> fill_;
};

}  // namespace

UIKitWebProjectBlock::UIKitWebProjectBlock(Config config, QWidget* parent) : QWidget(parent), config_(std::move(config)) {
  setObjectName(QStringLiteral("os-project-block-content"));
  const UIKitWebProjectBlockLook look = uiKitWebProjectBlockLook(config_.type);
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(8, 8, 8, 8);
  auto* header = new QHBoxLayout;
  header->setSpacing(8);
  badge_ = invalid() ? new UIKitWebProjectBadge(kInvalidRed, UIKitIcon::fromCodePoint(0x21, UIKitIconFamily::solid),
                                                UIKitWebProjectBadgeType::triangle)
                     : new UIKitWebProjectBadge(look.color, look.icon, look.shape);
  header->addWidget(badge_, 0, Qt::AlignTop);
  header->addWidget(new OutlinedText(config_.title, UIKitTheme::osHeading4(), invalid() ? std::optional<QRgb>(kInvalidRed) : std::nullopt), 1);
  column->addLayout(header);
  column->addStretch(1);
  if (!config_.description.isEmpty()) {
    auto* d = new OutlinedText(config_.description, UIKitTheme::osBodyLarge().withWeight(300), std::nullopt);
    d->setContentsMargins(8, 8, 8, 8);
    column->addWidget(d);
    column->addStretch(1);
  }
  auto* bottom = new QHBoxLayout;
  if (config_.hash) {
    auto* chips = new QVBoxLayout;
    chips->setSpacing(4);
    chips->addWidget(new UIKitChip({.label = uiKitProjectHashChipText(*config_.hash),
                                    .icon = UIKitIcon::fromCodePoint(0xE212, UIKitIconFamily::light), .color = look.color}),
                     0, Qt::AlignLeft);
    if (config_.secondaryHash) {
      chips->addWidget(new UIKitChip({.label = uiKitProjectHashChipText(*config_.secondaryHash),
                                      .icon = UIKitIcon::fromCodePoint(0xF002, UIKitIconFamily::light), .color = look.color}),
                       0, Qt::AlignLeft);
    }
    bottom->addLayout(chips);
    bottom->addStretch(1);
  }
  if (config_.annotationsCount) {
    bottom->addWidget(config_.annotationsCount, 0, Qt::AlignBottom);
    bottom->addStretch(1);
  }
  if (config_.priceEstimation) {
    bottom->addWidget(config_.priceEstimation, 0, Qt::AlignBottom);
    bottom->addStretch(1);
  }
  if (config_.status) bottom->addWidget(new UIKitWebStatusIndicator({.status = *config_.status, .size = 16}), 0, Qt::AlignBottom);
  column->addLayout(bottom);
  if (config_.metrics) column->addWidget(config_.metrics);

  UIKitWebProjectBaseBlock::Config b;
  b.child = content;
  if (config_.isMenuEnabled) b.menuItems = config_.menuItems;
  b.addItems = config_.addItems;
  b.color = look.color;
  b.showAddStation = config_.showAddStation;
  b.isSelected = config_.isSelected;
  b.forwardArrow = config_.forwardArrow;
  b.isInteractive = config_.isInteractive;
  b.label = look.label;
  b.onTap = config_.onTap;
  b.onMenuOpened = config_.onMenuOpened;
  base_ = new UIKitWebProjectBaseBlock(std::move(b), this);
  setFixedSize(base_->size());
}

void UIKitWebProjectBlock::resizeEvent(QResizeEvent*) { base_->move(0, 0); }

UIKitWebProjectAddBlock::UIKitWebProjectAddBlock(std::vector<UIKitDropdownMenuItem> items, std::function<void()> onPressed,
                                                 QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("os-project-add-block"));
  const QRgb color = UIKitTheme::isDarkMode(this) ? 0xFF41454D : 0xFFB8BABF;
  auto* plus = new QWidget;
  auto* v = new QVBoxLayout(plus);
  v->addWidget(new OsIconView(UIKitIcon::fromCodePoint(0xE59E, UIKitIconFamily::solid), 32, color), 0, Qt::AlignCenter);
  auto* menu = new PopupMenuController(this);
  base_ = new UIKitWebProjectBaseBlock({.child = plus, .color = color, .showAddStation = true, .isSelected = false,
                                        .forwardArrow = true, .isInteractive = true,
                                        .onTap = [onPressed, menu, hasItems = !items.empty()] {
                                          if (onPressed) onPressed();
                                          if (hasItems) menu->toggleMenu();
                                        }},
                                       this);
  if (!items.empty()) {
    auto* dropdown = new UIKitDropdownMenu(base_, std::move(items), menu, {.menuWidth = 200, .showArrow = false}, this);
    dropdown->hide();
  }
  setFixedSize(base_->size());
}

void UIKitWebProjectAddBlock::resizeEvent(QResizeEvent*) {}

}  // namespace ostrel_ui_kit
