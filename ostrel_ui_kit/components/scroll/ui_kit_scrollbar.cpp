#include "ostrel_ui_kit/components/scroll/ui_kit_scrollbar.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

#include "ostrel_ui_kit/components/common/os_motion.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"

namespace ostrel_ui_kit {

// The floating bar: paints the thumb and lets it be dragged.
class UIKitScrollbarThumb : public QWidget {
 public:
  explicit UIKitScrollbarThumb(UIKitScrollbar* owner) : QWidget(owner), owner_(owner) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    const QRectF thumb = owner_->thumbRect();
    if (thumb.isEmpty() || owner_->opacity_ <= 0) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(owner_->opacity_);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(owner_->thumbColor()));
    const double r = std::min(thumb.width(), thumb.height()) / 2;  // fully rounded
    p.drawRoundedRect(thumb, r, r);
  }
  void mousePressEvent(QMouseEvent* e) override {
    const QRectF thumb = owner_->thumbRect();
    if (e->button() != Qt::LeftButton || !thumb.contains(e->position())) return QWidget::mousePressEvent(e);
    dragging_ = true;
    grabPos_ = along(e->position());
    grabValue_ = owner_->controller()->value();
    e->accept();
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (!dragging_) return QWidget::mouseMoveEvent(e);
    QScrollBar* sb = owner_->controller();
    const QRectF thumb = owner_->thumbRect();
    const bool vertical = owner_->options_.orientation == Qt::Vertical;
    const double track = (vertical ? height() : width()) - 2 * UIKitScrollbar::kEdgePadding;
    const double travel = track - (vertical ? thumb.height() : thumb.width());
    if (travel <= 0) return;
    const double delta = (along(e->position()) - grabPos_) / travel * (sb->maximum() - sb->minimum());
    sb->setValue(grabValue_ + static_cast<int>(std::lround(delta)));
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    dragging_ = false;
    QWidget::mouseReleaseEvent(e);
  }

 private:
  double along(QPointF p) const { return owner_->options_.orientation == Qt::Vertical ? p.y() : p.x(); }
  UIKitScrollbar* owner_;
  bool dragging_ = false;
  double grabPos_ = 0;
  int grabValue_ = 0;
};

UIKitScrollbar::UIKitScrollbar(QWidget* child, Options options, QWidget* parent)
    : QWidget(parent), options_(options) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  area_ = qobject_cast<QAbstractScrollArea*>(child);
  if (!area_) {
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->viewport()->setAutoFillBackground(false);
    column_ = new QWidget;
    column_->setAutoFillBackground(false);
    content_ = child;
    if (content_) content_->setParent(column_);
    area->setWidget(column_);
    column_->installEventFilter(this);
    area_ = area;
  }
  layout->addWidget(area_);
  area_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

  bar_ = new UIKitScrollbarThumb(this);
  bar_->raise();
  osFollowTheme(bar_);
  fadeDelay_ = new QTimer(this);
  fadeDelay_->setSingleShot(true);
  fade_ = new QVariantAnimation(this);
  connect(fade_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    opacity_ = v.toDouble();
    bar_->update();
  });
  connect(fadeDelay_, &QTimer::timeout, this, [this] {
    if (OsMotion::reduced()) {
      opacity_ = 0;
      bar_->update();
      return;
    }
    fade_->stop();
    fade_->setStartValue(opacity_);
    fade_->setEndValue(0.0);
    fade_->setDuration(kFadeMs);
    fade_->start();
  });
  QScrollBar* sb = controller();
  connect(sb, &QScrollBar::valueChanged, this, &UIKitScrollbar::onScrolled);
  connect(sb, &QScrollBar::rangeChanged, bar_, [this] { bar_->update(); });
  opacity_ = options_.thumbVisibility ? 1.0 : 0.0;
  placeBar();
}

QScrollBar* UIKitScrollbar::controller() const {
  return options_.orientation == Qt::Vertical ? area_->verticalScrollBar() : area_->horizontalScrollBar();
}

QWidget* UIKitScrollbar::bar() const { return bar_; }

QRgb UIKitScrollbar::thumbColor() const { return osWithAlpha(UIKitColor::getTextColor(this), 0.4); }

double UIKitScrollbar::thumbOpacity() const { return opacity_; }

QRectF UIKitScrollbar::thumbRect() const {
  const QScrollBar* sb = controller();
  const double range = sb->maximum() - sb->minimum();
  if (range <= 0) return {};
  const bool vertical = options_.orientation == Qt::Vertical;
  const double length = (vertical ? bar_->height() : bar_->width()) - 2 * kEdgePadding;
  if (length <= 0) return {};
  const double page = sb->pageStep();
  const double thumb = std::min(length, std::max(kMinThumbLength, length * page / (range + page)));
  const double pos = kEdgePadding + (sb->value() - sb->minimum()) / range * (length - thumb);
  return vertical ? QRectF(kEdgePadding, pos, kThickness, thumb) : QRectF(pos, kEdgePadding, thumb, kThickness);
}

void UIKitScrollbar::onScrolled() {
  fade_->stop();
  opacity_ = 1.0;
  bar_->update();
  if (!options_.thumbVisibility) fadeDelay_->start(kFadeDelayMs);
}

void UIKitScrollbar::placeBar() {
  const QMargins in = options_.viewInsets;
  const int band = qRound(kThickness + 2 * kEdgePadding);
  if (options_.orientation == Qt::Vertical) {
    bar_->setGeometry(width() - in.right() - band, in.top(), band, std::max(0, height() - in.top() - in.bottom()));
  } else {
    bar_->setGeometry(in.left(), height() - in.bottom() - band, std::max(0, width() - in.left() - in.right()), band);
  }
  bar_->raise();
}

void UIKitScrollbar::placeColumn() {
  if (!column_ || !content_) return;
  const double available = column_->width();
  const double pad = std::max(0.0, options_.horizontalContentPadding);
  const double box = std::min(available, std::max(0.0, options_.maxContentWidth));
  const double left = std::isfinite(options_.maxContentWidth) ? (available - box) / 2 : 0;
  const int w = std::max(0, qRound(box - 2 * pad));
  const int h = std::max(content_->minimumHeight(), content_->hasHeightForWidth() ? content_->heightForWidth(w)
                                                                                : content_->sizeHint().height());
  content_->setGeometry(qRound(left + pad), 0, w, std::max(0, h));
  if (column_->minimumHeight() != h) column_->setMinimumHeight(std::max(0, h));
}

void UIKitScrollbar::resizeEvent(QResizeEvent* e) {
  placeBar();
  QWidget::resizeEvent(e);
}

bool UIKitScrollbar::eventFilter(QObject* watched, QEvent* e) {
  if (watched == column_ && (e->type() == QEvent::Resize || e->type() == QEvent::LayoutRequest)) placeColumn();
  return QWidget::eventFilter(watched, e);
}

}  // namespace ostrel_ui_kit
