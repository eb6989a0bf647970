#include "ostrel_ui_kit/components/platform_specific/web/list/ui_kit_list_items.h"

#include <QFontMetricsF>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <limits>

#include "ostrel_ui_kit/components/common/os_motion.h"
#include "ostrel_ui_kit/components/platform_specific/web/cards/os_accent_foreground.h"
#include "ostrel_ui_kit/components/platform_specific/web/common/os_web_keys.h"
#include "ostrel_ui_kit/components/platform_specific/web/toolbar_button/ui_kit_web_text_button.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"

namespace ostrel_ui_kit {

namespace {
constexpr double kMinShrinkSize = 12;

QFont sizedFont(const OsTextStyle& style, double size) { return style.withSize(size).toFont(); }

bool fits(const QString& text, const OsTextStyle& style, double size, double width) {
  const QFont font = sizedFont(style, size);
  const QStringList lines = osWrapText(text, font, width, 2);
  return lines.isEmpty() || !lines.last().endsWith(QChar(0x2026));
}
}  // namespace

OsAutoShrinkText::OsAutoShrinkText(QString text, OsTextStyle style, QRgb color, QWidget* parent)
    : QWidget(parent), text_(std::move(text)), style_(std::move(style)), color_(color) {
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

double OsAutoShrinkText::fittedSize(double width) const {
  double size = style_.fontSize;
  while (size - 1 >= kMinShrinkSize && !fits(text_, style_, size, width)) size -= 1;
  return size;
}

QSize OsAutoShrinkText::sizeHint() const {
  const QFontMetricsF fm(style_.toFont());
  return QSize(static_cast<int>(std::ceil(fm.horizontalAdvance(text_))) + 1, heightForWidth(10000));
}

int OsAutoShrinkText::heightForWidth(int width) const {
  const double size = fittedSize(width);
  const OsTextStyle s = style_.withSize(size);
  const int lines = static_cast<int>(std::max<qsizetype>(1, osWrapText(text_, s.toFont(), width, 2).size()));
  return static_cast<int>(std::ceil(lines * s.lineHeightPx()));
}

void OsAutoShrinkText::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const OsTextStyle s = style_.withSize(fittedSize(width()));
  const QFont font = s.toFont();
  p.setFont(font);
  p.setPen(QColor::fromRgba(color_));
  double y = 0;
  for (const QString& line : osWrapText(text_, font, width(), 2)) {
    p.drawText(QRectF(0, y, width(), s.lineHeightPx()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line);
    y += s.lineHeightPx();
  }
}

// ---------------------------------------------------------------------------------------------

OsSwitch::OsSwitch(bool value, std::function<void(bool)> onChanged, double scale, QWidget* parent)
    : QWidget(parent), value_(value), onChanged_(std::move(onChanged)) {
  setObjectName(QStringLiteral("os-switch"));
  setFixedSize(static_cast<int>(std::lround(51 * scale)), static_cast<int>(std::lround(31 * scale)));
  if (onChanged_) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
  } else {
    setFocusPolicy(Qt::NoFocus);
  }
}

void OsSwitch::setValue(bool value) {
  if (value_ == value) return;
  value_ = value;
  update();
}

void OsSwitch::flip() {
  if (!onChanged_) return;
  auto changed = onChanged_;
  changed(!value_);
}

void OsSwitch::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
  const double r = track.height() / 2;
  QRgb trackColor = value_ ? osBrandAccent(this) : UIKitColor::getBorder2(this);
  if (!onChanged_) trackColor = osWithAlpha(trackColor, 0.5);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor::fromRgba(trackColor));
  p.drawRoundedRect(track, r, r);
  const double d = track.height() - 4;
  const double x = value_ ? track.right() - 2 - d : track.left() + 2;
  p.setBrush(Qt::white);
  p.drawEllipse(QRectF(x, track.top() + 2, d, d));
  if (hasFocus()) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor::fromRgba(osBrandAccent(this)), 2));
    p.drawRoundedRect(track, r, r);
  }
}

void OsSwitch::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) {
    flip();
    return;
  }
  QWidget::mouseReleaseEvent(e);
}

void OsSwitch::keyPressEvent(QKeyEvent* e) {
  if (onChanged_ && osIsActivateKey(e)) {
    flip();
    return;
  }
  QWidget::keyPressEvent(e);
}

// ---------------------------------------------------------------------------------------------

UIKitListItemSectionHeader::UIKitListItemSectionHeader(const QString& title, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("os-list-section-header"));
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 40, 0, 0);
  v->setSpacing(0);
  v->addWidget(new OsAutoShrinkText(title, UIKitTheme::osHeading3(), UIKitColor::getTextColor(this)));
  v->addSpacing(8);
  auto* divider = new QFrame;
  divider->setFrameShape(QFrame::HLine);
  divider->setFixedHeight(1);
  QPalette pal = divider->palette();
  pal.setColor(QPalette::WindowText, QColor::fromRgba(UIKitColor::getWebBorderColor(this)));
  divider->setPalette(pal);
  v->addWidget(divider);
}

