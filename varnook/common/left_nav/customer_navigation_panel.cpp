#include "varnook/common/left_nav/customer_navigation_panel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/components/common/os_text_line.h"
#include "ostrel_ui_kit/components/scroll/ui_kit_scrollbar.h"
#include "ostrel_ui_kit/components/toolbar/ui_kit_web_base_toolbar_button.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"

namespace varnook {

namespace {

using ostrel_ui_kit::OsIconView;
using ostrel_ui_kit::OsTextLine;
using ostrel_ui_kit::OstrelTokenTheme;
using ostrel_ui_kit::UIKitColor;
using ostrel_ui_kit::UIKitIcon;
using ostrel_ui_kit::UIKitIconFamily;
using ostrel_ui_kit::UIKitWebBaseToolbarButton;

QString memberKey(const char* prefix, LeftNavMenuId id) {
  const auto name = leftNavMenuIdName(id);
  return QString::fromLatin1(prefix) + QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

QHBoxLayout* rowLayout(QWidget* content) {
  auto* row = new QHBoxLayout(content);
  row->setContentsMargins(8, 0, 8, 0);
  row->setSpacing(0);
  return row;
}

}  // namespace

double customerNavigationRowHeight(double windowWidth, double textScale) {
  const double base = windowWidth >= 840 ? 40 : 48;
  const double scale = std::isfinite(textScale) && textScale > 0 ? textScale : 1.0;
  const double text = 13 * scale * 1.43 + 16;
  return std::max(base, text);
}

CustomerNavigationDestination::CustomerNavigationDestination(LeftNavEntry entry, double rowHeight, QWidget* parent)
    : QWidget(parent), entry_(std::move(entry)) {
  setObjectName(memberKey("jx-customer-navigation-", entry_.id));
  const auto tokens = OstrelTokenTheme::of(parent ? parent : this);
  const QRgb fg = foregroundColor();

  auto* content = new QWidget;
  auto* row = rowLayout(content);
  const char32_t glyph = entry_.isActive ? entry_.selectedIcon : entry_.icon;
  row->addWidget(new OsIconView(UIKitIcon::fromCodePoint(glyph, entry_.isActive ? UIKitIconFamily::solid
                                                                                 : UIKitIconFamily::light),
                                16, fg));
  row->addSpacing(12);
  const auto style = tokens.bodySmall.withWeight(entry_.isActive ? tokens.caption.fontWeight : 400);
  auto* title = new OsTextLine(entry_.title, style, fg);
  row->addWidget(title, 1);

  const QRgb raised = UIKitColor::getBackground3(parent ? parent : this);
  UIKitWebBaseToolbarButton::Options options;
  options.idleFill = entry_.isActive ? tokens.brandContainer : 0;
  options.hoverFill = entry_.isActive ? tokens.brandContainer : raised;
  options.pressedFill = entry_.isActive ? tokens.brandContainer : raised;
  options.height = rowHeight;
  options.tooltip = entry_.title;
  options.radius = 4;
  options.pressOffset = false;
  if (isPressable()) options.action = entry_.onPressed;
  button_ = new UIKitWebBaseToolbarButton(options, content, this);
  button_->setObjectName(memberKey("jx-customer-navigation-destination-", entry_.id));
  button_->setAccessibleName(entry_.title);
  button_->setAccessibleDescription(entry_.isActive ? QStringLiteral("selected") : QString());

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(entry_.padding.left(), 2 + entry_.padding.top(), entry_.padding.right(),
                             2 + entry_.padding.bottom());
  column->addWidget(button_);
}

bool CustomerNavigationDestination::isPressable() const { return entry_.isEnabled && entry_.onPressed; }

QRgb CustomerNavigationDestination::foregroundColor() const {
  const auto tokens = OstrelTokenTheme::of(parentWidget() ? parentWidget() : this);
  if (entry_.isActive) return tokens.brandText;
  return isPressable() ? tokens.textPrimary : tokens.textSecondary;
}

CustomerNavigationSection::CustomerNavigationSection(LeftNavEntry entry, QString adminLabel,
                                                     std::vector<QWidget*> children, double rowHeight,
                                                     QWidget* parent)
    : QWidget(parent), entry_(std::move(entry)) {
  setObjectName(memberKey("jx-customer-navigation-", entry_.id));
  const auto tokens = OstrelTokenTheme::of(parent ? parent : this);
  const QRgb secondary = tokens.textSecondary;

  auto* content = new QWidget;
  auto* row = rowLayout(content);
  auto* title = new OsTextLine(entry_.title, tokens.bodySmall, secondary);
  row->addWidget(title, 1);
  if (entry_.showAdminLabel) {
    row->addSpacing(4);
    auto* admin = new OsTextLine(adminLabel, tokens.bodySmall, secondary);
    admin->setObjectName("jx-customer-navigation-admin-label");
    // The label gives way before the title does.
    admin->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    title->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    row->addWidget(admin, 1);
  }
  row->addSpacing(8);
  const char32_t chevron = entry_.isExpanded ? 0xF078 : 0xF054;
  row->addWidget(new OsIconView(UIKitIcon::fromCodePoint(chevron, UIKitIconFamily::light), 11.2, secondary));

  const QRgb raised = UIKitColor::getBackground3(parent ? parent : this);
  UIKitWebBaseToolbarButton::Options options;
  options.hoverFill = raised;
  options.pressedFill = raised;
  options.height = rowHeight;
  options.tooltip = entry_.title;
  options.radius = 4;
  options.pressOffset = false;
  if (isPressable()) {
    options.action = [toggle = entry_.onExpandToggle, expanded = entry_.isExpanded] { toggle(!expanded); };
  }
  button_ = new UIKitWebBaseToolbarButton(options, content, this);
  button_->setObjectName(memberKey("jx-customer-navigation-section-", entry_.id));
  button_->setAccessibleName(entry_.title);
  button_->setAccessibleDescription(entry_.isExpanded ? QStringLiteral("expanded") : QStringLiteral("collapsed"));

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 8, 0, 0);
  column->setSpacing(0);
  column->addWidget(button_);
  for (QWidget* child : children) {
    if (entry_.isExpanded) {
      child->setParent(this);
      column->addWidget(child);
    } else {
      delete child;
    }
  }
}

bool CustomerNavigationSection::isPressable() const {
  return entry_.isEnabled && static_cast<bool>(entry_.onExpandToggle);
}

CustomerNavigationPanel::CustomerNavigationPanel(Options options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)) {
  setObjectName("jx-customer-navigation");
  setFixedWidth(static_cast<int>(std::lround(options_.width.value_or(250))));
  rowHeight_ = customerNavigationRowHeight(options_.windowWidth, options_.textScale);

  auto* outer = new QVBoxLayout(this);
  // Room for the 1-pixel border at the end edge.
  outer->setContentsMargins(0, 0, 1, 0);
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName("jx-customer-navigation-scroll");
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->viewport()->setAutoFillBackground(false);
  scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

  auto* list = new QWidget;
  list->setAutoFillBackground(false);
  auto* column = new QVBoxLayout(list);
  column->setContentsMargins(12, 12, 12, 12);
  column->setSpacing(0);
  for (const auto& entry : options_.entries) column->addWidget(build(entry, list));
  column->addStretch(1);
  if (options_.footer) {
    options_.footer->setParent(list);
    auto* footerBox = new QHBoxLayout();
    footerBox->setContentsMargins(4, 4, 4, 4);  // 16 from the panel with the list's 12
    footerBox->addWidget(options_.footer, 0, Qt::AlignLeft | Qt::AlignBottom);
    footerBox->addStretch(1);
    column->addLayout(footerBox);
  }
  scroll_->setWidget(list);
  // The kit's thin floating scrollbar instead of the platform's.
  outer->addWidget(new ostrel_ui_kit::UIKitScrollbar(scroll_, {}, this));
}

QWidget* CustomerNavigationPanel::build(const LeftNavEntry& entry, QWidget* parent) {
  if (entry.children.empty()) return new CustomerNavigationDestination(entry, rowHeight_, parent);
  std::vector<QWidget*> children;
  if (entry.isExpanded) {
    for (const auto& child : entry.children) children.push_back(build(child, parent));
  }
  return new CustomerNavigationSection(entry, options_.adminLabel, std::move(children), rowHeight_, parent);
}

void CustomerNavigationPanel::setScrollOffset(int offset) { scroll_->verticalScrollBar()->setValue(offset); }

int CustomerNavigationPanel::scrollOffset() const { return scroll_->verticalScrollBar()->value(); }

void CustomerNavigationPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor::fromRgba(UIKitColor::getAppToolbarColor(this)));
  const QRectF edge(width() - 1, 0, 1, height());
  p.fillRect(edge, QColor::fromRgba(UIKitColor::getWebBorderColor(this)));
}

}  // namespace varnook
