#include "varnook/common/toolbar/toolbar_menus.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

#include "ostrel_ui_kit/components/menu/popup_menu.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"
#include "varnook/common/toolbar/toolbar_buttons.h"
#include "varnook/common/toolbar/toolbar_command_menu_model.h"

namespace varnook {

using ostrel_ui_kit::UIKitIconFromString;
using Entry = ToolbarMenuEntry;

namespace {

ostrel_ui_kit::UIKitIcon icon(const char* name) { return UIKitIconFromString::get(QString::fromLatin1(name)); }

Entry button(QString key, QString label, std::optional<ostrel_ui_kit::UIKitIcon> ic, std::function<void()> action,
             bool selected = false) {
  Entry e;
  e.key = std::move(key);
  e.label = std::move(label);
  e.icon = std::move(ic);
  e.action = std::move(action);
  e.selected = selected;
  return e;
}

Entry submenu(QString key, QString title, std::optional<ostrel_ui_kit::UIKitIcon> ic, std::vector<Entry> items) {
  Entry e;
  e.kind = Entry::Kind::submenu;
  e.key = std::move(key);
  e.label = std::move(title);
  e.icon = std::move(ic);
  e.items = std::move(items);
  return e;
}

Entry divider() {
  Entry e;
  e.kind = Entry::Kind::divider;
  return e;
}

template <typename F>
std::function<void()> bind(const std::function<F>& f) {
  if (!f) return {};
  return [f] { f(); };
}

}  // namespace

QString toolbarAvatarDisplayName(const std::optional<std::string>& first, const std::optional<std::string>& last,
                                 const std::optional<std::string>& handle, const std::optional<std::string>& username) {
  auto trimmed = [](const std::optional<std::string>& s) { return s ? QString::fromStdString(*s).trimmed() : QString(); };
  const QString f = trimmed(first), l = trimmed(last);
  if (!f.isEmpty() && !l.isEmpty()) return f + QLatin1Char(' ') + l;
  if (!f.isEmpty()) return f;
  if (!l.isEmpty()) return l;
  for (const auto& candidate : {trimmed(handle), trimmed(username)})
    if (!candidate.isEmpty()) return candidate;
  return {};
}

std::vector<Entry> buildAccountMenuEntries(const ToolbarAccountUser& user, const ToolbarAccountSettings& settings,
                                           const ToolbarAccountActions& actions) {
  const bool restricted = user.coworker && settings.workRoutesEnabled;
  std::vector<Entry> entries;

  Entry identity;
  identity.kind = Entry::Kind::identity;
  identity.key = QStringLiteral("profile");
  identity.label = user.displayName;
  identity.secondLabel = user.username;
  identity.avatarUid = user.uid;
  // A coworker held to work routes cannot leave for the profile page.
  if (!restricted) identity.action = actions.openProfile;
  entries.push_back(identity);

  if ((user.customer || user.coworker) && !restricted) {
    entries.push_back(divider());
    entries.push_back(button("settings", "Settings", icon("lightGear"), actions.openSettings));
  }

  auto theme = [&](ThemeMode mode) -> std::function<void()> {
    if (!actions.setTheme) return {};
    return [set = actions.setTheme, mode] { set(mode); };
  };
  entries.push_back(submenu(
      "theme", "Theme", icon("lightCircleHalfStroke"),
      {button("light", "Light", icon("lightSun"), theme(ThemeMode::light), settings.themeMode == ThemeMode::light),
       button("dark", "Dark", icon("lightMoon"), theme(ThemeMode::dark), settings.themeMode == ThemeMode::dark),
       button("system", "System theme", std::nullopt, theme(ThemeMode::system),
              settings.themeMode == ThemeMode::system)}));

  std::vector<Entry> scales;
  const double effective = std::isfinite(settings.effectiveScale) ? settings.effectiveScale : 1.0;
  scales.push_back(button("automatic",
                          QStringLiteral("Automatic (%1%)").arg(static_cast<long long>(std::llround(effective * 100))),
                          std::nullopt, bind(actions.setAutomaticScale), !settings.fixedScale.has_value()));
  for (double preset : {0.67, 0.75, 0.8, 0.9, 1.0, 1.1, 1.25}) {
    const auto percent = static_cast<long long>(std::llround(preset * 100));
    std::function<void()> set;
    if (actions.setScale) set = [f = actions.setScale, preset] { f(preset); };
    scales.push_back(button(QStringLiteral("preset-%1").arg(percent), QStringLiteral("%1%").arg(percent), std::nullopt,
                            set, settings.fixedScale && *settings.fixedScale == preset));
  }
  entries.push_back(submenu("scale", "Panel scale", icon("lightMagnifyingGlassPlus"), std::move(scales)));

  if (user.staff && !restricted) {
    auto* debug = actions.debug;
    const auto& d = settings.debug;
    auto toggle = [debug](void (ostrel_common::DebugCubit::*method)()) -> std::function<void()> {
      if (!debug) return {};
      return [debug, method] {
        if (!debug->isClosed()) (debug->*method)();
      };
    };
    using C = ostrel_common::DebugCubit;
    auto onOff = [](bool on, const char* rest) { return QString::fromLatin1(on ? "Disable" : "Enable") + rest; };
    std::vector<Entry> items = {
        button("performance-overlay", "Show performance overlay", icon("lightGauge"),
               toggle(&C::toggleShowPerformanceOverlay), d.showPerformanceOverlay),
        button("price-estimation", onOff(d.priceEstimationEnabled, " price estimation"), icon("lightCalculator"),
               toggle(&C::togglePriceEstimationEnabled), d.priceEstimationEnabled),
        button("station-input-count", "Show input count on stations", std::nullopt,
               toggle(&C::toggleStationsShowInputCount), d.stationsShowInputCount),
        button("project-builder-v2", "Show Project Builder V2", std::nullopt, toggle(&C::toggleShowProjectBuilderV2),
               d.showProjectBuilderV2),
        button("project-overview-v2", "Show Project Overview V2", std::nullopt,
               toggle(&C::toggleShowProjectOverviewV2), d.showProjectOverviewV2),
        button("item-map", "Show Map on Item details", std::nullopt, toggle(&C::toggleShowMapOnItemDetail),
               d.showMapOnItemDetail),
        button("camera-focus", "Show camera focus area in 3d", std::nullopt, toggle(&C::toggleShowCameraFocusAreaIn3d),
               d.showCameraFocusAreaIn3d),
        button("cloud-boxes", "Show boxes in cloud", std::nullopt, toggle(&C::toggleShowPointCloudApproximation),
               d.showPointCloudApproximation),
        button("camera-cache-logs", onOff(d.enableCameraImagesCacheLogs, " camera cache logs"), std::nullopt,
               toggle(&C::toggleEnableCameraImagesCacheLogs), d.enableCameraImagesCacheLogs),
        button("image-roll", "Show image roll and layers", std::nullopt, toggle(&C::toggleEnable2DImageRoll),
               d.enable2DImageRoll),
        button("staff-banner", "Show staff banner", std::nullopt, toggle(&C::toggleShowStaffBanner), d.showStaffBanner),
        button("notifications", "Show notifications", std::nullopt, toggle(&C::toggleShowNotifications),
               d.showNotifications),
        button("learning-modules", "Show all learning modules", std::nullopt,
               toggle(&C::toggleShowAllLearningModules), d.showAllLearningModules),
        button("trainings-passed", "All trainings passed", std::nullopt, toggle(&C::toggleAllTrainingsPassed),
               d.allTrainingsPassed),
        button("cuboid-grid-images", "Cuboid grid: show images", std::nullopt, toggle(&C::toggleCuboidGridShowImages),
               d.cuboidGridShowImages),
        submenu("multi-window", "Multi Windows", std::nullopt,
                {button("resize-areas", "Resize areas", std::nullopt,
                        toggle(&C::toggleMultiWindowConfigShowResizeAreas), d.multiWindowConfigShowResizeAreas),
                 button("split-half-areas", "Split half areas", std::nullopt,
                        toggle(&C::toggleMultiWindowConfigShowSplitHalfAreas), d.multiWindowConfigShowSplitHalfAreas),
                 button("full-length-areas", "Full length areas", std::nullopt,
                        toggle(&C::toggleMultiWindowConfigShowFullLengthAreas),
                        d.multiWindowConfigShowFullLengthAreas),
                 button("edge-areas", "Add to Edge areas", std::nullopt,
                        toggle(&C::toggleMultiWindowConfigShowAddToEdgeAreas),
                        d.multiWindowConfigShowAddToEdgeAreas)}),
    };
    entries.push_back(submenu("debug", "Debug", icon("lightBug"), std::move(items)));
  }

  entries.push_back(divider());
  Entry logout = button("logout", "Logout", icon("lightRightFromBracket"), actions.logout);
  logout.color = 0xFFD93636;
  entries.push_back(logout);
  return entries;
}

std::vector<Entry> buildCreateMenuEntries(const ToolbarCreateActions& actions) {
  return {button("dataset", "New Dataset", icon("lightDatabase"), actions.newDataset),
          button("project", "New Project", icon("lightDiagramProject"), actions.newProject),
          button("organization", "New Organization", icon("lightBuilding"), actions.newOrganization)};
}

namespace {

// The popup's panel: the card colour with a border.
class MenuPanel : public QWidget {
 public:
  MenuPanel() { setObjectName("jx-toolbar-menu-panel"); }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor::fromRgba(ostrel_ui_kit::UIKitColor::getWebBorderColor(this)), 1));
    p.setBrush(QColor::fromRgba(ostrel_ui_kit::UIKitColor::getAppCardColor(this)));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
  }
};

