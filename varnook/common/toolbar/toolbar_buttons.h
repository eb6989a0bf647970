#pragma once
// The toolbar's own buttons, drawn with the design system: icon buttons, the product mark, the
// avatar trigger, the search control and the sign-in button. No Q_OBJECT: they have no signals
// of their own beyond QAbstractButton's.
#include <QAbstractButton>
#include <QImage>
#include <QPointer>
#include <QRgb>
#include <functional>
#include <optional>

#include "ostrel_ui_kit/foundation/icons/ui_kit_icon.h"
#include "varnook/theme/theme_bloc.h"

namespace ostrel_ui_kit {
class UIKitTooltip;
}

namespace varnook {

struct ToolbarButtonConfig {
  QString key;      // object name, for tests and accessibility
  QString tooltip;  // none when empty
  std::optional<ostrel_ui_kit::UIKitIcon> icon;
  double iconSize = 16;
  std::optional<QRgb> iconColor;  // default: the secondary text colour
  QString markAsset;              // a kit shape ("assets/marks/...") drawn instead of an icon
  double markHeight = 24;
  QString avatarName;             // an initials avatar instead of an icon
  QString avatarUid;
  bool chevron = false;
  QString label;
  bool leftAligned = false;  // menu rows
  QSize size{51, 51};
  std::function<void()> action;  // none: shown disabled
  std::function<void(bool)> onHover;  // the pointer entered (true) or left (false)
};

class ToolbarButton : public QAbstractButton {
 public:
  explicit ToolbarButton(ToolbarButtonConfig config, QWidget* parent = nullptr);
  const ToolbarButtonConfig& config() const { return config_; }
  bool hasAction() const { return static_cast<bool>(config_.action); }
  QSize sizeHint() const override { return config_.size; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void focusInEvent(QFocusEvent*) override;
  void enterEvent(QEnterEvent*) override;
  void leaveEvent(QEvent*) override;

 private:
  ToolbarButtonConfig config_;
  bool keyboardFocus_ = false;
};

// Initials of a name for an avatar: first letters of the first two words, upper case.
QString toolbarAvatarInitials(const QString& name);
void paintToolbarAvatar(QPainter& painter, const QRectF& rect, const QString& name, const QString& uid);

// The search control's size in a slot of at most `maxWidth` (none: unbounded) by `maxHeight`.
struct ToolbarSearchControlGeometry {
  QSizeF size;
  bool expanded = false;
  bool operator==(const ToolbarSearchControlGeometry&) const = default;
};
ToolbarSearchControlGeometry toolbarSearchControlGeometry(std::optional<double> maxWidth, double maxHeight,
                                                          bool expandable, double textScale, double rowHeight);
// "Ctrl K" everywhere but Apple platforms, which show the command key and "K".
QString toolbarSearchShortcutHint(bool applePlatform);

// Looks like a search field, acts as a button that opens the search dialog.
class ToolbarSearchControl : public QAbstractButton {
 public:
  ToolbarSearchControl(QString placeholder, std::function<void()> onPressed, bool expandable,
                       QWidget* parent = nullptr);
  bool isExpanded() const;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return {51, 51}; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  ToolbarSearchControlGeometry geometryFor(QSize slot) const;
  QString placeholder_;
  bool expandable_;
};

// True for the dark mode, and for the system mode when the platform is dark.
bool toolbarThemeIsDark(ThemeMode mode, bool platformDark);
// The mode a press on the theme toggle asks for: always an explicit one.
ThemeMode toolbarThemeToggleTarget(ThemeMode mode, bool platformDark);

// Height of the sign-in button for an allocation (48 without one).
int toolbarSignInHeight(const std::optional<QSize>& allocation);

}  // namespace varnook
