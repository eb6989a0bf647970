#pragma once
// The toolbar's command menus (account and create): their entries as plain values, built from
// the user and the app's settings so the rules can be checked without widgets, and the trigger
// that shows them in the design system's popup menu.
#include <QRgb>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ostrel_common/debug/debug_cubit.h"
#include "ostrel_ui_kit/foundation/icons/ui_kit_icon.h"
#include "varnook/theme/theme_bloc.h"

namespace ostrel_ui_kit {
class PopupMenuController;
}

namespace varnook {

class ToolbarCommandMenuModel;

struct ToolbarMenuEntry {
  enum class Kind { button, submenu, divider, identity };
  Kind kind = Kind::button;
  QString key;
  QString label;
  std::optional<ostrel_ui_kit::UIKitIcon> icon;
  std::optional<QRgb> color;  // icon and label
  bool selected = false;
  std::function<void()> action;  // none: shown disabled
  std::vector<ToolbarMenuEntry> items;  // of a submenu
  QString secondLabel;                  // of the identity row: the user name
  QString avatarUid;
};

// The signed-in user as the account menu shows it.
struct ToolbarAccountUser {
  QString uid;
  QString displayName;
  QString username;
  bool customer = false;
  bool coworker = false;
  bool staff = false;
};

struct ToolbarAccountSettings {
  bool workRoutesEnabled = false;
  ThemeMode themeMode = ThemeMode::system;
  std::optional<double> fixedScale;
  double effectiveScale = 1;
  ostrel_common::DebugCubitState debug;
};

struct ToolbarAccountActions {
  std::function<void()> openProfile;
  std::function<void()> openSettings;
  std::function<void(ThemeMode)> setTheme;
  std::function<void()> setAutomaticScale;
  std::function<void(double)> setScale;
  std::function<void()> logout;
  ostrel_common::DebugCubit* debug = nullptr;  // toggles of the debug submenu
};

// First and last name joined by a blank, or either; else the first non-blank of handle and user name.
QString toolbarAvatarDisplayName(const std::optional<std::string>& first, const std::optional<std::string>& last,
                                 const std::optional<std::string>& handle, const std::optional<std::string>& username);

std::vector<ToolbarMenuEntry> buildAccountMenuEntries(const ToolbarAccountUser& user,
                                                      const ToolbarAccountSettings& settings,
                                                      const ToolbarAccountActions& actions);

struct ToolbarCreateActions {
  std::function<void()> newDataset;
  std::function<void()> newProject;  // none while the owner is still being resolved
  std::function<void()> newOrganization;
};
std::vector<ToolbarMenuEntry> buildCreateMenuEntries(const ToolbarCreateActions& actions);

// A toolbar trigger (48 x 48) with a popup of entries. The gate is asked before the menu opens
// and before any entry acts; when it fails nothing happens.
class ToolbarCommandMenu : public QWidget {
 public:
  struct Config {
    QString menuId;
    QString triggerKey;
    QString tooltip;
    std::optional<ostrel_ui_kit::UIKitIcon> icon;
    QString avatarName, avatarUid;
    std::vector<ToolbarMenuEntry> entries;
    std::function<bool()> isContextCurrent;
  };
  explicit ToolbarCommandMenu(Config config, QWidget* parent = nullptr);
  ~ToolbarCommandMenu() override;

  ToolbarCommandMenuModel& model() { return *model_; }
  QWidget* trigger() const { return trigger_; }
  // The open panel, or none.
  QWidget* panel() const;

 private:
  QWidget* buildPanel();
  void addRows(QWidget* panel, const std::vector<ToolbarMenuEntry>& entries, const QString& menuId, int depth);

  Config config_;
  std::unique_ptr<ToolbarCommandMenuModel> model_;
  ostrel_ui_kit::PopupMenuController* controller_ = nullptr;
  QWidget* trigger_ = nullptr;
  QWidget* popup_ = nullptr;
};

}  // namespace varnook