class DividerLine : public QWidget {
 public:
  DividerLine() { setFixedHeight(9); }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(QRectF(8, 4, width() - 16, 1), QColor::fromRgba(ostrel_ui_kit::UIKitColor::getWebBorderColor(this)));
  }
};

}  // namespace

ToolbarCommandMenu::ToolbarCommandMenu(Config config, QWidget* parent)
    : QWidget(parent), config_(std::move(config)) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  model_ = std::make_unique<ToolbarCommandMenuModel>(config_.menuId, config_.isContextCurrent);
  controller_ = new ostrel_ui_kit::PopupMenuController(this);
  ToolbarButtonConfig trigger;
  trigger.key = config_.triggerKey;
  trigger.tooltip = config_.tooltip;
  trigger.icon = config_.icon;
  trigger.avatarName = config_.avatarName;
  trigger.avatarUid = config_.avatarUid;
  trigger.size = QSize(48, 48);
  trigger.action = [model = model_.get()] { model->toggleMenu(); };
  trigger_ = new ToolbarButton(trigger, this);
  model_->onShowingChanged = [this](bool showing) {
    if (showing) {
      controller_->showMenu();
    } else {
      controller_->hideMenu();
    }
  };
  ostrel_ui_kit::PopupMenu::Options options;
  options.showArrow = false;
  options.position = ostrel_ui_kit::PreferredPosition::bottom;
  options.keyboardDismissible = true;
  options.constrainToViewport = true;
  options.menuOnChange = [model = model_.get()](bool open) { model->onMenuChanged(open); };
  // The trigger's own action asks the gate and toggles; the popup only shows and hides.
  options.childHandlesActivation = true;
  popup_ = new ostrel_ui_kit::PopupMenu(trigger_, controller_, [this] { return buildPanel(); }, options, this);
  row->addWidget(popup_);
}

