#pragma once
// The toolbar's help commands: the help menu of customers, and the bug-report and
// contact-support buttons of coworkers. The toolbar places them; each reads what it needs from
// the registry it is given.
#include <QString>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ostrel_ui_kit/foundation/icons/ui_kit_icon.h"
#include "platform/state/subscription.h"

class QHBoxLayout;

namespace platform {
class Registry;
}

namespace ostrel_ui_kit {
class PopupMenu;
class PopupMenuController;
class UIKitButton;
}  // namespace ostrel_ui_kit

namespace varnook {
struct CurrentUserAvailable;
}

namespace varnook::routing {

// Help places on the product's public sites.
QUrl docsUrl();
QUrl statusUrl();
QUrl securityUrl();

// What the help commands open that other parts of the app own. The app provides it once its
// support chat and shortcuts help exist; without it those commands only report.
struct ToolbarHelpActions {
  std::function<void(QWidget* context)> openSupportChat;
  std::function<void(QWidget* context)> openKeyboardShortcuts;
};

// One command of the help menu, or a divider (no id).
struct HelpMenuItem {
  QString id;
  QString label;
  ostrel_ui_kit::UIKitIcon icon;
  std::function<void()> action;
  bool isDivider() const { return id.isEmpty(); }
};

// The commands for a user with or without a coworker profile.
std::vector<HelpMenuItem> helpMenuItems(QWidget* context, const std::shared_ptr<platform::Registry>& registry,
                                        bool hasCoworkerProfile);

// Opens the support chat through the app's help actions.
void openSupportChat(QWidget* context, platform::Registry& registry);

class ToolbarHelpButton : public QWidget {
  Q_OBJECT
 public:
  explicit ToolbarHelpButton(std::shared_ptr<platform::Registry> registry, QWidget* parent = nullptr);
  ~ToolbarHelpButton() override;

  ostrel_ui_kit::UIKitButton* trigger() const { return trigger_; }
  ostrel_ui_kit::PopupMenuController* controller() const { return controller_; }
  ostrel_ui_kit::PopupMenu* menu() const { return menu_; }
  const std::vector<HelpMenuItem>& items() const { return items_; }

 private:
  // The signed-in user a menu was made for.
  struct MenuKey {
    std::optional<std::string> uid;
    int userType = -1;
    bool hasCoworkerProfile = false;
    bool operator==(const MenuKey&) const = default;
  };
  MenuKey currentKey() const;
  void rebuildMenu();
  QWidget* buildMenuContent();

  std::shared_ptr<platform::Registry> registry_;
  platform::Subscription userSubscription_;
  QHBoxLayout* row_ = nullptr;
  ostrel_ui_kit::UIKitButton* trigger_ = nullptr;
  ostrel_ui_kit::PopupMenuController* controller_ = nullptr;
  ostrel_ui_kit::PopupMenu* menu_ = nullptr;
  std::optional<MenuKey> key_;
  std::vector<HelpMenuItem> items_;
};

class ToolbarBugReportButton : public QWidget {
  Q_OBJECT
 public:
  explicit ToolbarBugReportButton(std::shared_ptr<platform::Registry> registry, QWidget* parent = nullptr);
  ostrel_ui_kit::UIKitButton* button() const { return button_; }

 private:
  ostrel_ui_kit::UIKitButton* button_ = nullptr;
};

class ToolbarContactSupportButton : public QWidget {
  Q_OBJECT
 public:
  explicit ToolbarContactSupportButton(std::shared_ptr<platform::Registry> registry, QWidget* parent = nullptr);
  ostrel_ui_kit::UIKitButton* button() const { return button_; }

 private:
  ostrel_ui_kit::UIKitButton* button_ = nullptr;
};

}  // namespace varnook::routing
