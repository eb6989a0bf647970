#include "ostrel_ui_kit/components/platform_specific/web/cards/ui_kit_web_list_card.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "ostrel_ui_kit/components/buttons/button_status.h"
#include "ostrel_ui_kit/components/platform_specific/web/cards/os_accent_foreground.h"
#include "ostrel_ui_kit/components/platform_specific/web/common/os_web_keys.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/icons/ui_kit_icon.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"

namespace ostrel_ui_kit {

namespace {
constexpr double kCellGap = 16;
constexpr double kIndicator = 20 + 8;  // glyph and its space, always kept
constexpr double kLeftPadding = 8;
}  // namespace

void UIKitWebListCardScrollGroup::setOffset(double offset) {
  offset = std::max(0.0, offset);
  if (offset == offset_) return;
  offset_ = offset;
  Q_EMIT offsetChanged(offset_);
}

UIKitListCardLayout uiKitListCardLayout(double available, const std::vector<double>& columnWidths, int cellCount,
                                        const StretchConfig& stretch) {
  UIKitListCardLayout out;
  double sum = 0;
  for (double w : columnWidths) sum += w;
  out.minWidth = sum + kCellGap * cellCount + 31;
  out.rowWidth = std::max(available, out.minWidth);
  out.scrolls = available < out.minWidth;
  double fixed = 0;
  int stretching = 0;
  for (int i = 0; i < cellCount; ++i) {
    const bool s = std::find(stretch.indexes.begin(), stretch.indexes.end(), i) != stretch.indexes.end();
    if (s) {
      ++stretching;
    } else {
      fixed += i < static_cast<int>(columnWidths.size()) ? columnWidths[static_cast<size_t>(i)] : 0;
    }
  }
  const double inner = out.rowWidth - kIndicator - kLeftPadding - kCellGap * cellCount;
  const double share = stretching > 0 ? std::max(0.0, (inner - fixed) / stretching) : 0;
  for (int i = 0; i < cellCount; ++i) {
    const bool s = std::find(stretch.indexes.begin(), stretch.indexes.end(), i) != stretch.indexes.end();
    out.cellWidths.push_back(s ? share : (i < static_cast<int>(columnWidths.size()) ? columnWidths[static_cast<size_t>(i)] : 0));
  }
  return out;
}

UIKitWebListCard::UIKitWebListCard(Config config, QWidget* parent) : QWidget(parent), config_(std::move(config)) {
  setObjectName(QStringLiteral("os-list-card"));
  if (config_.cells.size() > 5) config_.cells.resize(5);
  content_ = new QWidget(this);
  content_->setObjectName(QStringLiteral("os-list-card-content"));
  content_->setAttribute(Qt::WA_TransparentForMouseEvents, false);
  int height = 0;
  for (QWidget* c : config_.cells) {
    c->setParent(content_);
    height = std::max(height, c->sizeHint().height());
  }
  setMinimumHeight(height + 1);
  group_ = config_.scrollGroup;
  if (group_) connect(group_, &UIKitWebListCardScrollGroup::offsetChanged, this, [this] { relayout(); });
  if (config_.onOpen) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
  }
}

void UIKitWebListCard::relayout() {
  layout_ = uiKitListCardLayout(width(), config_.columnWidths, static_cast<int>(config_.cells.size()), config_.stretchConfig);
  const double maxOffset = std::max(0.0, layout_.rowWidth - width());
  const double offset = group_ ? std::min(group_->offset(), maxOffset) : 0;
  content_->setGeometry(static_cast<int>(std::lround(-offset)), 0, static_cast<int>(std::ceil(layout_.rowWidth)), height() - 1);
  double x = kIndicator + kLeftPadding;
  for (size_t i = 0; i < config_.cells.size(); ++i) {
    QWidget* c = config_.cells[i];
    const int w = static_cast<int>(std::lround(layout_.cellWidths[i]));
    const int h = std::min(c->sizeHint().height(), content_->height());
    c->setGeometry(static_cast<int>(std::lround(x)), (content_->height() - h) / 2, w, h);
    x += layout_.cellWidths[i] + kCellGap;
  }
  update();
}

void UIKitWebListCard::resizeEvent(QResizeEvent*) { relayout(); }

void UIKitWebListCard::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const double offset = content_->x();
  const QRectF row(offset + kIndicator, 0, layout_.rowWidth - kIndicator, height() - 1);
  p.fillRect(row, QColor::fromRgba(defaultButtonBaseColor(this, ButtonStatus::idle)));
  if (highlighted()) {
    const QRgb brand = osBrandAccent(this);
    p.fillRect(row, QColor::fromRgba(osWithAlpha(brand, 0.1)));
    p.setPen(QPen(QColor::fromRgba(brand), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(row.adjusted(0.5, 0.5, -0.5, -0.5));
    paintUIKitIcon(p, QRectF(offset, (height() - 1 - 20) / 2.0, 20, 20),
                   UIKitIcon{QStringLiteral("Circle"), UIKitIconFamily::light, 0xE122}, OstrelTokenTheme::of(this).brandText);
  }
}

void UIKitWebListCard::enterEvent(QEnterEvent*) {
  if (!config_.onOpen) return;
  hovered_ = true;
  update();
}

void UIKitWebListCard::leaveEvent(QEvent*) {
  if (!hovered_) return;
  hovered_ = false;
  update();
}

void UIKitWebListCard::focusInEvent(QFocusEvent*) {
  focused_ = static_cast<bool>(config_.onOpen);
  update();
}

void UIKitWebListCard::focusOutEvent(QFocusEvent*) {
  focused_ = false;
  update();
}

void UIKitWebListCard::mouseReleaseEvent(QMouseEvent* e) {
  if (config_.onOpen && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) {
    auto open = config_.onOpen;
    open();
    return;
  }
  QWidget::mouseReleaseEvent(e);
}

void UIKitWebListCard::keyPressEvent(QKeyEvent* e) {
  if (config_.onOpen && osIsActivateKey(e)) {
    auto open = config_.onOpen;
    open();
    return;
  }
  QWidget::keyPressEvent(e);
}

void UIKitWebListCard::wheelEvent(QWheelEvent* e) {
  // Sideways wheel (or Shift with the wheel) moves every row of the list together.
  const QPoint d = e->angleDelta();
  const int dx = d.x() != 0 ? d.x() : ((e->modifiers() & Qt::ShiftModifier) ? d.y() : 0);
  if (!group_ || dx == 0 || !layout_.scrolls) return QWidget::wheelEvent(e);
  const double maxOffset = std::max(0.0, layout_.rowWidth - width());
  group_->setOffset(std::min(maxOffset, group_->offset() - dx / 2.0));
  e->accept();
}

}  // namespace ostrel_ui_kit