namespace {
// Title (weight 500), a 6-pixel gap and the subtitle, both shrinking to fit.
QVBoxLayout* titleColumn(const std::optional<QString>& title, const std::optional<QString>& subtitle, bool gapAlways,
                         QWidget* owner) {
  auto* v = new QVBoxLayout;
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(0);
  if (title) v->addWidget(new OsAutoShrinkText(*title, UIKitTheme::osBodyRegular().withWeight(500), UIKitColor::getTextColor(owner)));
  if (gapAlways || title || subtitle) v->addSpacing(6);
  if (subtitle) v->addWidget(new OsAutoShrinkText(*subtitle, UIKitTheme::osBodySmall(), UIKitColor::getForeground3(owner)));
  return v;
}
}  // namespace

UIKitListItem::UIKitListItem(std::optional<QString> title, std::optional<QString> subtitle, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("os-list-item"));
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 24, 0, 0);
  v->setSpacing(0);
  v->addLayout(titleColumn(title, subtitle, false, this));
}

UIKitListItemWithChild::UIKitListItemWithChild(Config config, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("os-list-item-with-child"));
  auto* h = new QHBoxLayout(this);
  h->setContentsMargins(0, 24, 0, 0);
  h->setSpacing(16);
  h->addLayout(titleColumn(config.title, config.subtitle, true, this), 1);
  if (config.trailing) {
    h->addWidget(config.trailing, 0, Qt::AlignVCenter);
  } else {
    switch_ = new OsSwitch(config.value, config.onChanged, 0.8);
    h->addWidget(switch_, 0, Qt::AlignVCenter);
  }
}

UIKitWebListView::UIKitWebListView(int count, std::function<QWidget*(int)> builder, QWidget* parent)
    : QWidget(parent), count_(builder ? std::max(0, count) : 0), builder_(std::move(builder)) {
  setObjectName(QStringLiteral("os-list-view"));
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(0);
}

void UIKitWebListView::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  QAbstractScrollArea* area = nullptr;
  for (QWidget* w = parentWidget(); w && !area; w = w->parentWidget()) {
    auto* candidate = qobject_cast<QAbstractScrollArea*>(w);
    if (candidate && candidate->viewport()->isAncestorOf(this)) area = candidate;
  }
  if (area != area_) {
    if (area_) {
      area_->viewport()->removeEventFilter(this);
      area_->verticalScrollBar()->disconnect(this);
    }
    area_ = area;
    viewport_ = area ? area->viewport() : nullptr;
    if (area_) {
      area_->viewport()->installEventFilter(this);
      connect(area_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { scheduleFill(); });
    }
  }
  scheduleFill();
}

bool UIKitWebListView::eventFilter(QObject* watched, QEvent* e) {
  // Compared untyped: the viewport's events still arrive while its scroll area is torn down.
  if (viewport_ && watched == viewport_.data() && (e->type() == QEvent::Resize || e->type() == QEvent::LayoutRequest)) {
    scheduleFill();
  }
  return false;
}

void UIKitWebListView::scheduleFill() {
  if (fillPending_ || next_ >= count_) return;
  fillPending_ = true;
  // After the pending layouts, so that the list's place in the viewport is current.
  QTimer::singleShot(0, this, [this] {
    fillPending_ = false;
    fill();
  });
}

void UIKitWebListView::fill() {
  // Without a scrolling page there is no viewport to stop at.
  int limit = std::numeric_limits<int>::max();
  if (area_) {
    QWidget* viewport = area_->viewport();
    limit = viewport->height() + kCacheExtent - mapTo(viewport, QPoint(0, 0)).y();
  }
  auto* v = static_cast<QVBoxLayout*>(layout());
  while (next_ < count_ && extent_ < limit) {
    QWidget* child = nullptr;
    osCallSafely([&] { child = builder_(next_); });
    ++next_;
    if (!child) continue;
    v->addWidget(child);
    const int w = std::max(width(), 1);
    const int hint = child->hasHeightForWidth() ? child->heightForWidth(w) : child->sizeHint().height();
    extent_ += std::clamp(hint, child->minimumHeight(), child->maximumHeight());
  }
  updateGeometry();
}

HorizontalGap::HorizontalGap(double width, QWidget* parent) : QWidget(parent) {
  setFixedSize(static_cast<int>(std::lround(width)), 0);
}

}  // namespace ostrel_ui_kit