ToolbarCommandMenu::~ToolbarCommandMenu() { model_->onShowingChanged = nullptr; }

QWidget* ToolbarCommandMenu::panel() const {
  auto* popup = static_cast<ostrel_ui_kit::PopupMenu*>(popup_);
  return popup->menuWidget();
}

QWidget* ToolbarCommandMenu::buildPanel() {
  auto* panel = new MenuPanel;
  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(4, 4, 4, 4);
  column->setSpacing(0);
  panel->setFixedWidth(static_cast<int>(commandMenuPanelWidth(1.0)));
  addRows(panel, config_.entries, config_.menuId, 0);
  panel->setFixedHeight(panel->sizeHint().height());
  return panel;
}

void ToolbarCommandMenu::addRows(QWidget* panel, const std::vector<Entry>& entries, const QString& menuId, int depth) {
  auto* column = static_cast<QVBoxLayout*>(panel->layout());
  const int rowHeight = static_cast<int>(commandRowHeight(1.0));
  const int width = panel->maximumWidth() - 8;
  for (const auto& entry : entries) {
    if (entry.kind == Entry::Kind::divider) {
      column->addWidget(new DividerLine);
      continue;
    }
    const QString key = QStringLiteral("jx-toolbar-") + menuId + QLatin1Char('-') + entry.key;
    ToolbarButtonConfig row;
    row.label = entry.label;
    row.icon = entry.icon;
    row.iconColor = entry.color;
    row.size = QSize(width - depth * 12, rowHeight);
    row.leftAligned = true;
    if (entry.kind == Entry::Kind::identity) {
      row.key = QStringLiteral("jx-toolbar-account-profile");
      row.label = entry.label + (entry.secondLabel.isEmpty() ? QString() : QStringLiteral("  ·  ") + entry.secondLabel);
      row.avatarName = entry.label.isEmpty() ? entry.secondLabel : entry.label;
      row.avatarUid = entry.avatarUid;
      row.action = model_->wrap(entry.action);
    } else if (entry.kind == Entry::Kind::submenu) {
      // Submenus open in place under their title: one level of popup keeps keyboard and
      // outside-press handling in one place.
      row.key = key;
      row.chevron = true;
      auto* title = new ToolbarButton(row, panel);
      title->setEnabled(false);
      column->addWidget(title);
      addRows(panel, entry.items, menuId + QLatin1Char('-') + entry.key, depth + 1);
      continue;
    } else {
      row.key = key;
      if (entry.selected) row.label = QStringLiteral("\u2713 ") + row.label;
      row.action = model_->wrap(entry.action);
    }
    auto* button = new ToolbarButton(row, panel);
    button->setContentsMargins(depth * 12, 0, 0, 0);
    button->setProperty("selected", entry.selected);
    column->addWidget(button);
  }
}

}  // namespace varnook
