#include "varnook/common/left_nav/left_nav_menu.h"

#include "ostrel_ui_kit/components/platform_specific/web/nav/ui_kit_web_nav.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "ostrel_ui_kit/components/common/os_text_line.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"
#include "platform/app_services/package_info.h"
#include "varnook/common/left_nav/customer_navigation_panel.h"
#include "varnook/common/views/guarded_action.h"
#include "varnook/i18n/generated/l10n.h"

namespace varnook {

namespace {

using Id = LeftNavMenuId;

}  // namespace

LeftNavItemFactory::LeftNavItemFactory(LeftNavBloc* bloc, LeftNavActions actions, const i18n::S* s)
    : bloc_(bloc), actions_(std::move(actions)), s_(s) {}

std::function<void()> LeftNavItemFactory::go(Id id) const {
  if (!actions_.go) return {};
  return [go = actions_.go, id] { go(id); };
}

std::optional<LeftNavEntry> LeftNavItemFactory::simpleItem(Id id, char32_t solid, QString title, char32_t light,
                                                           std::function<void()> onPressed, bool isEnabled) const {
  auto item = bloc_->state().getMenuItem(id);
  if (!item) return std::nullopt;
  LeftNavEntry entry{id, light, solid, std::move(title)};
  entry.isActive = item->isActive;
  entry.isEnabled = isEnabled;
  if (onPressed) {
    // Select, close the overlay, then act; the route change that follows selects again.
    entry.onPressed = [bloc = bloc_, alive = bloc_->aliveToken(), id, track = actions_.trackMenuSelection,
                       action = std::move(onPressed)] {
      if (track) runGuarded([&] { track(std::string(leftNavMenuIdName(id))); });
      if (alive && !bloc->isClosed()) {
        bloc->select(id);
        bloc->send<LeftNavMenuClosingRequested>();
      }
      runGuarded(action);
    };
  }
  return entry;
}

std::optional<LeftNavEntry> LeftNavItemFactory::groupHeaderItem(std::vector<std::optional<LeftNavEntry>> children,
                                                                Id id, char32_t solid, QString title, char32_t light,
                                                                bool showAdminLabel) const {
  auto group = std::dynamic_pointer_cast<const GroupHeaderMenuItem<Id>>(bloc_->state().getMenuItem(id));
  if (!group) return std::nullopt;
  LeftNavEntry entry{id, light, solid, std::move(title)};
  for (auto& child : children)
    if (child) entry.children.push_back(std::move(*child));
  entry.showAdminLabel = showAdminLabel;
  entry.isActive = group->isActive;
  entry.isExpanded = group->isExpanded;
  entry.color = ostrel_ui_kit::OstrelTokenTheme::of(nullptr).textPrimary;
  entry.onExpandToggle = [bloc = bloc_, alive = bloc_->aliveToken(), id](bool) {
    if (alive && !bloc->isClosed()) bloc->toggleExpanded(id);
  };
  return entry;
}

std::vector<LeftNavEntry> LeftNavItemFactory::buildNavItemsTree(bool isCustomer, bool isCoworker, bool isStaff) const {
  auto t = [this](QString (i18n::S::*message)() const, const char* english) {
    return s_ ? (s_->*message)() : QString::fromUtf8(english);
  };
  std::vector<std::optional<LeftNavEntry>> rows;
  if (auto home = simpleItem(Id::home, 0xF015, t(&i18n::S::leftMenuHomeTitle, "Home"), 0xF015, go(Id::home))) {
    home->padding = QMargins(16, 0, 16, 0);
    rows.push_back(std::move(home));
  }
  if (isCoworker) {
    rows.push_back(simpleItem(Id::helpCenter, 0xF059, t(&i18n::S::leftMenuHelpCenter, "Help Center"), 0xF059,
                              go(Id::helpCenter)));
    rows.push_back(groupHeaderItem(
        {simpleItem(Id::coworkerLessons, 0xF02D, t(&i18n::S::coworkerYourLessons, "Your Lessons"), 0xF02D,
                    actions_.openLessons),
         simpleItem(Id::coworkerWallet, 0x24, t(&i18n::S::coworkerYourPay, "Your Pay"), 0x24, actions_.openWallet)},
        Id::coworkerHeader, 0xE533, t(&i18n::S::leftMenuAccount, "Account"), 0xE533));
  }
  if (isCustomer) {
    rows.push_back(groupHeaderItem(
        {simpleItem(Id::datasetsAddNew, 0x2B, t(&i18n::S::leftMenuDatasetsNew, "New dataset"), 0x2B,
                    go(Id::datasetsAddNew)),
         simpleItem(Id::datasetsYourDatasets, 0xF1C0, t(&i18n::S::leftMenuDatasetsMyDatasets, "Your datasets"), 0xF1C0,
                    go(Id::datasetsYourDatasets)),
         simpleItem(Id::slicesYourSlices, 0xF818, t(&i18n::S::slicesYourSlices, "Your slices"), 0xF818,
                    go(Id::slicesYourSlices)),
         simpleItem(Id::datasetsPublicDatasets, 0xF0AC, t(&i18n::S::leftMenuDatasetsPublic, "Public datasets"), 0xF0AC,
                    go(Id::datasetsPublicDatasets))},
        Id::datasetsHeader, 0xF1C0, t(&i18n::S::leftMenuDatasetsTitle, "Datasets"), 0xF1C0));
    rows.push_back(groupHeaderItem(
        {simpleItem(Id::projectsAddNew, 0x2B, t(&i18n::S::leftMenuProjectsNew, "New project"), 0x2B,
                    go(Id::projectsAddNew)),
         simpleItem(Id::projectsYourProjects, 0xF493, t(&i18n::S::leftMenuProjectsMyProjects, "Your projects"), 0xF493,
                    go(Id::projectsYourProjects))},
        Id::projectsHeader, 0xF493, t(&i18n::S::leftMenuProjectsTitle, "Projects"), 0xF493));
  }
  if (isStaff) {
    rows.push_back(groupHeaderItem(
        {simpleItem(Id::analyticsOverview, 0xF201, "Overview", 0xF201, go(Id::analyticsOverview)),
         simpleItem(Id::analyticsActiveUsers, 0xF500, "Active Users", 0xF500, go(Id::analyticsActiveUsers)),
         simpleItem(Id::analyticsSessionReplay, 0xE131, "Session Replay", 0xE131, go(Id::analyticsSessionReplay)),
         simpleItem(Id::analyticsEngagement, 0xF7E4, "Engagement", 0xF7E4, go(Id::analyticsEngagement)),
         simpleItem(Id::analyticsHeatmap, 0xF00A, "Activity Heatmap", 0xF00A, go(Id::analyticsHeatmap))},
        Id::analyticsHeader, 0xF643, QStringLiteral("Analytics"), 0xF643, true));
  }
  std::vector<LeftNavEntry> entries;
  for (auto& row : rows)
    if (row) entries.push_back(std::move(*row));
  return entries;
}

std::vector<LeftNavEntry> LeftNavItemFactory::buildNavItemsFooter(bool isCoworker) const {
  if (!isCoworker) return {};
  auto ranking = simpleItem(Id::userRankings, 0xE561,
                            s_ ? s_->leftMenuCoworkerRanking() : QStringLiteral("Coworker Rankings"), 0xE561, {}, false);
  if (!ranking) return {};
  return {std::move(*ranking)};
}

LeftNavMenuExpanded::LeftNavMenuExpanded(LeftNavBloc* bloc, LeftNavActions actions, std::optional<LeftNavUser> user,
                                         bool isDocked, std::optional<double> width, QWidget* parent)
    : QWidget(parent),
      bloc_(bloc),
      blocAlive_(bloc ? bloc->aliveToken() : platform::AliveToken()),
      actions_(std::move(actions)),
      user_(std::move(user)),
      isDocked_(isDocked),
      width_(width) {
  setObjectName("jx-left-nav");
  // The whole panel takes the pointer, the 24-pixel margin of the overlay included.
  setAttribute(Qt::WA_Hover);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, isDocked_ ? 0 : 24, 0);
  row->setSpacing(0);
  if (QWidget* top = parent ? parent->window() : nullptr) windowWidth_ = top->width();
  if (bloc_) subscription_ = bloc_->listen([this](const LeftNavState&) { rebuild(); });
  connect(&ostrel_ui_kit::OstrelTokenTheme::instance(), &ostrel_ui_kit::OstrelTokenTheme::changed, this,
          [this] { rebuild(); });
  rebuild();
}

