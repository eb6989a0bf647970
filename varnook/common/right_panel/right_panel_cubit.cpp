#include "varnook/common/right_panel/right_panel_cubit.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace varnook {

namespace {

// std::clamp with an empty range is undefined; the lower bound never passes the upper here.
double clampSafe(double value, double low, double high) {
  if (std::isnan(value)) return low;
  return std::max(low, std::min(value, high));
}

}  // namespace

RightPanelWidthLimits rightPanelWidthLimits(double maxWidth, double maxPanelWidth, double minPanelWidth,
                                            double reservedWidth) {
  const double available =
      (std::isinf(maxWidth) || std::isnan(maxWidth)) ? maxPanelWidth : std::max(maxWidth - reservedWidth, 0.0);
  const double upper = clampSafe(available, 0, std::max(maxPanelWidth, 0.0));
  const double lower = clampSafe(minPanelWidth, 0, upper);
  return {lower, upper};
}

RightPanelCubit::RightPanelCubit(bool isOpen, double width, double maxPanelWidth, double minPanelWidth)
    : Cubit(RightPanelCubitState{!isOpen, clampSafe(width, std::min(minPanelWidth, maxPanelWidth), maxPanelWidth)}),
      maxPanelWidth(maxPanelWidth),
      minPanelWidth(minPanelWidth),
      maxWidth_(maxPanelWidth),
      minWidth_(minPanelWidth),
      preferredWidth_(width) {}

std::unique_ptr<RightPanelCubit> RightPanelCubit::withLimitsFromConstraints(double maxWidth, bool isOpen,
                                                                           double width) {
  auto cubit = std::make_unique<RightPanelCubit>(isOpen, width, kDefaultMaxPanelWidth, kDefaultMinPanelWidth);
  cubit->updateLimitsFromConstraints(maxWidth);
  return cubit;
}

double RightPanelCubit::clampToLimits(double width) const { return clampSafe(width, minWidth_, maxWidth_); }

void RightPanelCubit::updateLimitsFromConstraints(double maxWidth, double reservedContentWidth) {
  const auto limits = rightPanelWidthLimits(maxWidth, maxPanelWidth, minPanelWidth, reservedContentWidth);
  minWidth_ = limits.min;
  maxWidth_ = limits.max;
  const double width = clampToLimits(preferredWidth_);
  if (width != state().panelWidth) emit(state().copyWith(std::nullopt, width));
}

void RightPanelCubit::onChangeWidth(double delta) {
  if (!std::isfinite(delta)) return;
  const double width = clampToLimits(state().panelWidth + delta);
  if (width == state().panelWidth) return;
  preferredWidth_ = width;
  emit(state().copyWith(std::nullopt, width));
}

void RightToolbarTabSelection::reset(const std::vector<bool>& selectedFlags) {
  selectedIndex_ = -1;
  for (std::size_t i = 0; i < selectedFlags.size(); ++i) {
    if (selectedFlags[i]) {
      selectedIndex_ = static_cast<int>(i);
      return;
    }
  }
}

}  // namespace varnook
