#include "ostrel_ui_kit/components/mobile_header/ui_kit_mobile_header.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "ostrel_ui_kit/components/blur/ui_kit_blur.h"
#include "ostrel_ui_kit/components/common/os_motion.h"
#include "ostrel_ui_kit/components/common/os_paint_text.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"

namespace ostrel_ui_kit {

namespace {
// Words stay whole: the title fits on one line or shrinks, never breaking inside a word.
constexpr int kTitleLines = 1;
}  // namespace

UIKitMobileHeader::UIKitMobileHeader(Config config, QWidget* parent) : QWidget(parent), config_(std::move(config)) {
  osFollowTheme(this);
  if (config_.leading) config_.leading->setParent(this);
  if (config_.titleView) config_.titleView->setParent(this);
  if (config_.bottom) config_.bottom->setParent(this);
  if (config_.flexibleSpace) {
    if (config_.title) {
      config_.flexibleSpace->deleteLater();  // a title replaces the given flexible space
    } else {
      flexible_ = config_.flexibleSpace;
      flexible_->setParent(this);
    }
  }
  if (flexible_) flexible_->lower();
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setFixedHeight(sizeHint().height());
}

OsSystemOverlayStyle UIKitMobileHeader::overlayStyle() const {
  return uiKitMobileHeaderOverlay(config_.systemOverlayStyle, UIKitTheme::isDarkMode(this));
}

QString UIKitMobileHeader::shownTitle() const { return config_.title ? config_.title->toUpper() : QString(); }

double UIKitMobileHeader::titleFontSize() const {
  const OsTextStyle s = UIKitTheme::osButton();
  const double room = std::max(1.0, width() - 2.0 * 72);
  return osAutoSizeFontSize(shownTitle(), s, room, config_.appBarHeight, kTitleLines, 12, s.fontSize > 0 ? s.fontSize : 24);
}

QSize UIKitMobileHeader::sizeHint() const {
  // The header is as tall as the bar it carries (the bottom strip sits inside it).
  return QSize(200, qCeil(config_.appBarHeight));
}

void UIKitMobileHeader::resizeEvent(QResizeEvent*) {
  const int bar = qRound(config_.appBarHeight);
  int bottomHeight = 0;
  if (config_.bottom) {
    bottomHeight = config_.bottom->sizeHint().height();
    config_.bottom->setGeometry(0, height() - bottomHeight, width(), bottomHeight);
  }
  const int barHeight = qMax(0, bar - bottomHeight);
  if (config_.leading) {
    const QSize s = config_.leading->sizeHint().isValid() ? config_.leading->sizeHint() : config_.leading->size();
    config_.leading->setGeometry(4, (barHeight - s.height()) / 2, s.width(), s.height());
  }
  if (config_.titleView) {
    const QSize s = config_.titleView->sizeHint().isValid() ? config_.titleView->sizeHint() : config_.titleView->size();
    config_.titleView->setGeometry(72, (barHeight - s.height()) / 2, qMax(0, width() - 144), s.height());
  }
  if (flexible_) flexible_->setGeometry(rect());
}

void UIKitMobileHeader::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Frosted: what scrolls beneath the bar shows through blurred.
  const QImage behind = osBackdrop(this, kBlurSigma);
  if (!behind.isNull()) p.drawImage(QPoint(0, 0), behind);
  if (config_.backgroundColor) p.fillRect(rect(), QColor::fromRgba(*config_.backgroundColor));
  if (!config_.title) return;
  const OsTextStyle style = UIKitTheme::osButton().withSize(titleFontSize());
  const QRectF titleBox(72, 0, std::max(1.0, width() - 144.0), config_.appBarHeight);
  p.setFont(style.toFont());
  p.setPen(QColor::fromRgba(UIKitColor::getTextColor(this)));
  const double h = osTextBlockHeight(shownTitle(), style, titleBox.width(), kTitleLines);
  osDrawTextBlock(p, QRectF(titleBox.left(), (titleBox.height() - h) / 2, titleBox.width(), h), shownTitle(), style,
                  UIKitColor::getTextColor(this), kTitleLines, Qt::AlignHCenter);
}

UIKitSwitchListTile::UIKitSwitchListTile(QWidget* title, QWidget* subtitle, bool value,
                                         std::function<void(bool)> onChanged, QWidget* parent)
    : QWidget(parent), value_(value), onChanged_(std::move(onChanged)) {
  osFollowTheme(this);
  setFocusPolicy(onChanged_ ? Qt::StrongFocus : Qt::NoFocus);
  if (onChanged_) setCursor(Qt::PointingHandCursor);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(16, 8, 16 + 52, 8);
  auto* column = new QVBoxLayout;
  column->setSpacing(2);
  for (QWidget* w : {title, subtitle}) {
    if (!w) continue;
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(w);
  }
  row->addLayout(column, 1);
  setMinimumHeight(56);
}

QRgb UIKitSwitchListTile::thumbColor() const {
  return value_ ? OstrelTokenTheme::of(this).brand : UIKitColor::getForeground4(this);
}

QRect UIKitSwitchListTile::switchRect() const { return QRect(width() - 16 - 40, (height() - 24) / 2, 40, 24); }

void UIKitSwitchListTile::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), QColor::fromRgba(UIKitColor::getAppCardColor(this)));
  const QRectF track = QRectF(switchRect()).adjusted(0, 4, 0, -4);
  const QRgb thumb = thumbColor();
  p.setPen(Qt::NoPen);
  p.setBrush(QColor::fromRgba(value_ ? osWithAlpha(thumb, 0.5) : osWithAlpha(UIKitColor::getForeground4(this), 0.3)));
  p.drawRoundedRect(track, track.height() / 2, track.height() / 2);
  const double d = 20;
  const double x = value_ ? track.right() - d : track.left();
  p.setBrush(QColor::fromRgba(thumb));
  p.drawEllipse(QRectF(x, track.center().y() - d / 2, d, d));
}

void UIKitSwitchListTile::toggle() {
  if (!onChanged_) return;
  const bool next = !value_;
  osCallSafely([&] { onChanged_(next); });
}

void UIKitSwitchListTile::mousePressEvent(QMouseEvent* e) { e->accept(); }

void UIKitSwitchListTile::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) toggle();
}

void UIKitSwitchListTile::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    toggle();
    return;
  }
  QWidget::keyPressEvent(e);
}

}  // namespace ostrel_ui_kit
