#include "ostrel_ui_kit/components/dialogs/confirm_dialog.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>

#include "ostrel_ui_kit/components/buttons/os_button_content.h"
#include "ostrel_ui_kit/components/buttons/ui_kit_button.h"
#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"

namespace ostrel_ui_kit {

double osAutoSizeFontSize(const QStringList& texts, const OsTextStyle& style, double width, int maxLines,
                          double minSize) {
  if (!(width > 0)) return minSize;
  for (double size = std::floor(style.fontSize); size >= minSize; size -= 1) {
    const OsTextStyle s = style.withSize(size);
    const QFontMetricsF fm(s.toFont());
    const double limit = maxLines * s.lineHeightPx() + 0.5;
    bool fits = true;
    for (const QString& text : texts) {
      const QRectF r = fm.boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap, text);
      // A word wider than the line cannot wrap: it does not fit either.
      if (r.height() > limit || r.width() > width + 0.5) {
        fits = false;
        break;
      }
    }
    if (fits) return size;
  }
  return minSize;
}

MyDialog::MyDialog(QWidget* content, QRgb backgroundColor, QWidget* parent)
    : QWidget(parent), background_(backgroundColor) {
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(24, 20, 24, 24);
  if (content) v->addWidget(content);
}

void MyDialog::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor::fromRgba(background_));
  p.drawRoundedRect(QRectF(rect()), 4, 4);
}

ConfirmDialog::ConfirmDialog(Config config, QWidget* parent) : QWidget(parent), config_(std::move(config)) {
  const QWidget* window = parent ? parent->window() : nullptr;
  width_ = config_.width.value_or(window ? window->width() : 400);
  const double windowHeight = window ? window->height() : 800;
  const OstrelTokens tokens = OstrelTokenTheme::of(parent);
  QRgb primary = tokens.brand;
  if (const UIKitAppTheme* theme = OstrelTokenTheme::instance().currentTheme()) primary = theme->primary;

  auto* body = new QWidget;
  auto* v = new QVBoxLayout(body);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(0);
  // Inner width: the dialog width less the frame's 24 px sides.
  const double inner = std::max(0.0, width_ - 48);

  titleFontSize_ = osAutoSizeFontSize({config_.title}, UIKitTheme::osHeading3(), inner, 2, 20);
  auto* title = osMakeLabel(config_.title, UIKitTheme::osHeading3().withSize(titleFontSize_),
                            UIKitColor::getTextColor(parent));
  title->setWordWrap(true);
  title->setAlignment(Qt::AlignCenter);
  title->setFixedHeight(qRound(62.4));
  v->addWidget(title);
  v->addSpacing(16);

  if (config_.content) {
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(config_.content);
    config_.content->setAutoFillBackground(false);  // the dialog colour shows through
    scroll->setMaximumHeight(qRound(windowHeight / 2));
    v->addWidget(scroll);
  }
  v->addSpacing(32);

  const OsTextStyle buttonStyle = UIKitTheme::osButton();
  QStringList labels{config_.confirmLabel.toUpper()};
  if (!config_.hideCancel) labels << config_.cancelLabel.toUpper();
  // Both labels end at one size.
  buttonFontSize_ = osAutoSizeFontSize(labels, buttonStyle, inner - 8, 2, buttonStyle.fontSize > 0 ? buttonStyle.fontSize : 12);
  const auto labelContent = [&](const QString& text, QRgb color) {
    OsButtonContent::Look look;
    look.label = text;
    look.style = buttonStyle.withSize(buttonFontSize_);
    look.color = color;
    look.multiLine = true;
    look.maxLines = 2;
    return new OsButtonContent(look);
  };
  v->addSpacing(16);
  confirm_ = makeUIKitButtonTypeOne({.action = config_.onConfirm,
                                     .child = labelContent(labels[0], config_.confirmTextColor.value_or(0xFFFFFFFF)),
                                     .width = inner,
                                     .height = 48,
                                     .fillColor = config_.confirmColor.value_or(tokens.brand),
                                     .progress = config_.confirmProgress},
                                    body);
  v->addWidget(confirm_);
  if (!config_.hideCancel) {
    v->addSpacing(16);
    cancel_ = makeUIKitButtonTypeOne({.action = config_.onCancel,
                                      .child = labelContent(labels[1], UIKitColor::getTextColor(parent)),
                                      .width = inner,
                                      .height = 48,
                                      .fillColor = 0x00000000,
                                      .borderColor = UIKitColor::getWebBorderColor(parent)},
                                     body);
    v->addWidget(cancel_);
  }

  frame_ = new MyDialog(body, config_.backgroundColor.value_or(UIKitColor::lighten(primary, 70)), this);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(frame_);
  setFixedWidth(qRound(width_));
}

}  // namespace ostrel_ui_kit
