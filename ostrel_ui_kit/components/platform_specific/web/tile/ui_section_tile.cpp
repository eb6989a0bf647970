#include "ostrel_ui_kit/components/platform_specific/web/tile/ui_section_tile.h"

#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "ostrel_ui_kit/components/chips/ui_kit_chip.h"
#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/components/common/os_text_line.h"
#include "ostrel_ui_kit/components/platform_specific/web/cards/os_accent_foreground.h"
#include "ostrel_ui_kit/components/platform_specific/web/common/os_web_keys.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"

namespace ostrel_ui_kit {

namespace {

// The expansion arrow: a chevron pointing down, turned half a turn while open.
class Arrow : public QWidget {
 public:
  Arrow() { setFixedSize(24, 24); }
  bool open = false;
  QRgb color = 0;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(width() / 2.0, height() / 2.0);
    if (open) p.rotate(180);
    paintUIKitIcon(p, QRectF(-7, -7, 14, 14), UIKitIcon::fromCodePoint(0xF078, UIKitIconFamily::light), color);
  }
};

// A round 37 × 37 box that clips its one child to a circle.
class RoundBox : public QWidget {
 public:
  RoundBox() {
    setFixedSize(37, 37);
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->setAlignment(Qt::AlignCenter);
    QPainterPath path;
    path.addEllipse(QRectF(0, 0, 37, 37));
    setMask(QRegion(path.toFillPolygon().toPolygon()));
  }
};

}  // namespace

UIKitSectionTile::UIKitSectionTile(Config config, QWidget* parent) : QWidget(parent), config_(std::move(config)) {
  setObjectName(QStringLiteral("os-section-tile"));
  expanded_ = config_.initiallyExpanded;
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  header_ = new QWidget;
  header_->setObjectName(QStringLiteral("os-section-tile-header"));
  header_->setFocusPolicy(Qt::StrongFocus);
  header_->setCursor(Qt::PointingHandCursor);
  header_->installEventFilter(this);
  header_->setMinimumHeight(45);
  if (!config_.wrapTitle) header_->setFixedHeight(45);
  auto* row = new QHBoxLayout(header_);
  const QMargins pad = config_.tilePadding.value_or(QMargins(0, 0, 16, 0));
  row->setContentsMargins(pad.left() + 12, pad.top() + (config_.wrapTitle ? 4 : 0), pad.right(),
                          pad.bottom() + (config_.wrapTitle ? 4 : 0));
  row->setSpacing(0);
  if (config_.iconConfig) {
    iconBox_ = new RoundBox;
    row->addWidget(iconBox_);
    row->addSpacing(8);
  }
  const OsTextStyle titleStyle = config_.titleStyle.value_or(UIKitTheme::osLabelSmall());
  auto* title = new OsTextLine(config_.title.toUpper(), titleStyle, titleStyle.color.value_or(UIKitColor::getTextColor(this)));
  row->addWidget(title, 1);
  row->addSpacing(8);
  if (config_.trailingLabel) {
    UIKitChip::Config c;
    c.label = *config_.trailingLabel;
    c.color = config_.trailingLabelColor ? config_.trailingLabelColor : config_.iconColor;
    c.bordered = true;
    c.borderColor = 0x00000000;
    c.borderRadius = config_.wrapTitle ? 4 : 9999;
    c.wrap = config_.wrapTitle;
    chip_ = new UIKitChip(c);
    chip_->setObjectName(QStringLiteral("os-section-tile-chip"));
    row->addWidget(chip_);
    row->addSpacing(8);
  }
  arrow_ = new Arrow;
  row->addWidget(arrow_);
  column->addWidget(header_);

  band_ = new QWidget;
  band_->setObjectName(QStringLiteral("os-section-tile-band"));
  bandLayout_ = new QVBoxLayout(band_);
  bandLayout_->setContentsMargins(16, 16, 16, 16);
  bandLayout_->setSpacing(0);
  column->addWidget(band_);
  band_->hide();
  rebuildHeaderIcon();
  if (expanded_) {
    expanded_ = false;
    setExpanded(true);
  }
}

QRgb UIKitSectionTile::bandColor() const {
  if (config_.transparentBackground) return 0x00000000;
  return config_.childBackgroundColor.value_or(osWithAlpha(UIKitColor::getWebCardColor(this), 0.5));
}

QRgb UIKitSectionTile::headerBackground() const {
  return config_.transparentBackground ? 0x00000000 : osWithAlpha(UIKitColor::getWebCardColor(this), 0.25);
}

void UIKitSectionTile::rebuildHeaderIcon() {
  auto* arrow = static_cast<Arrow*>(arrow_);
  arrow->open = expanded_;
  arrow->color = expanded_ ? config_.iconColor.value_or(osWithAlpha(UIKitColor::getTextColor(this), 0.5))
                           : config_.collapsedIconColor.value_or(UIKitColor::getForeground3(this));
  arrow->update();
  if (!iconBox_ || !config_.iconConfig || !config_.iconConfig->builder) return;
  for (auto* child : iconBox_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) delete child;
  QWidget* icon = config_.iconConfig->builder(this, expanded_, config_.collapsedIconColor.value_or(UIKitColor::getForeground3(this)));
  if (icon) iconBox_->layout()->addWidget(icon);
}

void UIKitSectionTile::setExpanded(bool expanded) {
  if (expanded_ == expanded) return;
  if (expanded && config_.onExpand) {
    auto onExpand = config_.onExpand;
    onExpand();
  }
  expanded_ = expanded;
  // Children exist only while the section is open.
  for (QWidget* c : children_) delete c;
  children_.clear();
  if (expanded_ && config_.children) {
    children_ = config_.children();
    for (QWidget* c : children_) bandLayout_->addWidget(c);
  }
  band_->setVisible(expanded_);
  rebuildHeaderIcon();
  updateGeometry();
  update();
}

void UIKitSectionTile::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(header_->geometry(), QColor::fromRgba(headerBackground()));
  if (band_->isVisible()) {
    const QRect band = band_->geometry();
    p.fillRect(band, QColor::fromRgba(bandColor()));
    p.fillRect(QRect(band.left(), band.bottom(), band.width(), 1), QColor::fromRgba(UIKitColor::getWebBorderColor(this)));
  }
  if (headerFocus_ && header_->hasFocus()) {
    p.fillRect(QRect(0, header_->geometry().bottom() - 1, width(), 2), QColor::fromRgba(osBrandAccent(this)));
  }
}

bool UIKitSectionTile::eventFilter(QObject* watched, QEvent* e) {
  if (watched == header_) {
    if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
      setExpanded(!expanded_);
      return true;
    }
    if (e->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(e);
      if (osIsActivateKey(k)) {
        setExpanded(!expanded_);
        return true;
      }
    }
    if (e->type() == QEvent::FocusIn) {
      const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
      headerFocus_ = r != Qt::MouseFocusReason && r != Qt::ActiveWindowFocusReason;
      update();
    }
    if (e->type() == QEvent::FocusOut) update();
  }
  return QWidget::eventFilter(watched, e);
}

}  // namespace ostrel_ui_kit
