#include "varnook/common/toolbar/toolbar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>

#include "ostrel_ui_kit/components/buttons/ui_kit_button.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "varnook/common/toolbar/toolbar_buttons.h"
#include "varnook/i18n/generated/l10n.h"

#include <algorithm>

namespace varnook {

namespace {

QWidget* region(const std::vector<QWidget*>& items, Qt::Alignment alignment, const char* name, QWidget* parent) {
  auto* host = new QWidget(parent);
  host->setObjectName(name);
  auto* row = new QHBoxLayout(host);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  row->setAlignment(alignment | Qt::AlignVCenter);
  for (QWidget* item : items) {
    if (!item) continue;
    item->setParent(host);
    row->addWidget(item);
  }
  return host;
}

// A named row of buttons without gaps.
QWidget* tightRow(const char* name, QWidget* parent) {
  auto* row = new QWidget(parent);
  row->setObjectName(name);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  return row;
}

}  // namespace

ToolbarRegionGeometry toolbarRegionGeometry(QSize bar, QSize left, QSize center, QSize right) {
  const int w = std::max(bar.width(), 0);
  const int h = std::max(bar.height(), 0);
  const int leftW = std::clamp(left.width(), 0, w);
  const int rightW = std::clamp(right.width(), 0, w);
  const int side = std::max(leftW, rightW);
  const int centerW = std::clamp(center.width(), 0, std::clamp(w - 2 * side, 0, w));
  auto vcentred = [h](int x, int width, int height) {
    const int hh = std::clamp(height, 0, h);
    return QRect(x, (h - hh) / 2, width, hh);
  };
  return {vcentred(0, leftW, left.height()), vcentred((w - centerW) / 2, centerW, center.height()),
          vcentred(w - rightW, rightW, right.height())};
}

ToolbarRegionLayout::ToolbarRegionLayout(QWidget* left, QWidget* center, QWidget* right, QWidget* parent)
    : QLayout(parent) {
  setContentsMargins(0, 0, 0, 0);
  for (QWidget* w : {left, center, right}) addWidget(w);
}

ToolbarRegionLayout::~ToolbarRegionLayout() {
  for (auto* item : items_) delete item;
}

void ToolbarRegionLayout::addItem(QLayoutItem* item) {
  if (items_.size() < 3) {
    items_.push_back(item);
  } else {
    delete item;  // only the three regions belong here
  }
}

int ToolbarRegionLayout::count() const { return static_cast<int>(items_.size()); }

QLayoutItem* ToolbarRegionLayout::itemAt(int index) const {
  return index >= 0 && index < count() ? items_[static_cast<std::size_t>(index)] : nullptr;
}

QLayoutItem* ToolbarRegionLayout::takeAt(int index) {
  if (index < 0 || index >= count()) return nullptr;
  auto* item = items_[static_cast<std::size_t>(index)];
  items_.erase(items_.begin() + index);
  return item;
}

QSize ToolbarRegionLayout::sizeHint() const {
  int width = 0, height = 0;
  for (auto* item : items_) {
    width += item->sizeHint().width();
    height = std::max(height, item->sizeHint().height());
  }
  return {width, height};
}

QSize ToolbarRegionLayout::minimumSize() const { return {0, sizeHint().height()}; }

void ToolbarRegionLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  if (items_.size() != 3) return;
  const auto g = toolbarRegionGeometry(rect.size(), items_[0]->sizeHint(), items_[1]->sizeHint(),
                                       items_[2]->sizeHint());
  items_[0]->setGeometry(g.left.translated(rect.topLeft()));
  items_[1]->setGeometry(g.center.translated(rect.topLeft()));
  items_[2]->setGeometry(g.right.translated(rect.topLeft()));
}

int Toolbar::preferredHeight(const std::optional<QSize>& signInAllocation) {
  return signInAllocation ? signInAllocation->height() + 4 : 52;
}

