#include "varnook/routing/page_frame/toolbar_help_buttons.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include "ostrel_telemetry/telemetry.h"
#include "ostrel_ui_kit/components/buttons/ui_kit_button.h"
#include "ostrel_ui_kit/components/menu/popup_menu.h"
#include "ostrel_ui_kit/components/tooltip/ui_kit_tooltip.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "platform/app_services/url_launcher.h"
#include "platform/providers/registry.h"
#include "varnook/i18n/texts_of.h"
#include "varnook/routing/bloc/current_route_bloc.h"
#include "varnook/routing/page_frame/bug_report_dialog.h"
#include "varnook/routing/routes/profile_routes.h"
#include "varnook/users/current_user/current_user_bloc.h"

namespace varnook::routing {

using namespace ostrel_ui_kit;

namespace {

UIKitIcon icon(const char* name) { return UIKitIcon{QString::fromLatin1(name), UIKitIconFamily::light, 0}; }

// Runs a command; a failing one is reported and never leaves the event handler.
std::function<void()> guarded(std::function<void()> action) {
  return [action = std::move(action)] {
    try {
      action();
    } catch (...) {
      ostrel_telemetry::debugPrintAndCaptureException(std::current_exception());
    }
  };
}

void openUrl(platform::Registry& registry, const QUrl& url) {
  auto launcher = registry.maybeRead<platform::UrlLauncher>();
  static platform::DesktopUrlLauncher desktop;
  platform::UrlLauncher& use = launcher ? *launcher : desktop;
  if (!use.launch(url)) {
    ostrel_telemetry::debugPrintAndCaptureMessage("Could not open " + url.toString().toStdString());
  }
}

std::optional<User> signedInUser(platform::Registry& registry) {
  auto users = registry.maybeRead<CurrentUserBloc>();
  return users ? currentUserOf(users->state()) : std::nullopt;
}

void openHelpCenter(platform::Registry& registry) {
  const auto user = signedInUser(registry);
  if (!user || !user->uid) return;
  RouteUser routeUser{*user->uid, user->username, user->handle, user->is_staff.value_or(false)};
  const HelpCenterPath path(ProfilePath::withCurrentUser(routeUser));
  registry.read<CurrentRouteBloc>()->add(CurrentRouteNewRouteRequested::path(path));
}

// A square toolbar icon button with a tooltip.
UIKitButton* toolbarIconButton(const UIKitIcon& icon, const QString& tooltip, int side, std::function<void()> action,
                               QWidget* parent) {
  auto* button = new UIKitButton({.style = UIKitButtonStyle::ghost,
                                  .size = UIKitButtonSize::sm,
                                  .icon = icon,
                                  .action = guarded(std::move(action))},
                                 parent);
  button->setFixedSize(side, side);
  // The button names itself after its (empty) label; the tooltip describes it.
  button->setAccessibleDescription(tooltip);
  UIKitTooltip::attach(button, {.message = tooltip});
  return button;
}

class Divider : public QWidget {
 public:
  explicit Divider(QWidget* parent) : QWidget(parent) { setFixedHeight(9); }
  void paintEvent(QPaintEvent*) override {
    QPainter(this).fillRect(QRect(8, 4, width() - 16, 1), QColor::fromRgba(UIKitColor::getBorder1(this)));
  }
};

class MenuCard : public QWidget {
 public:
  explicit MenuCard(QWidget* parent = nullptr) : QWidget(parent) {}
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor::fromRgba(UIKitColor::getBorder1(this)));
    p.setBrush(QColor::fromRgba(UIKitColor::getAppCardColor(this)));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
  }
};

}  // namespace

QUrl docsUrl() { return QUrl(QStringLiteral("https://ostrel.ai/docs")); }
QUrl statusUrl() { return QUrl(QStringLiteral("https://status.ostrel.ai/")); }
QUrl securityUrl() { return QUrl(QStringLiteral("https://ostrel.ai/security")); }

void openSupportChat(QWidget* context, platform::Registry& registry) {
  auto actions = registry.maybeRead<ToolbarHelpActions>();
  if (!actions || !actions->openSupportChat) {
    ostrel_telemetry::debugPrintAndCaptureMessage("Support chat is not available");
    return;
  }
  actions->openSupportChat(context);
}

