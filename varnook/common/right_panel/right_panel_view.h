#pragma once
// The right panel's own view: opaque with left and bottom borders beside the body, translucent
// over a blurred picture of the body when it floats, and a strip at its left edge that resizes
// it by dragging. Also the narrow strip of vertical tabs viewer pages put beside the panel.
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ostrel_ui_kit/foundation/icons/ui_kit_icon.h"
#include "platform/state/subscription.h"
#include "varnook/common/right_panel/right_panel_cubit.h"

namespace varnook {

// Box-blurs `image` three times, close to a Gaussian of `sigma`; works on a copy scaled down
// for large sigmas, so it stays cheap enough for every repaint.
QImage rightPanelBackdropBlur(const QImage& image, double sigma);

// Drag strip on the panel's left edge: each horizontal move hands the negated distance to the
// panel's state holder.
class RightPanelDragHandle : public QWidget {
 public:
  RightPanelDragHandle(RightPanelCubit* cubit, QWidget* parent);

 protected:
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;

 private:
  RightPanelCubit* cubit_;
  platform::AliveToken alive_;
  std::optional<double> lastX_;
};

class RightPanelView : public QWidget {
 public:
  // `child` becomes the panel's content. The title is kept for accessibility only.
  RightPanelView(RightPanelCubit* cubit, QWidget* child, QString title, QWidget* parent = nullptr);

  void setDocked(bool docked);
  bool isDocked() const { return docked_; }
  // What lies behind the floating panel, in the panel's parent's coordinates.
  void setBackdropSource(std::function<QImage(const QRect&)> source) { backdrop_ = std::move(source); }
  // The soft shadow drawn around the floating panel; a sibling under it that takes no input.
  QWidget* shadow() const { return shadow_; }
  // Keeps the shadow around the panel; call after moving the panel.
  void placeShadow();
  QRgb fillColor() const;

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void moveEvent(QMoveEvent*) override;
  void hideEvent(QHideEvent*) override;
  void showEvent(QShowEvent*) override;

 private:
  RightPanelCubit* cubit_;
  platform::Subscription subscription_;
  bool docked_ = true;
  std::function<QImage(const QRect&)> backdrop_;
  RightPanelDragHandle* handle_ = nullptr;
  QPointer<QWidget> shadow_;
};

struct RightToolbarTabConfig {
  QString key;
  ostrel_ui_kit::UIKitIcon icon;          // light, unselected
  ostrel_ui_kit::UIKitIcon selectedIcon;  // solid, selected
  QString label;
  std::function<void()> onTap;
  bool isSelected = false;
  std::optional<QRgb> color;
};
using RightToolbarTabs = std::shared_ptr<const std::vector<RightToolbarTabConfig>>;

// A column of tab buttons, 50 wide. The selection is the strip's own; it follows the page's
// flags only when the page hands over another tab list.
class RightToolbarVerticalTabs : public QWidget {
 public:
  explicit RightToolbarVerticalTabs(RightToolbarTabs tabs, QWidget* parent = nullptr);
  void setTabs(RightToolbarTabs tabs);
  int selectedIndex() const { return selection_.selectedIndex(); }
  QWidget* tab(int index) const;
  // "Hide panel" on the selected tab, the label otherwise.
  QString tooltipOf(int index) const;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  void rebuild();
  void press(int index);
  RightToolbarTabs tabs_;
  RightToolbarTabSelection selection_{{}};
  std::vector<QPointer<QWidget>> buttons_;
};

}  // namespace varnook