const std::vector<std::pair<QString, QString>>& toolbarMarketingLinks() {
  static const std::vector<std::pair<QString, QString>> links = {{"Platform", "platform"},
                                                                  {"Models", "models"},
                                                                  {"Developers", "developers"},
                                                                  {"Pricing", "pricing"},
                                                                  {"Company", "company"}};
  return links;
}

Toolbar::Toolbar(Options options, QWidget* parent) : QWidget(parent), options_(std::move(options)) {
  setObjectName("jx-toolbar");
  setFixedHeight(preferredHeight(options_.signInAllocation));
  options_.flags.scrollableRegions = options_.flags.scrollableRegions || options_.scrollableRegions;
  auto keep = [](const std::vector<QWidget*>& items, std::vector<QPointer<QWidget>>& into) {
    for (QWidget* item : items)
      if (item) into.emplace_back(item);
  };
  keep(options_.leftItems, pageLeft_);
  keep(options_.centerItems, pageCenter_);
  keep(options_.rightItems, pageRight_);
  for (auto* list : {&pageLeft_, &pageCenter_, &pageRight_})
    for (auto& item : *list) item->setParent(this);
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 1);  // room for the bottom border line
  rebuild();
}

Toolbar::~Toolbar() = default;

ToolbarViewer Toolbar::viewer() const {
  if (!options_.applicationItems) return {options_.customer, false, options_.customer};
  const auto& user = options_.environment.user;
  if (!user) return {};
  return {user->customer, user->coworker, true};
}

ToolbarMeasures Toolbar::measures(int width) const {
  const auto& env = options_.environment;
  double windowWidth = env.windowWidth.value_or(window() ? window()->width() : width);
  return {windowWidth, static_cast<double>(width), env.textScale, env.fullScreen};
}

void Toolbar::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The breakpoints follow the bar's own width: rebuild only when they move an item.
  if (options_.applicationItems && composeToolbar(options_.flags, viewer(), measures(width()), pageShape()) !=
                                       composition_)
    rebuild();
}

ToolbarPageItemsShape Toolbar::pageShape() const {
  ToolbarPageItemsShape shape{static_cast<int>(pageLeft_.size()), static_cast<int>(pageCenter_.size()),
                              static_cast<int>(pageRight_.size()), true};
  for (const auto& item : pageRight_) {
    const auto kind = item ? item->property("toolbarItemKind").toString() : QString();
    if (kind != QLatin1String("thumbnailControls") && kind != QLatin1String("export"))
      shape.rightOnlyThumbnailOrExport = false;
  }
  return shape;
}

void Toolbar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor::fromRgba(ostrel_ui_kit::UIKitColor::getAppToolbarColor(this)));
  p.fillRect(QRect(0, height() - 1, width(), 1), QColor::fromRgba(ostrel_ui_kit::UIKitColor::getWebBorderColor(this)));
}

QWidget* Toolbar::item(const QString& key) const {
  if (!content_) return nullptr;
  return content_->findChild<QWidget*>(key);
}

