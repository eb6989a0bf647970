#include "varnook/common/views/page_status_views.h"

#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "ostrel_ui_kit/components/buttons/ui_kit_button.h"
#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/components/loading/ui_kit_loading.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"

#include "varnook/common/views/guarded_action.h"
#include "varnook/i18n/generated/l10n.h"

namespace varnook {

QVBoxLayout* centredBlock(QWidget* host, int maxWidth) {
  auto* outer = new QVBoxLayout(host);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(host);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->viewport()->setAutoFillBackground(false);
  outer->addWidget(scroll);
  auto* area = new QWidget;
  area->setAutoFillBackground(false);
  auto* centring = new QVBoxLayout(area);
  centring->setContentsMargins(24, 24, 24, 24);
  auto* block = new QWidget(area);
  block->setMaximumWidth(maxWidth);
  auto* column = new QVBoxLayout(block);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  centring->addWidget(block, 0, Qt::AlignCenter);
  scroll->setWidget(area);
  return column;
}

JxProgressIndicator::JxProgressIndicator(QWidget* parent, int size, QString text, bool boxed)
    : QWidget(parent), boxed_(boxed) {
  auto* outer = new QVBoxLayout(this);
  outer->setAlignment(Qt::AlignCenter);
  column_ = new QWidget(this);
  auto* column = new QVBoxLayout(column_);
  column->setContentsMargins(boxed ? 16 : 0, boxed ? 12 : 0, boxed ? 16 : 0, boxed ? 12 : 0);
  column->setSpacing(8);
  column->addWidget(new ostrel_ui_kit::UIKitLoadingIndicator(size, std::nullopt, 4,
                                                             text.isEmpty() ? std::nullopt : std::optional(text),
                                                             column_),
                    0, Qt::AlignCenter);
  if (!text.isEmpty()) {
    const auto tokens = ostrel_ui_kit::OstrelTokenTheme::of(parent ? parent : this);
    column->addWidget(ostrel_ui_kit::osMakeLabel(text, tokens.bodySmall, tokens.textPrimary, column_), 0,
                      Qt::AlignCenter);
  }
  outer->addWidget(column_, 0, Qt::AlignCenter);
}

void JxProgressIndicator::paintEvent(QPaintEvent*) {
  if (!boxed_) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor::fromRgba(
      ostrel_ui_kit::osWithAlpha(ostrel_ui_kit::UIKitColor::getWebCanvasColor(this), 0.8)));
  p.drawRoundedRect(QRectF(column_->geometry()), 4, 4);
}

QWidget* makeJxDisabledActionIndicator(const QString& label, QWidget* parent, double size, double strokeWidth) {
  auto* indicator = new ostrel_ui_kit::UIKitLoadingIndicator(
      size, ostrel_ui_kit::OstrelTokenTheme::of(parent).textPrimary, strokeWidth, label, parent);
  indicator->setAccessibleName(label);
  return indicator;
}

QWidget* makeErrorIconView(QWidget* parent, double size) {
  return new ostrel_ui_kit::OsIconView(
      ostrel_ui_kit::UIKitIcon::fromCodePoint(0xF06A, ostrel_ui_kit::UIKitIconFamily::light), size,
      ostrel_ui_kit::OstrelTokenTheme::of(parent).danger, parent);
}

QWidget* makeNetworkImageError(QWidget* parent, int size) {
  auto* box = new QWidget(parent);
  box->setFixedSize(size, size);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(new ostrel_ui_kit::OsIconView(ostrel_ui_kit::UIKitIconFromString::defaultIcon(), 16,
                                                  ostrel_ui_kit::OstrelTokenTheme::of(parent).textSecondary, box),
                    0, Qt::AlignCenter);
  return box;
}

RetryableErrorView::RetryableErrorView(QString buttonKey, std::function<void()> onRetry, QString message,
                                       QString buttonLabel, QWidget* parent)
    : QWidget(parent) {
  const auto* s = i18n::S::maybeOf(parent);
  if (message.isEmpty()) message = s ? s->publicViewer_couldNotLoadDatasets() : QStringLiteral("Could not load datasets");
  if (buttonLabel.isEmpty()) buttonLabel = s ? s->common_retry() : QStringLiteral("Retry");
  auto* column = centredBlock(this, 420);
  message_ = ostrel_ui_kit::osMakeLabel(message, ostrel_ui_kit::UIKitTheme::osBodyRegular(),
                                        ostrel_ui_kit::UIKitColor::getForeground1(this), this);
  message_->setAlignment(Qt::AlignCenter);
  message_->setWordWrap(true);
  column->addWidget(message_);
  column->addSpacing(24);
  button_ = new ostrel_ui_kit::UIKitButton({.label = buttonLabel,
                                            .style = ostrel_ui_kit::UIKitButtonStyle::secondary,
                                            .size = ostrel_ui_kit::UIKitButtonSize::lg,
                                            .action = [action = std::move(onRetry)] { runGuarded(action); }},
                                           this);
  button_->setObjectName(buttonKey);
  column->addWidget(button_, 0, Qt::AlignCenter);
}

UniversalNotFoundView::UniversalNotFoundView(std::function<void()> onGoHome, QWidget* parent) : QWidget(parent) {
  const auto* s = i18n::S::maybeOf(parent);
  auto* column = centredBlock(this, QWIDGETSIZE_MAX);
  column->addWidget(new ostrel_ui_kit::OsIconView(
                        ostrel_ui_kit::UIKitIcon::fromCodePoint(0xF059, ostrel_ui_kit::UIKitIconFamily::solid), 40,
                        ostrel_ui_kit::OstrelTokenTheme::of(this).textSecondary, this),
                    0, Qt::AlignCenter);
  column->addSpacing(24);
  auto* title = ostrel_ui_kit::osMakeLabel(s ? s->universal_notFound_title() : QStringLiteral("Not Found"),
                                           ostrel_ui_kit::UIKitTheme::osHeading3(),
                                           ostrel_ui_kit::UIKitColor::getForeground1(this), this);
  title->setAlignment(Qt::AlignCenter);
  column->addWidget(title);
  column->addSpacing(8);
  auto* text = ostrel_ui_kit::osMakeLabel(
      s ? s->universal_notFound_subtitle() : QStringLiteral("This page is not available."),
      ostrel_ui_kit::UIKitTheme::osBodyRegular(), ostrel_ui_kit::OstrelTokenTheme::of(this).textSecondary, this);
  text->setAlignment(Qt::AlignCenter);
  column->addWidget(text);
  column->addSpacing(24);
  button_ = new ostrel_ui_kit::UIKitButton({.label = s ? s->universal_notFound_goHome() : QStringLiteral("Go Home"),
                                            .style = ostrel_ui_kit::UIKitButtonStyle::secondary,
                                            .size = ostrel_ui_kit::UIKitButtonSize::lg,
                                            .action = [action = std::move(onGoHome)] { runGuarded(action); }},
                                           this);
  button_->setObjectName("jx-universal-not-found-home-button");
  column->addWidget(button_, 0, Qt::AlignCenter);
}

}  // namespace varnook
