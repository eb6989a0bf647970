#include "varnook/common/page/page_header.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"

namespace varnook {

namespace {

using ostrel_ui_kit::OsTextStyle;
using ostrel_ui_kit::OstrelTokenTheme;
using ostrel_ui_kit::UIKitColor;

constexpr double kMinTabWidth = 160;
constexpr double kIconSize = 16;
constexpr double kMaxContentWidth = 1500;

const OsTextStyle& tabLabelStyle() { return ostrel_ui_kit::UIKitTheme::osLabelSmall(); }

OsTextStyle badgeStyle() {
  OsTextStyle s = tabLabelStyle();
  s.fontSize = 10;
  return s;
}

QScrollArea* bareScroller(QWidget* parent, Qt::Orientation orientation) {
  auto* scroll = new QScrollArea(parent);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->viewport()->setAutoFillBackground(false);
  scroll->setAutoFillBackground(false);
  (void)orientation;
  return scroll;
}

}  // namespace

bool pageHeaderBadgeShown(const std::optional<QString>& badge) { return badge && *badge != QStringLiteral("0"); }

double pageHeaderTabWidth(double iconWidth, double titleWidth, std::optional<double> badgeWidth) {
  double width = iconWidth + 8 + 16 + titleWidth + 8;
  if (badgeWidth) width += 24 + *badgeWidth;
  return width;
}

double pageHeaderFittedTabWidth(const std::vector<double>& tabWidths) {
  double result = kMinTabWidth;
  for (double w : tabWidths) {
    if (std::isfinite(w) && w > result) result = std::ceil(w);
  }
  return result;
}

double pageHeaderFittedTabWidth(const std::vector<PageHeaderTab>& tabs) {
  const QFontMetricsF label(tabLabelStyle().toFont());
  const QFontMetricsF badge(badgeStyle().toFont());
  std::vector<double> widths;
  for (const auto& tab : tabs) {
    std::optional<double> badgeWidth;
    if (pageHeaderBadgeShown(tab.badge)) badgeWidth = badge.horizontalAdvance(*tab.badge);
    widths.push_back(pageHeaderTabWidth(kIconSize, label.horizontalAdvance(tab.title.toUpper()), badgeWidth));
  }
  return pageHeaderFittedTabWidth(widths);
}

std::optional<double> pageHeaderRevealOffset(double current, double start, double end, double viewportWidth,
                                             double maxOffset) {
  if (!(viewportWidth > 0) || !std::isfinite(current) || !std::isfinite(start) || !std::isfinite(end)) {
    return std::nullopt;
  }
  const double leading = start;
  const double trailing = end - viewportWidth;
  double next = current;
  if (end - start <= viewportWidth) {
    if (current < trailing) {
      next = trailing;
    } else if (leading >= current) {
      return std::nullopt;
    } else {
      next = leading;
    }
  } else {
    next = leading;
  }
  next = std::clamp(next, 0.0, std::max(0.0, maxOffset));
  if (next == current) return std::nullopt;
  return next;
}

PageHeaderIdentityLayout pageHeaderIdentityLayout(double windowWidth, double blockWidth) {
  PageHeaderIdentityLayout layout;
  layout.stacked = ostrel_ui_kit::osWindowClass(windowWidth) == ostrel_ui_kit::OsWindowClass::compact;
  const double w = std::isfinite(blockWidth) ? std::max(blockWidth, 0.0) : 0;
  layout.actionsMaxWidth = layout.stacked ? w : std::max((w - 16) / 2, 0.0);
  return layout;
}

OsTextStyle pageHeaderTitleStyle(const QWidget* context, double windowWidth) {
  const auto tokens = OstrelTokenTheme::of(context);
  return ostrel_ui_kit::osWindowClass(windowWidth) == ostrel_ui_kit::OsWindowClass::compact ? tokens.heading
                                                                                           : tokens.headline;
}

PageHeaderTabView::PageHeaderTabView(PageHeaderTab tab, double width, bool compact, QWidget* parent)
    : QAbstractButton(parent), tab_(std::move(tab)), width_(width), compact_(compact) {
  setObjectName(tab_.key);
  setFixedSize(sizeHint());
  setToolTip({});
  setAccessibleName(tab_.title);
  setAccessibleDescription(tab_.isSelected ? QStringLiteral("selected") : QString());
  setFocusPolicy(tab_.onTap ? Qt::StrongFocus : Qt::NoFocus);
  setCursor(tab_.onTap ? Qt::PointingHandCursor : Qt::ArrowCursor);
  setAttribute(Qt::WA_Hover);
  connect(this, &QAbstractButton::clicked, this, [this] {
    // A copy: the tap usually navigates, which may rebuild the header and delete this tab.
    if (auto tap = tab_.onTap) tap();
  });
}

QSize PageHeaderTabView::sizeHint() const {
  return QSize(static_cast<int>(std::ceil(width_)), compact_ ? 40 : 48);
}

QRgb PageHeaderTabView::accentColor() const {
  return tab_.selectedColor.value_or(OstrelTokenTheme::of(this).brandPalette.primary);
}

void PageHeaderTabView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const auto tokens = OstrelTokenTheme::of(this);
  if (underMouse() && tab_.onTap && !tab_.isSelected) {
    p.fillRect(rect().adjusted(0, 0, 0, -2), QColor::fromRgba(UIKitColor::getBackground3(this)));
  }
  const QRgb ink = tab_.isSelected ? tokens.textPrimary : tokens.textSecondary;
  const QRgb iconInk = tab_.isSelected ? accentColor() : tokens.textSecondary;
  // Content centred: glyph, 8, title, then the badge.
  const QFont font = tabLabelStyle().toFont();
  const QFontMetricsF fm(font);
  const QString title = tab_.title.toUpper();
  const bool badge = pageHeaderBadgeShown(tab_.badge);
  const QFont badgeFont = badgeStyle().toFont();
  const QFontMetricsF bm(badgeFont);
  const double badgeWidth = badge ? bm.horizontalAdvance(*tab_.badge) + 12 : 0;
  const double content = kIconSize + 8 + fm.horizontalAdvance(title) + (badge ? 8 + badgeWidth : 0);
  double x = std::max(8.0, (width() - content) / 2);
  const double cy = (height() - 2) / 2.0;
  ostrel_ui_kit::paintUIKitIcon(p, QRectF(x, cy - kIconSize / 2, kIconSize, kIconSize),
                                tab_.isSelected ? tab_.selectedIcon : tab_.icon, iconInk);
  x += kIconSize + 8;
  p.setFont(font);
  p.setPen(QColor::fromRgba(ink));
  const double titleRoom = std::max(0.0, width() - x - 8 - (badge ? 8 + badgeWidth : 0));
  p.drawText(QRectF(x, 0, titleRoom, height() - 2), Qt::AlignVCenter | Qt::AlignLeft,
             fm.elidedText(title, Qt::ElideRight, titleRoom));
  x += std::min(titleRoom, fm.horizontalAdvance(title)) + 8;
  if (badge) {
    const QRectF pill(x, cy - 9, badgeWidth, 18);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(UIKitColor::getBackground3(this)));
    p.drawRoundedRect(pill, 9, 9);
    p.setFont(badgeFont);
    p.setPen(QColor::fromRgba(tokens.textSecondary));
    p.drawText(pill, Qt::AlignCenter, *tab_.badge);
  }
  if (tab_.isSelected) p.fillRect(QRectF(0, height() - 2, width(), 2), QColor::fromRgba(accentColor()));
  if (hasFocus()) {
    p.setPen(QPen(QColor::fromRgba(tokens.brand), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
  }
}

void PageHeaderTabView::focusInEvent(QFocusEvent* event) {
  QAbstractButton::focusInEvent(event);
  update();
}

void PageHeaderTabView::focusOutEvent(QFocusEvent* event) {
  QAbstractButton::focusOutEvent(event);
  update();
}

PageHeaderTabRail::PageHeaderTabRail(std::vector<PageHeaderTab> tabs, double tabWidth, bool compact, bool useRail,
                                     QWidget* parent)
    : QWidget(parent), useRail_(useRail) {
  setObjectName("jx-page-header-tabs");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  scroll_ = bareScroller(this, Qt::Horizontal);
  auto* row = new QWidget;
  auto* rowLayout = new QHBoxLayout(row);
  rowLayout->setContentsMargins(0, 0, 0, 0);
  rowLayout->setSpacing(0);
  int height = 0;
  for (std::size_t i = 0; i < tabs.size(); ++i) {
    if (tabs[i].key.isEmpty()) tabs[i].key = QStringLiteral("jx-page-header-tab-%1").arg(i);
    auto* view = new PageHeaderTabView(tabs[i], tabWidth, compact, row);
    view->installEventFilter(this);
    rowLayout->addWidget(view, 0, Qt::AlignBottom);
    height = std::max(height, view->height());
  }
  rowLayout->addStretch(1);
  scroll_->setWidget(row);
  scroll_->setFixedHeight(height);
  column->addWidget(scroll_);
  if (useRail_) scheduleReveal();
}

std::vector<PageHeaderTabView*> PageHeaderTabRail::tabViews() const {
  const auto found = scroll_->widget()->findChildren<PageHeaderTabView*>(QString(), Qt::FindDirectChildrenOnly);
  return {found.begin(), found.end()};
}

void PageHeaderTabRail::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (useRail_) scheduleReveal();
}