void Toolbar::rebuild() {
  const auto shape = pageShape();
  const int barWidth = width() > 0 ? width() : (window() && window() != this ? window()->width() : 1280);
  composition_ = composeToolbar(options_.flags, viewer(), measures(barWidth), shape);

  // Page items move to the new regions before the old ones go.
  auto collect = [&](const std::vector<ToolbarAppItem>& kinds, QWidget* parent) {
    std::vector<QWidget*> out;
    for (auto kind : kinds) {
      auto place = [&](std::vector<QPointer<QWidget>>& page) {
        for (auto& item : page)
          if (item) out.push_back(item);
      };
      if (kind == ToolbarAppItem::pageLeftItems) {
        place(pageLeft_);
      } else if (kind == ToolbarAppItem::pageCenterItems) {
        place(pageCenter_);
      } else if (kind == ToolbarAppItem::pageRightItems) {
        place(pageRight_);
      } else if (options_.applicationItems) {
        if (QWidget* w = appItem(kind, parent)) out.push_back(w);
      }
    }
    return out;
  };
  auto* content = new QWidget(this);
  const bool scrolling = composition_.scrollable;
  left_ = region(collect(composition_.left, content), Qt::AlignLeft, "jx-toolbar-left", content);
  center_ = region(collect(composition_.center, content), Qt::AlignHCenter, "jx-toolbar-center", content);
  right_ = region(collect(composition_.right, content), Qt::AlignRight, "jx-toolbar-right", content);
  auto* contentLayout = new QHBoxLayout(content);
  contentLayout->setContentsMargins(0, 0, 0, 0);
  scroll_ = nullptr;
  if (scrolling) {
    scroll_ = new QScrollArea(content);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll_->setWidgetResizable(true);
    scroll_->viewport()->setAutoFillBackground(false);
    auto* row = new QWidget(scroll_);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    // Spaced apart: as wide as the bar when everything fits, wider (and scrolling) otherwise.
    rowLayout->addWidget(left_);
    rowLayout->addStretch(1);
    rowLayout->addWidget(center_);
    rowLayout->addStretch(1);
    rowLayout->addWidget(right_);
    scroll_->setWidget(row);
    contentLayout->addWidget(scroll_);
  } else {
    auto* host = new QWidget(content);
    new ToolbarRegionLayout(left_, center_, right_, host);
    contentLayout->addWidget(host);
  }
  if (content_) {
    layout()->removeWidget(content_);
    content_->hide();
    content_->deleteLater();
  }
  content_ = content;
  layout()->addWidget(content_);
  content_->show();
}