void LeftNavMenuExpanded::setUser(std::optional<LeftNavUser> user) {
  if (user == user_) return;
  user_ = std::move(user);
  rebuild();
}

void LeftNavMenuExpanded::setWindowWidth(double windowWidth) {
  const bool wasExpanded = windowWidth_ >= 840;
  windowWidth_ = windowWidth;
  if (wasExpanded != (windowWidth >= 840)) rebuild();
}

QString LeftNavMenuExpanded::versionText(const i18n::S* s, const QString& version, const QString& buildNumber) {
  const QString value = version + QStringLiteral(" (") + buildNumber + QStringLiteral(")");
  return s ? s->helpButtonItemsVersion(value) : value;
}

void LeftNavMenuExpanded::enterEvent(QEnterEvent* event) {
  QWidget::enterEvent(event);
  if (!isDocked_ && bloc_ && blocAlive_ && !bloc_->isClosed()) bloc_->send<LeftNavMenuOpeningRequested>();
}

void LeftNavMenuExpanded::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  if (!isDocked_ && bloc_ && blocAlive_ && !bloc_->isClosed()) bloc_->send<LeftNavMenuClosingRequested>();
}

void LeftNavMenuExpanded::rebuild() {
  if (panel_) {
    if (auto* old = dynamic_cast<CustomerNavigationPanel*>(panel_.data())) scrollOffset_ = old->scrollOffset();
    delete panel_;
  }
  if (!bloc_ || !blocAlive_) return;
  const bool customer = user_ && user_->isCustomer();
  const bool coworker = user_ && user_->isCoworker();
  const bool staff = user_ && user_->route.isStaff;
  const i18n::S* s = i18n::S::maybeOf(this);
  LeftNavItemFactory factory(bloc_, actions_, s);

  const auto& package = platform::PackageInfo::current();
  std::optional<QString> version;
  if (!package.version.empty()) {
    version = versionText(s, QString::fromStdString(package.version), QString::fromStdString(package.buildNumber));
  }
  if (!customer) {
    // Coworkers and staff: the expanded web panel, its groups opening inside their rows.
    ostrel_ui_kit::UIKitWebNavExpanded::Config config;
    for (const auto& entry : factory.buildNavItemsTree(customer, coworker, staff)) {
      config.items.push_back(entry.toLegacyItem());
    }
    for (const auto& entry : factory.buildNavItemsFooter(coworker)) config.footerItems.push_back(entry.toLegacyItem());
    config.versionText = version;
    auto* panel = new ostrel_ui_kit::UIKitWebNavExpanded(std::move(config), this);
    panel_ = panel;
    layout()->addWidget(panel);
    panel->show();
    setFixedWidth(panel->width() + (isDocked_ ? 0 : 24));
    return;
  }
  auto* footer = new QWidget;
  auto* footerColumn = new QVBoxLayout(footer);
  footerColumn->setContentsMargins(0, 0, 0, 0);
  footerColumn->setSpacing(0);
  const auto tokens = ostrel_ui_kit::OstrelTokenTheme::of(this);
  if (version) {
    auto* line = new ostrel_ui_kit::OsTextLine(*version, tokens.bodySmall, tokens.textSecondary, footer);
    line->setObjectName("jx-left-nav-version");
    footerColumn->addWidget(line);
  }

  CustomerNavigationPanel::Options options;
  options.entries = factory.buildNavItemsTree(customer, coworker, staff);
  options.adminLabel = s ? s->commonAdminLabel() : QStringLiteral("Admin");
  options.footer = footer;
  options.width = width_;
  options.windowWidth = windowWidth_;
  auto* panel = new CustomerNavigationPanel(std::move(options), this);
  panel->setScrollOffset(scrollOffset_);
  panel_ = panel;
  layout()->addWidget(panel);
  panel->show();
  setFixedWidth(panel->width() + (isDocked_ ? 0 : 24));
}

ostrel_ui_kit::NavItem LeftNavEntry::toLegacyItem() const {
  using ostrel_ui_kit::UIKitIcon;
  using ostrel_ui_kit::UIKitIconFamily;
  ostrel_ui_kit::NavItem item;
  item.icon = UIKitIcon::fromCodePoint(icon, UIKitIconFamily::light);
  item.selectedIcon = UIKitIcon::fromCodePoint(selectedIcon, UIKitIconFamily::solid);
  item.label = title;
  item.action = onPressed;
  item.selected = isActive;
  item.padding = padding;
  item.enabled = isEnabled;
  for (const auto& child : children) item.children.push_back(child.toLegacyItem());
  item.showAdminLabel = showAdminLabel;
  item.initiallyExpanded = isExpanded;
  item.color = color;
  return item;
}

}  // namespace varnook
