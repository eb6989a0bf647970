#pragma once
// The two-pane layout of the settings screens: the section list beside the selected section, or
// on narrow windows in a drawer that slides in from the start edge, opened by a floating button.
#include <QPointer>
#include <QWidget>
#include <functional>

namespace ostrel_ui_kit {
class UIKitWebToolbarIconButton;
}

namespace varnook {

struct SettingsPageLayoutGeometry {
  bool compact = false;     // the drawer form
  double areaWidth = 0;     // the centred area, at most 1500
  double drawerWidth = 0;   // min(0.8 × area, 280 × s + 32)
  bool operator==(const SettingsPageLayoutGeometry&) const = default;
};
// `textScale`: the scaled 14-pixel step over 14; below 1 counts as 1.
SettingsPageLayoutGeometry settingsPageLayoutGeometry(double availableWidth, double textScale);

class SettingsPageLayout : public QWidget {
 public:
  // The navigation is built once; it gets the action that closes the drawer, which the page
  // calls after a section was chosen.
  using NavigationBuilder = std::function<QWidget*(std::function<void()> closeNavigation)>;
  SettingsPageLayout(NavigationBuilder navigationBuilder, QWidget* accountSwitcher, QWidget* content,
                     QWidget* parent = nullptr);

  bool isCompact() const { return geometry_.compact; }
  bool isDrawerOpen() const;
  void openDrawer();
  void closeDrawer();
  QWidget* drawer() const { return drawer_; }
  QWidget* drawerToggle() const;
  QWidget* desktopNavigation() const { return desktopNavigation_; }
  QWidget* content() const { return content_; }
  void setTextScale(double scale);

 protected:
  void resizeEvent(QResizeEvent*) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void relayout();
  double textScale_ = 1;
  SettingsPageLayoutGeometry geometry_;
  QWidget* navigationColumn_ = nullptr;  // switcher, gap, navigation
  QWidget* desktopNavigation_ = nullptr;
  QWidget* drawer_ = nullptr;
  QWidget* scrim_ = nullptr;
  QWidget* content_ = nullptr;
  ostrel_ui_kit::UIKitWebToolbarIconButton* toggle_ = nullptr;
  bool drawerRetireScheduled_ = false;
};

}  // namespace varnook