bool PageHeaderTabRail::eventFilter(QObject* watched, QEvent* event) {
  auto* view = qobject_cast<PageHeaderTabView*>(watched);
  if (view && useRail_) {
    if (event->type() == QEvent::FocusIn) {
      focused_ = view;
      scheduleReveal();
    } else if (event->type() == QEvent::FocusOut && focused_ == view) {
      focused_ = nullptr;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void PageHeaderTabRail::scheduleReveal() {
  if (revealScheduled_) return;
  revealScheduled_ = true;
  // After this layout pass, when the row and the viewport have their sizes.
  QTimer::singleShot(0, this, [this] {
    revealScheduled_ = false;
    reveal();
  });
}

void PageHeaderTabRail::reveal() {
  PageHeaderTabView* target = focused_;
  if (!target) {
    for (auto* view : tabViews()) {
      if (view->tab().isSelected) {
        target = view;
        break;
      }
    }
  }
  if (!target) return;
  QScrollBar* bar = scroll_->horizontalScrollBar();
  const auto next = pageHeaderRevealOffset(bar->value(), target->x(), target->x() + target->width(),
                                           scroll_->viewport()->width(), bar->maximum());
  if (next) bar->setValue(static_cast<int>(std::lround(*next)));
}

PageHeader::PageHeader(Options options, QWidget* parent) : QWidget(parent), options_(std::move(options)) {
  setObjectName("jx-page-header");
  column_ = new QWidget(this);
  auto* columnLayout = new QVBoxLayout(column_);
  columnLayout->setContentsMargins(0, 0, 0, 0);
  columnLayout->setSpacing(0);

  auto* area = new QWidget(column_);
  area->setObjectName("jx-page-header-identity-and-actions");
  new QBoxLayout(QBoxLayout::LeftToRight, area);
  area->layout()->setContentsMargins(0, 0, 0, 0);
  columnLayout->addWidget(area, 1);

  // A tall identity scrolls inside the header instead of overflowing it.
  identityScroll_ = bareScroller(area, Qt::Vertical);
  identityScroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  identityArea_ = new QWidget;
  auto* identityColumn = new QVBoxLayout(identityArea_);
  identityColumn->setContentsMargins(0, 0, 0, 0);
  identityColumn->addStretch(1);
  if (options_.identity) {
    if (QWidget* identity = options_.identity()) identityColumn->addWidget(identity);
  }
  identityColumn->addStretch(1);
  identityScroll_->setWidget(identityArea_);

  if (!options_.actions.empty()) {
    actionsScroll_ = bareScroller(area, Qt::Horizontal);
    actionsArea_ = new QWidget;
    actionsArea_->setObjectName("jx-page-header-actions");
    auto* actionsRow = new QHBoxLayout(actionsArea_);
    actionsRow->setContentsMargins(0, 0, 0, 0);
    actionsRow->setSpacing(8);
    for (const auto& build : options_.actions) {
      if (QWidget* action = build ? build() : nullptr) actionsRow->addWidget(action);
    }
    actionsRow->addStretch(1);
    actionsScroll_->setWidget(actionsArea_);
    actionsScroll_->setFixedHeight(actionsArea_->sizeHint().height());
  }

  if (!options_.tabs.empty()) {
    tabWidth_ = options_.fitTabsToText ? pageHeaderFittedTabWidth(options_.tabs) : kMinTabWidth;
    rail_ = new PageHeaderTabRail(options_.tabs, tabWidth_, false, options_.useTabRail, column_);
    columnLayout->addWidget(rail_);
  }
  relayout();
}

void PageHeader::setWindowWidthForTesting(double width) {
  windowWidthForTesting_ = width;
  relayout();
}

double PageHeader::windowWidth() const {
  if (windowWidthForTesting_) return *windowWidthForTesting_;
  return window() ? window()->width() : width();
}

void PageHeader::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  relayout();
}

void PageHeader::relayout() {
  // Inset 16 left, top and right; the content at most 1500 wide, centred.
  const double available = std::max(0, width() - 32);
  const double contentWidth = std::min(available, kMaxContentWidth);
  const int left = 16 + static_cast<int>(std::lround((available - contentWidth) / 2));
  column_->setGeometry(left, 16, static_cast<int>(std::lround(contentWidth)), std::max(0, height() - 16));

  const auto layout = pageHeaderIdentityLayout(windowWidth(), contentWidth);
  if (actionsScroll_) {
    actionsScroll_->setMaximumWidth(static_cast<int>(std::floor(layout.actionsMaxWidth)));
    actionsScroll_->setMinimumWidth(
        std::min(actionsArea_->sizeHint().width(), static_cast<int>(std::floor(layout.actionsMaxWidth))));
  }
  if (stacked_ == layout.stacked) return;
  stacked_ = layout.stacked;
  auto* box = static_cast<QBoxLayout*>(identityScroll_->parentWidget()->layout());
  while (auto* item = box->takeAt(0)) delete item;
  box->setDirection(layout.stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
  box->setSpacing(0);
  box->addWidget(identityScroll_, 1);
  if (actionsScroll_) {
    if (layout.stacked) {
      box->addSpacing(8);
      box->addWidget(actionsScroll_);
      box->addSpacing(8);
    } else {
      box->addSpacing(16);
      box->addWidget(actionsScroll_, 0, Qt::AlignVCenter);
    }
  }
}

PageHeaderSurface::PageHeaderSurface(QWidget* content, QMargins inset, bool bottomBorder, QWidget* parent)
    : QWidget(parent), content_(content), inset_(inset), bottomBorder_(bottomBorder) {
  content_->setParent(this);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QRect PageHeaderSurface::contentRect(int width, int height) const {
  const int available = std::max(0, width - inset_.left() - inset_.right());
  const int contentWidth = std::min(available, static_cast<int>(kMaxContentWidth));
  const int bottom = inset_.bottom() + (bottomBorder_ ? 1 : 0);
  return {inset_.left() + (available - contentWidth) / 2, inset_.top(), contentWidth,
          std::max(0, height - inset_.top() - bottom)};
}

int PageHeaderSurface::heightForWidth(int width) const {
  const int contentWidth = contentRect(width, 0).width();
  const int content = content_->hasHeightForWidth() ? content_->heightForWidth(contentWidth)
                                                    : content_->sizeHint().height();
  return inset_.top() + content + inset_.bottom() + (bottomBorder_ ? 1 : 0);
}

QSize PageHeaderSurface::sizeHint() const {
  const int w = std::max(width(), content_->sizeHint().width() + inset_.left() + inset_.right());
  return {w, heightForWidth(w)};
}

void PageHeaderSurface::resizeEvent(QResizeEvent*) { content_->setGeometry(contentRect(width(), height())); }

void PageHeaderSurface::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor::fromRgba(UIKitColor::getWebCanvasColor(this)));
  if (bottomBorder_) {
    p.fillRect(QRect(0, height() - 1, width(), 1), QColor::fromRgba(UIKitColor::getWebBorderColor(this)));
  }
}

PageHeaderIdentityBlock::PageHeaderIdentityBlock(QWidget* identity, std::vector<QWidget*> actions, bool stacked,
                                                 QWidget* parent)
    : QWidget(parent), stacked_(stacked) {
  auto* box = new QBoxLayout(stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, this);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(0);
  if (identity) {
    identity->setParent(this);
    box->addWidget(identity, 1, stacked ? Qt::Alignment() : Qt::AlignVCenter);
  } else {
    box->addStretch(1);
  }
  if (actions.empty()) return;
  // Too many actions scroll rather than wrap.
  actionsScroll_ = bareScroller(this, Qt::Horizontal);
  actionsScroll_->setObjectName("jx-page-header-actions");
  actionsRow_ = new QWidget;
  auto* row = new QHBoxLayout(actionsRow_);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  for (QWidget* action : actions) row->addWidget(action);
  row->addStretch(1);
  actionsScroll_->setWidget(actionsRow_);
  actionsScroll_->setFixedHeight(actionsRow_->sizeHint().height());
  box->addSpacing(16);
  box->addWidget(actionsScroll_, 0, stacked ? Qt::Alignment() : Qt::AlignVCenter);
}

void PageHeaderIdentityBlock::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (!actionsScroll_) return;
  const int limit = stacked_ ? width() : std::max(0, (width() - 16) / 2);
  actionsScroll_->setMaximumWidth(limit);
  actionsScroll_->setMinimumWidth(std::min(actionsRow_->sizeHint().width(), limit));
}

bool PageHeader::compactNatural(const Options& options, double windowWidth, double windowHeight, bool textEnlarged) {
  return options.compactIdentity && pageHeaderHeight(windowWidth, windowHeight, textEnlarged) == 192;
}

PageHeaderSurface* PageHeader::buildTabBar(const Options& options, bool compact) {
  auto* tabs = new QWidget;
  auto* column = new QVBoxLayout(tabs);
  column->setContentsMargins(0, 0, 0, 0);
  if (!options.tabs.empty()) {
    const double width = options.fitTabsToText ? pageHeaderFittedTabWidth(options.tabs) : kMinTabWidth;
    column->addWidget(new PageHeaderTabRail(options.tabs, width, compact, options.useTabRail, tabs));
  }
  auto* bar = new PageHeaderSurface(tabs, QMargins(16, 0, 16, 0), true);
  bar->setObjectName("jx-page-header-tab-bar");
  return bar;
}

HeaderSegments PageHeader::buildSlivers(const Options& options, double windowWidth, double windowHeight,
                                        bool textEnlarged) {
  const bool compact = compactNatural(options, windowWidth, windowHeight, textEnlarged);
  const auto& build = compact ? options.compactIdentity : options.identity;
  std::vector<QWidget*> actions;
  for (const auto& action : options.actions) {
    if (QWidget* view = action ? action() : nullptr) actions.push_back(view);
  }
  // Stacked below the expanded window class or with enlarged text.
  const bool stacked = windowWidth < 840 || textEnlarged;
  auto* block = new PageHeaderIdentityBlock(build ? build() : nullptr, std::move(actions), stacked);
  auto* identity = new PageHeaderSurface(block, compact ? QMargins(16, 8, 16, 4) : QMargins(16, 16, 16, 16), false);
  identity->setObjectName(compact ? "jx-page-header-identity-compact" : "jx-page-header-identity");
  return {identity, buildTabBar(options, compact)};
}

void PageHeader::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor::fromRgba(UIKitColor::getWebCanvasColor(this)));
  p.fillRect(QRect(0, height() - 1, width(), 1), QColor::fromRgba(UIKitColor::getWebBorderColor(this)));
}

}  // namespace varnook
