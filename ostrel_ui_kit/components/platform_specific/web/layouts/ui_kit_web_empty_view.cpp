#include "ostrel_ui_kit/components/platform_specific/web/layouts/ui_kit_web_empty_view.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <cmath>

#include "ostrel_ui_kit/components/buttons/ui_kit_button.h"
#include "ostrel_ui_kit/components/buttons/ui_kit_push_button.h"
#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/os_text_style.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"

namespace ostrel_ui_kit {

UIKitWebEmptyView::UIKitWebEmptyView(Config config, QWidget* parent) : QWidget(parent), config_(std::move(config)) {
  setObjectName(QStringLiteral("os-empty-view"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  column_ = new QWidget(this);
  column_->setMaximumWidth(420);
  auto* v = new QVBoxLayout(column_);
  v->setContentsMargins(24, 48, 24, 48);
  v->setSpacing(0);
  if (config_.icon) {
    icon_ = new OsIconView(*config_.icon, 44, UIKitColor::getForeground4(this), column_);
    v->addWidget(icon_, 0, Qt::AlignHCenter);
    v->addSpacing(24);
  }
  title_ = new QLabel(config_.title, column_);
  title_->setObjectName(QStringLiteral("os-empty-view-title"));
  title_->setTextFormat(Qt::PlainText);
  title_->setAlignment(Qt::AlignHCenter);
  title_->setWordWrap(true);
  v->addWidget(title_);
  if (config_.description && !config_.description->isEmpty()) {
    v->addSpacing(12);
    description_ = new QLabel(*config_.description, column_);
    description_->setObjectName(QStringLiteral("os-empty-view-description"));
    description_->setTextFormat(Qt::PlainText);
    description_->setAlignment(Qt::AlignHCenter);
    description_->setWordWrap(true);
    v->addWidget(description_);
  }
  if (config_.actionLabel && config_.onAction) {
    v->addSpacing(32);
    UIKitButtonTypeOneConfig b;
    b.action = config_.onAction;
    b.label = *config_.actionLabel;
    b.width = 150;
    b.height = 40;
    b.fillColor = UIKitColor::getWebCardColor(this);
    b.borderColor = UIKitColor::getWebBorderColor(this);
    b.textColor = OstrelTokenTheme::of(this).brandText;
    button_ = makeUIKitButtonTypeOne(b, column_);
    button_->setObjectName(QStringLiteral("os-empty-view-action"));
    v->addWidget(button_, 0, Qt::AlignHCenter);
  }
  outer->addWidget(column_, 0, Qt::AlignCenter);
  if (config_.asSliver) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  } else if (config_.minHeight) {
    setMinimumHeight(static_cast<int>(std::ceil(*config_.minHeight)));
  }
  restyle();
  connect(&OstrelTokenTheme::instance(), &OstrelTokenTheme::changed, this, &UIKitWebEmptyView::restyle);
}

void UIKitWebEmptyView::restyle() {
  osStyleLabel(title_, UIKitTheme::osHeading4(), UIKitColor::getForeground1(this));
  if (description_) osStyleLabel(description_, UIKitTheme::osBodyRegular(), UIKitColor::getForeground3(this));
  if (icon_) icon_->setColor(UIKitColor::getForeground4(this));
}

void UIKitWebEmptyView::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() == QEvent::ParentChange) restyle();
}

}  // namespace ostrel_ui_kit
