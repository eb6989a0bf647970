#pragma once
// The thumbnail size slider and aspect toggle of grid pages' toolbars: inline in the bar, or,
// in a narrow customer bar, folded into one "View options" menu.
#include <QPointer>
#include <QWidget>
#include <memory>

#include "platform/state/subscription.h"
#include "varnook/common/toolbar/toolbar_thumbnail_cubits.h"

class QSlider;

namespace ostrel_ui_kit {
class PopupMenu;
class PopupMenuController;
class UIKitWebToolbarIconToggleButton;
}  // namespace ostrel_ui_kit

namespace varnook {

class Toolbar;

// Whether the controls fold into the menu: a customer arrangement narrower than 840 × the text
// scale (below 1 counts as 1).
bool toolbarThumbnailControlsCompact(bool customerPresentation, double toolbarWidth, double textScale);

class ToolbarThumbnailControls : public QWidget {
 public:
  ToolbarThumbnailControls(ToolbarSliderCubit* size, ToolbarAspectRatioButtonCubit* aspect,
                           QWidget* parent = nullptr);
  ~ToolbarThumbnailControls() override;

  bool isCompact() const { return compact_; }
  QSlider* slider() const;  // the inline slider, or the menu's while it shows
  QWidget* aspectToggle() const;
  QWidget* menuTrigger() const;
  ostrel_ui_kit::PopupMenuController* menuController() const { return controller_; }

 protected:
  void showEvent(QShowEvent*) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void rebuild();
  QWidget* buildMenu();
  Toolbar* toolbar() const;
  bool compactNow() const;
  double windowWidth() const;

  ToolbarSliderCubit* size_;
  platform::AliveToken sizeAlive_;
  ToolbarAspectRatioButtonCubit* aspect_;
  platform::AliveToken aspectAlive_;
  platform::SubscriptionBag subscriptions_;
  QPointer<QWidget> content_;
  QPointer<QWidget> watchedToolbar_;  // untyped: its events still arrive while it is torn down
  ostrel_ui_kit::PopupMenuController* controller_ = nullptr;
  std::unique_ptr<ThumbnailMenuEditor> editor_;
  QPointer<QSlider> menuSlider_;
  QPointer<ostrel_ui_kit::UIKitWebToolbarIconToggleButton> menuToggle_;
  bool compact_ = false;
  bool built_ = false;
};

}  // namespace varnook
