#include "varnook/common/views/page_status_views.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "varnook/common/views/guarded_action.h"
#include "varnook/i18n/generated/l10n.h"

namespace varnook {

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
  auto* column = centredColumn(this);
  message_ = new QLabel(message, this);
  message_->setAlignment(Qt::AlignCenter);
  message_->setWordWrap(true);
  column->addWidget(message_);
  button_ = new QPushButton(buttonLabel, this);
  button_->setObjectName(buttonKey);
  button_->setMinimumHeight(48);
  column->addWidget(button_, 0, Qt::AlignCenter);
  connect(button_, &QPushButton::clicked, this, [action = std::move(onRetry)] { runGuarded(action); });
}

UniversalNotFoundView::UniversalNotFoundView(std::function<void()> onGoHome, QWidget* parent) : QWidget(parent) {
  auto* column = centredColumn(this);
  auto* icon = new QLabel(QStringLiteral("\u26A0"), this);
  QFont big = icon->font();
  big.setPointSizeF(big.pointSizeF() * 3);
  icon->setFont(big);
  icon->setAlignment(Qt::AlignCenter);
  column->addWidget(icon);
  auto* title = new QLabel(QStringLiteral("Not Found"), this);
  QFont heading = title->font();
  heading.setWeight(QFont::DemiBold);
  heading.setPointSizeF(heading.pointSizeF() * 1.5);
  title->setFont(heading);
  title->setAlignment(Qt::AlignCenter);
  column->addWidget(title);
  auto* text = new QLabel(QStringLiteral("This page is not available."), this);
  text->setAlignment(Qt::AlignCenter);
  column->addWidget(text);
  button_ = new QPushButton(QStringLiteral("Go Home"), this);
  button_->setObjectName("jx-not-found-go-home");
  column->addWidget(button_, 0, Qt::AlignCenter);
  connect(button_, &QPushButton::clicked, this, [action = std::move(onGoHome)] { runGuarded(action); });
}

}  // namespace varnook