std::vector<HelpMenuItem> helpMenuItems(QWidget* context, const std::shared_ptr<platform::Registry>& registry,
                                        bool hasCoworkerProfile) {
  const auto& s = i18n::textsOf(context);
  std::weak_ptr<platform::Registry> weak = registry;
  QPointer<QWidget> where(context);
  // Commands outlive neither the registry nor the view they were made for.
  auto with = [weak, where](std::function<void(platform::Registry&, QWidget*)> f) {
    return guarded([weak, where, f = std::move(f)] {
      if (auto r = weak.lock(); r && where) f(*r, where);
    });
  };
  std::vector<HelpMenuItem> items;
  if (hasCoworkerProfile) {
    items.push_back({"help-center", QStringLiteral("Help Center"), icon("CircleQuestion"),
                     with([](platform::Registry& r, QWidget*) { openHelpCenter(r); })});
  }
  items.push_back({"guide", s.helpButtonItemsSupportGuide(), icon("Book"),
                   with([](platform::Registry& r, QWidget*) { openUrl(r, docsUrl()); })});
  if (hasCoworkerProfile) {
    items.push_back({"message", s.helpButtonItemsSendMessage(), icon("Comments"),
                     with([](platform::Registry& r, QWidget* w) { openSupportChat(w, r); })});
  }
  items.push_back({});
  items.push_back({"shortcuts", s.helpButtonItemsKeyboardShortcuts(), icon("Keyboard"),
                   with([](platform::Registry& r, QWidget* w) {
                     auto actions = r.maybeRead<ToolbarHelpActions>();
                     if (actions && actions->openKeyboardShortcuts) {
                       actions->openKeyboardShortcuts(w);
                     } else {
                       ostrel_telemetry::debugPrintAndCaptureMessage("Keyboard shortcuts help is not available");
                     }
                   })});
  items.push_back({"bug-report", s.helpButtonItemsBugReport(), icon("Bug"),
                   with([](platform::Registry& r, QWidget* w) { BugReportDialog::show(w, r); })});
  items.push_back({});
  items.push_back({"status", QStringLiteral("Status"), icon("WavePulse"),
                   with([](platform::Registry& r, QWidget*) { openUrl(r, statusUrl()); })});
  items.push_back({"security", QStringLiteral("Security"), icon("Shield"),
                   with([](platform::Registry& r, QWidget*) { openUrl(r, securityUrl()); })});
  return items;
}

// ---------------------------------------------------------------------------------------------

ToolbarHelpButton::ToolbarHelpButton(std::shared_ptr<platform::Registry> registry, QWidget* parent)
    : QWidget(parent), registry_(std::move(registry)) {
  row_ = new QHBoxLayout(this);
  row_->setContentsMargins(0, 0, 0, 0);
  if (auto users = registry_->maybeRead<CurrentUserBloc>()) {
    userSubscription_ = users->listen([this](const CurrentUserState&) { rebuildMenu(); });
  }
  rebuildMenu();
}

ToolbarHelpButton::~ToolbarHelpButton() {
  userSubscription_.cancel();
  delete menu_;
}

ToolbarHelpButton::MenuKey ToolbarHelpButton::currentKey() const {
  const auto user = signedInUser(*registry_);
  if (!user) return {};
  return {user->uid, user->type ? static_cast<int>(*user->type) : -1, static_cast<bool>(user->coworker_profile)};
}

void ToolbarHelpButton::rebuildMenu() {
  const MenuKey key = currentKey();
  if (key_ == key) return;
  // Another user: the old menu closes and can no longer open; the new user gets a fresh one.
  key_ = key;
  delete menu_;  // with its trigger
  if (controller_) {
    controller_->hideMenu();
    controller_->deleteLater();
  }
  items_ = helpMenuItems(this, registry_, key.hasCoworkerProfile);
  controller_ = new PopupMenuController(this);
  controller_->addActivationCheck([this, key] { return isVisible() && currentKey() == key; });
  trigger_ = toolbarIconButton(icon("CircleQuestion"), i18n::textsOf(this).coworkerHelpAndSupport(), 48,
                               [controller = QPointer(controller_)] {
                                 if (controller) controller->toggleFromTrigger();
                               },
                               this);
  trigger_->setObjectName("jx-toolbar-help-trigger");
  menu_ = new PopupMenu(trigger_, controller_, [this] { return buildMenuContent(); },
                        {.showArrow = false,
                         .position = PreferredPosition::bottom,
                         .keyboardDismissible = true,
                         .childHandlesActivation = true},
                        this);
  row_->addWidget(menu_);
  connect(controller_, &PopupMenuController::changed, trigger_, [trigger = trigger_, controller = controller_] {
    trigger->setProperty("expanded", controller->menuIsShowing());
  });
}

QWidget* ToolbarHelpButton::buildMenuContent() {
  auto* card = new MenuCard;
  card->setObjectName("jx-toolbar-help-menu");
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(4, 6, 4, 6);
  column->setSpacing(0);
  for (const auto& item : items_) {
    if (item.isDivider()) {
      column->addWidget(new Divider(card));
      continue;
    }
    auto* entry = new UIKitButton({.label = item.label,
                                   .style = UIKitButtonStyle::ghost,
                                   .size = UIKitButtonSize::sm,
                                   .leadingIcon = item.icon,
                                   .action =
                                       [controller = QPointer(controller_), action = item.action] {
                                         if (controller) controller->hideMenu();
                                         action();
                                       },
                                   .width = 220},
                                  card);
    entry->setObjectName("jx-toolbar-help-item-" + item.id);
    column->addWidget(entry);
  }
  card->adjustSize();
  return card;
}

ToolbarBugReportButton::ToolbarBugReportButton(std::shared_ptr<platform::Registry> registry, QWidget* parent)
    : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  button_ = toolbarIconButton(icon("Bug"), i18n::textsOf(this).helpButtonItemsBugReport(), 51,
                              [this, registry] { BugReportDialog::show(this, *registry); }, this);
  button_->setObjectName("jx-toolbar-bug-report-button");
  row->addWidget(button_);
}

ToolbarContactSupportButton::ToolbarContactSupportButton(std::shared_ptr<platform::Registry> registry, QWidget* parent)
    : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  button_ = toolbarIconButton(icon("Headset"), i18n::textsOf(this).pageFrame_supportButton_tooltip(), 51,
                              [this, registry] { openSupportChat(this, *registry); }, this);
  button_->setObjectName("jx-toolbar-contact-support-button");
  row->addWidget(button_);
}

}  // namespace varnook::routing
