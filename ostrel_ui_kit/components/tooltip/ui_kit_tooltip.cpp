#include "ostrel_ui_kit/components/tooltip/ui_kit_tooltip.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"

namespace ostrel_ui_kit {
namespace {

class TooltipBubble : public QWidget {
 public:
  TooltipBubble(const QString& text, QRgb fill, std::optional<QRgb> border, QRgb textColor, const OsTextStyle& style,
                double padding, double maxWidth)
      : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint),
        text_(text), fill_(fill), border_(border), textColor_(textColor), font_(style.toFont()), padding_(padding) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const QFontMetricsF fm(font_);
    const QRectF r = fm.boundingRect(QRectF(0, 0, maxWidth, 1e6), Qt::TextWordWrap, text_);
    resize(qCeil(r.width() + 2 * padding_), qCeil(r.height() + 2 * padding_));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(border_ ? QPen(QColor::fromRgba(*border_), 1) : Qt::NoPen);
    p.setBrush(QColor::fromRgba(fill_));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    p.setFont(font_);
    p.setPen(QColor::fromRgba(textColor_));
    p.drawText(QRectF(rect()).adjusted(padding_, padding_, -padding_, -padding_), Qt::TextWordWrap, text_);
  }

 private:
  QString text_;
  QRgb fill_;
  std::optional<QRgb> border_;
  QRgb textColor_;
  QFont font_;
  double padding_;
};

}  // namespace

UIKitTooltip* UIKitTooltip::attach(QWidget* child, const UIKitTooltipOptions& options) {
  if (!child || options.message.isEmpty()) return nullptr;
  return new UIKitTooltip(child, options);
}

UIKitTooltip::UIKitTooltip(QWidget* child, const UIKitTooltipOptions& options)
    : QObject(child), child_(child), options_(options) {
  wait_ = new QTimer(this);
  wait_->setSingleShot(true);
  connect(wait_, &QTimer::timeout, this, &UIKitTooltip::showNow);
  child->installEventFilter(this);
  child->setAccessibleDescription(options.message);
}

UIKitTooltip::~UIKitTooltip() { delete bubble_.data(); }

bool UIKitTooltip::isShowing() const { return bubble_ && bubble_->isVisible(); }

QRgb UIKitTooltip::backgroundColor() const {
  return options_.background.value_or(UIKitColor::getTextColor(child_));
}

QRgb UIKitTooltip::textColor() const {
  if (options_.textStyle && options_.textStyle->color) return *options_.textStyle->color;
  return UIKitColor::getAppCardColor(child_);
}

void UIKitTooltip::showNow() {
  if (!child_ || !child_->isVisible()) return;
  hideNow();
  const OsTextStyle style = options_.textStyle.value_or(UIKitTheme::osLabelMedium().withHeight(std::nullopt));
  auto* bubble = new TooltipBubble(options_.message, backgroundColor(), options_.borderColor, textColor(), style,
                                   options_.padding.value_or(4), options_.maxWidth);
  bubble_ = bubble;
  const QPoint centre = child_->mapToGlobal(child_->rect().center());
  const int offset = qRound(options_.verticalOffset);
  int y = options_.preferBelow ? centre.y() + offset : centre.y() - offset - bubble->height();
  if (const QScreen* screen = child_->screen()) {
    const QRect area = screen->availableGeometry();
    // Flip to the other side when the preferred one has no room.
    if (options_.preferBelow && y + bubble->height() > area.bottom()) y = centre.y() - offset - bubble->height();
    if (!options_.preferBelow && y < area.top()) y = centre.y() + offset;
  }
  bubble->move(centre.x() - bubble->width() / 2, y);
  bubble->show();
}

void UIKitTooltip::hideNow() {
  wait_->stop();
  if (bubble_) {
    bubble_->hide();
    bubble_->deleteLater();
  }
  bubble_.clear();
}

bool UIKitTooltip::eventFilter(QObject* watched, QEvent* e) {
  if (watched == child_) {
    switch (e->type()) {
      case QEvent::Enter: wait_->start(std::max(0, options_.waitMs)); break;
      case QEvent::Leave:
      case QEvent::MouseButtonPress:
      case QEvent::Hide:
      case QEvent::WindowDeactivate: hideNow(); break;
      default: break;
    }
  }
  return QObject::eventFilter(watched, e);
}

}  // namespace ostrel_ui_kit
