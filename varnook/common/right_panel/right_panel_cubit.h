#pragma once
// The right side panel's state: closed or open, and its width within limits that follow the
// space the page has. A width the user dragged to is kept and comes back when space grows.
#include <optional>
#include <vector>

#include "platform/state/cubit.h"

namespace varnook {

struct RightPanelCubitState {
  bool isClosed = false;
  double panelWidth = 0;

  RightPanelCubitState copyWith(std::optional<bool> isClosed = std::nullopt,
                                std::optional<double> panelWidth = std::nullopt) const {
    return {isClosed.value_or(this->isClosed), panelWidth.value_or(this->panelWidth)};
  }
  bool operator==(const RightPanelCubitState&) const = default;
};

struct RightPanelWidthLimits {
  double min = 0;
  double max = 0;
  bool operator==(const RightPanelWidthLimits&) const = default;
};

// The limits for a content area whose widest extent is `maxWidth` (infinite or not a number
// when unbounded), keeping `reservedWidth` for the content beside the panel.
RightPanelWidthLimits rightPanelWidthLimits(double maxWidth, double maxPanelWidth, double minPanelWidth,
                                            double reservedWidth = 0);

class RightPanelCubit : public platform::Cubit<RightPanelCubitState> {
 public:
  static constexpr double kDefaultMaxPanelWidth = 560;
  static constexpr double kDefaultMinPanelWidth = 320;

  RightPanelCubit(bool isOpen, double width, double maxPanelWidth, double minPanelWidth);
  // The page content view's form: limits 320..560, then fitted to the area at once.
  static std::unique_ptr<RightPanelCubit> withLimitsFromConstraints(double maxWidth, bool isOpen, double width);

  const double maxPanelWidth;
  const double minPanelWidth;

  void updateLimitsFromConstraints(double maxWidth, double reservedContentWidth = 0);
  void onOpened() { emit(state().copyWith(false)); }
  void onClosed() { emit(state().copyWith(true)); }
  void toggle() { emit(state().copyWith(!state().isClosed)); }
  // `delta` is the drag distance with dragging left counted positive.
  void onChangeWidth(double delta);

  RightPanelWidthLimits limits() const { return {minWidth_, maxWidth_}; }
  double preferredWidth() const { return preferredWidth_; }

 private:
  double clampToLimits(double width) const;

  double maxWidth_;
  double minWidth_;
  double preferredWidth_;
};

// The selection of the vertical tab strip beside the panel: local to the strip, following the
// page's flags only when the page hands over a new tab list.
class RightToolbarTabSelection {
 public:
  explicit RightToolbarTabSelection(const std::vector<bool>& selectedFlags) { reset(selectedFlags); }

  // Index of the first selected flag, or -1.
  void reset(const std::vector<bool>& selectedFlags);
  // A press on tab `index`: the selected tab deselects, another tab becomes selected.
  void press(int index) { selectedIndex_ = index == selectedIndex_ ? -1 : index; }
  int selectedIndex() const { return selectedIndex_; }

 private:
  int selectedIndex_ = -1;
};

}  // namespace varnook
