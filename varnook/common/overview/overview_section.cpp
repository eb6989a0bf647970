#include "varnook/common/overview/overview_section.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/components/common/os_text_line.h"
#include "ostrel_ui_kit/components/toolbar/ui_kit_web_base_toolbar_button.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"

namespace varnook {

OverviewSection::OverviewSection(QString key, QString title, QWidget* content,
                                 std::optional<ostrel_ui_kit::UIKitIcon> icon, bool compactHeader, QWidget* parent)
    : QWidget(parent), title_(std::move(title)), icon_(std::move(icon)), compactHeader_(compactHeader) {
  setObjectName(key);
  column_ = new QWidget(this);
  auto* column = new QVBoxLayout(column_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  header_ = new ostrel_ui_kit::UIKitWebBaseToolbarButton({}, nullptr, column_);
  header_->setObjectName(key + "-header");
  column->addWidget(header_);
  contentBox_ = new QWidget(column_);
  auto* box = new QVBoxLayout(contentBox_);
  box->setContentsMargins(0, 16, 16, 16);
  content_ = content;
  if (content_) {
    content_->setParent(contentBox_);
    box->addWidget(content_);
  }
  column->addWidget(contentBox_);
  rebuildHeader();
}

QWidget* OverviewSection::header() const { return header_; }

void OverviewSection::setExpanded(bool expanded) {
  expanded_ = expanded;
  contentBox_->setVisible(expanded_);
  rebuildHeader();
  updateGeometry();
  resizeEvent(nullptr);
}

void OverviewSection::rebuildHeader() {
  const auto tokens = ostrel_ui_kit::OstrelTokenTheme::of(this);
  auto* row = new QWidget;
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(0, 0, 8, 0);
  h->setSpacing(8);
  if (icon_) h->addWidget(new ostrel_ui_kit::OsIconView(*icon_, 16, tokens.textSecondary, row));
  const auto style = compactHeader_ ? ostrel_ui_kit::UIKitTheme::osLabelSmall() : tokens.subtitle;
  h->addWidget(new ostrel_ui_kit::OsTextLine(compactHeader_ ? title_.toUpper() : title_, style, tokens.textPrimary, row),
               1);
  h->addWidget(new ostrel_ui_kit::OsIconView(
      ostrel_ui_kit::UIKitIcon::fromCodePoint(expanded_ ? 0xF078 : 0xF054, ostrel_ui_kit::UIKitIconFamily::light), 12.8,
      tokens.textSecondary, row));
  const QRgb raised = ostrel_ui_kit::UIKitColor::getBackground3(this);
  header_->setOptions({.pressedFill = raised,
                       .hoverFill = raised,
                       .height = compactHeader_ ? 45.0 : 48.0,
                       .action = [this] { setExpanded(!expanded_); },
                       .pressOffset = false});
  header_->setContent(row);
  header_->setAccessibleName(title_);
  header_->setAccessibleDescription(expanded_ ? QStringLiteral("expanded") : QStringLiteral("collapsed"));
}

void OverviewSection::resizeEvent(QResizeEvent*) {
  // At most 1500 wide, centred.
  const int w = std::min(width(), 1500);
  const int h = column_->sizeHint().height();
  column_->setGeometry((width() - w) / 2, 0, w, std::max(h, height()));
  setMinimumHeight(h);
}

}  // namespace varnook
