#include "varnook/common/views/page_status_views.h"

#include <QLabel>
#include <QProgressBar>
#include <QScrollArea>
#include <QVBoxLayout>

#include "ostrel_ui_kit/components/buttons/ui_kit_button.h"
#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"

#include "varnook/common/views/guarded_action.h"
#include "varnook/i18n/generated/l10n.h"

namespace varnook {

namespace {

}  // namespace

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

namespace {

QVBoxLayout* centredColumn(QWidget* host) {
  auto* column = new QVBoxLayout(host);
  column->setAlignment(Qt::AlignCenter);
  column->setSpacing(16);
  return column;
}

}  // namespace

JxProgressIndicator::JxProgressIndicator(QWidget* parent, int size) : QWidget(parent) {
  auto* column = centredColumn(this);
  auto* bar = new QProgressBar(this);
  bar->setRange(0, 0);  // busy
  bar->setTextVisible(false);
  bar->setFixedSize(size, size);
  column->addWidget(bar, 0, Qt::AlignCenter);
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