QWidget* Toolbar::appItem(ToolbarAppItem kind, QWidget* parent) {
  using I = ToolbarAppItem;
  using ostrel_ui_kit::UIKitIconFromString;
  const auto& env = options_.environment;
  const bool darkTheme = ostrel_ui_kit::UIKitTheme::isDarkMode(this);
  auto icon = [](const char* name) { return UIKitIconFromString::get(QString::fromLatin1(name)); };
  auto iconButton = [&](const char* key, const QString& tooltip, const char* iconName, std::function<void()> action) {
    ToolbarButtonConfig c;
    c.key = QString::fromLatin1(key);
    c.tooltip = tooltip;
    c.icon = icon(iconName);
    c.action = std::move(action);
    return new ToolbarButton(c, parent);
  };
  const QString logomark = darkTheme ? "assets/marks/logomarkWhite.svg" : "assets/marks/logomarkBlack.svg";
  switch (kind) {
    case I::titleBarSpacer: {
      auto* spacer = new ToolbarTitleBarSpacer(parent);
      return spacer;
    }
    case I::menuButton: {
      ToolbarButtonConfig c;
      c.key = "jx-toolbar-main-menu-button";
      if (!env.user) {
        // Anonymous: the product mark alone, nothing to open.
        c.markAsset = logomark;
        c.tooltip = {};
        return new ToolbarButton(c, parent);
      }
      c.tooltip = text(&i18n::S::homeButtonTooltip, "Main menu");
      if (composition_.leadingSearch) {
        c.icon = icon("lightBars");
      } else {
        c.markAsset = logomark;
        c.chevron = true;
        c.size = QSize(68, 51);
      }
      if (composition_.menuNavigationDocked) {
        c.action = env.toggleSidebar;
      } else {
        c.action = env.toggleNavigation;
        c.onHover = env.hoverNavigation;
      }
      auto* b = new ToolbarButton(c, parent);
      if (composition_.menuNavigationDocked) b->setProperty("navigationDocked", *composition_.menuNavigationDocked);
      return b;
    }
    case I::homeButton: {
      ToolbarButtonConfig c;
      c.key = "jx-toolbar-home-button";
      c.tooltip = text(&i18n::S::leftMenuHomeTitle, "Home");
      c.markAsset = composition_.compact ? logomark
                                         : (darkTheme ? "assets/marks/horizontalWhite.svg"
                                                      : "assets/marks/horizontalBlack.svg");
      c.markHeight = composition_.compact ? 24 : 20;
      c.size = QSize(composition_.compact ? 51 : 130, 51);
      c.action = env.goHome;
      return new ToolbarButton(c, parent);
    }
    case I::marketingLinks: {
      auto* row = tightRow("jx-toolbar-marketing", parent);
      auto* layout = static_cast<QHBoxLayout*>(row->layout());
      if (composition_.compact) {
        std::vector<ToolbarMenuEntry> entries;
        for (const auto& [label, path] : toolbarMarketingLinks()) {
          ToolbarMenuEntry e;
          e.key = path;
          e.label = label;
          if (env.openMarketingPage) e.action = [open = env.openMarketingPage, path = path] { open(path); };
          entries.push_back(e);
        }
        ToolbarMenuEntry divider;
        divider.kind = ToolbarMenuEntry::Kind::divider;
        entries.push_back(divider);
        ToolbarMenuEntry github;
        github.key = "github";
        github.label = "Ostrel on GitHub";
        github.icon = icon("github");
        github.action = env.openGithub;
        entries.push_back(github);
        const bool dark = toolbarThemeIsDark(env.account.themeMode, env.platformDark);
        ToolbarMenuEntry theme;
        theme.key = "theme";
        theme.label = dark ? "Switch to light mode" : "Switch to dark mode";
        theme.icon = icon(dark ? "lightMoon" : "lightSun");
        if (env.setTheme)
          theme.action = [set = env.setTheme, target = toolbarThemeToggleTarget(env.account.themeMode, env.platformDark)] {
            set(target);
          };
        entries.push_back(theme);
        layout->addWidget(new ToolbarCommandMenu({.menuId = "public",
                                                  .triggerKey = "jx-toolbar-public-menu",
                                                  .tooltip = text(&i18n::S::homeButtonTooltip, "Main menu"),
                                                  .icon = icon("lightBars"),
                                                  .entries = std::move(entries)},
                                                 row));
      } else {
        for (const auto& [label, path] : toolbarMarketingLinks()) {
          ToolbarButtonConfig c;
          c.key = "jx-toolbar-marketing-" + path;
          c.label = label;
          c.size = QSize(100, 35);
          if (env.openMarketingPage) c.action = [open = env.openMarketingPage, path = path] { open(path); };
          layout->addWidget(new ToolbarButton(c, row));
        }
      }
      return row;
    }
    case I::navigationButtons: {
      auto* row = tightRow("jx-toolbar-navigation-buttons", parent);
      auto* layout = static_cast<QHBoxLayout*>(row->layout());
      layout->addWidget(iconButton("jx-toolbar-back", "Back", "lightArrowLeft", env.goBack));
      layout->addWidget(iconButton("jx-toolbar-forward", "Forward", "lightArrowRight", env.goForward));
      return row;
    }
    case I::leadingSearch: {
      auto* search = new ToolbarSearchControl(text(&i18n::S::globalSearch_placeholder, "Search or jump to..."),
                                              env.openSearch, false, parent);
      search->setObjectName("jx-leading-search");
      return search;
    }
    case I::centerSearch:
      return new ToolbarSearchControl(text(&i18n::S::globalSearch_placeholder, "Search or jump to..."), env.openSearch,
                                      true, parent);
    case I::notifications:
      return iconButton("jx-toolbar-notifications", "Notifications", "lightBell", env.openNotifications);
    case I::continueReviewing:
      return nullptr;  // shown by the review feature once it exists; nothing to continue yet
    case I::addNew:
      return new ToolbarCommandMenu({.menuId = "create",
                                     .triggerKey = "jx-toolbar-create-trigger",
                                     .tooltip = text(&i18n::S::common_create, "Create"),
                                     .icon = icon("lightPlus"),
                                     .entries = buildCreateMenuEntries(env.createActions),
                                     .isContextCurrent = env.createContextCurrent},
                                    parent);
    case I::help:
      return iconButton("jx-toolbar-help-button", "Help", "lightCircleQuestion", env.openHelp);
    case I::coworkerLessons:
      return iconButton("jx-toolbar-coworker-lessons", text(&i18n::S::coworkerYourLessons, "Your Lessons"), "lightBook",
                        env.openLessons);
    case I::coworkerWallet:
      return iconButton("jx-toolbar-coworker-wallet", text(&i18n::S::coworkerYourPay, "Your Pay"), "lightDollarSign",
                        env.openWallet);
    case I::bugReport:
      return iconButton("jx-toolbar-bug-report", "Report a bug", "lightBug", env.reportBug);
    case I::contactSupport:
      return iconButton("jx-toolbar-contact-support", "Contact support", "lightHeadset", env.contactSupport);
    case I::profile: {
      if (!env.user) return nullptr;
      const auto& user = *env.user;
      return new ToolbarCommandMenu(
          {.menuId = "account",
           .triggerKey = "jx-toolbar-account-trigger",
           .tooltip = text(&i18n::S::settings_category_account, "Account"),
           .avatarName = user.displayName.isEmpty() ? user.username : user.displayName,
           .avatarUid = user.uid,
           .entries = buildAccountMenuEntries(user, env.account, env.accountActions),
           .isContextCurrent = env.accountContextCurrent},
          parent);
    }
    case I::github:
      return iconButton("jx-toolbar-github-button", "Ostrel on GitHub", "github", env.openGithub);
    case I::themeToggle: {
      const bool dark = toolbarThemeIsDark(env.account.themeMode, env.platformDark);
      std::function<void()> action;
      if (env.setTheme)
        action = [set = env.setTheme, target = toolbarThemeToggleTarget(env.account.themeMode, env.platformDark)] {
          set(target);
        };
      return iconButton("jx-toolbar-theme-toggle-button", dark ? "Switch to light mode" : "Switch to dark mode",
                        dark ? "lightMoon" : "lightSun", std::move(action));
    }
    case I::signIn: {
      auto* host = new QWidget(parent);
      auto* layout = new QHBoxLayout(host);
      layout->setContentsMargins(8, 0, 8, 0);
      ostrel_ui_kit::UIKitButtonTypeOneConfig c;
      c.label = text(&i18n::S::publicViewer_signIn, "Log In").toUpper();
      c.width = 100;
      c.height = toolbarSignInHeight(options_.signInAllocation);
      c.action = env.signIn;
      c.enabled = static_cast<bool>(env.signIn);
      auto* button = ostrel_ui_kit::makeUIKitButtonTypeOne(c, host);
      button->setObjectName("jx-toolbar-sign-in-button");
      if (options_.signInAllocation) button->setMaximumWidth(options_.signInAllocation->width());
      layout->addWidget(button);
      return host;
    }
    case I::pageLeftItems:
    case I::pageCenterItems:
    case I::pageRightItems:
      return nullptr;
  }
  return nullptr;
}

QString Toolbar::text(QString (i18n::S::*message)() const, const char* english) const {
  const i18n::S* s = i18n::S::maybeOf(this);
  return s ? (s->*message)() : QString::fromUtf8(english);
}

ToolbarTitleBarSpacer::ToolbarTitleBarSpacer(QWidget* parent) : QWidget(parent) {
  setObjectName("jx-toolbar-title-bar-spacer");
  setFixedSize(93, 51);
}

void ToolbarTitleBarSpacer::paintEvent(QPaintEvent*) {
  // Room for the window's own buttons, closed by a hairline.
  QPainter p(this);
  p.fillRect(QRect(92, 8, 1, height() - 16), QColor::fromRgba(ostrel_ui_kit::UIKitColor::getWebBorderColor(this)));
}

ToolbarTitle::ToolbarTitle(const QString& title, QWidget* parent) : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(16, 0, 16, 2);
  auto* label = new QLabel(title.toUpper(), this);
  label->setAlignment(Qt::AlignCenter);
  row->addWidget(label);
}

}  // namespace varnook
