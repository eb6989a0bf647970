#pragma once
// Thumbnail size and aspect of grid pages, owned by the page and shown by the toolbar either
// inline or in the compact "View options" menu.
#include <QString>

#include <functional>

#include "platform/state/cubit.h"

namespace varnook {

struct ToolbarSliderState {
  bool visible = true;  // ToolbarSliderVisible / ToolbarSliderHidden
  double value = 300;   // thumbnail size in logical pixels
  ToolbarSliderState updateValue(double v) const { return {visible, v}; }
  bool operator==(const ToolbarSliderState&) const = default;
};

struct ToolbarAspectRatioButtonState {
  bool visible = true;  // ToolbarAspectRatioButtonVisible / ...Hidden
  bool value = false;   // true: cropped to squares; false: native aspect
  ToolbarAspectRatioButtonState updateValue(bool v) const { return {visible, v}; }
  bool operator==(const ToolbarAspectRatioButtonState&) const = default;
};

class ToolbarSliderCubit : public platform::Cubit<ToolbarSliderState> {
 public:
  explicit ToolbarSliderCubit(ToolbarSliderState initial) : Cubit(initial) {}
  void setVisible() { emit({true, state().value}); }
  void setHidden() { emit({false, state().value}); }
  void setNewValue(double value);
};

class ToolbarAspectRatioButtonCubit : public platform::Cubit<ToolbarAspectRatioButtonState> {
 public:
  explicit ToolbarAspectRatioButtonCubit(ToolbarAspectRatioButtonState initial) : Cubit(initial) {}
  void setVisible() { emit({true, state().value}); }
  void setHidden() { emit({false, state().value}); }
  void toggleValue() { emit(state().updateValue(!state().value)); }
};

namespace i18n {
class S;
}

// The label names the mode a press switches to; English when `s` is null.
QString thumbnailAspectLabel(const i18n::S* s, bool squares);

struct ThumbnailSliderRange {
  double min = 125;
  double max = 125;
  bool operator==(const ThumbnailSliderRange&) const = default;
};
// From 125 up to the window width, never below 125.
ThumbnailSliderRange thumbnailSliderRange(double windowWidth);

// The compact menu's changes: applied only while the menu is showing, its context is still
// the one it was built for, and the holder is open and its control visible.
class ThumbnailMenuEditor {
 public:
  ThumbnailMenuEditor(ToolbarSliderCubit* size, ToolbarAspectRatioButtonCubit* aspect,
                      std::function<bool()> isCurrentContext);

  void setShowing(bool showing) { showing_ = showing; }
  bool canEdit() const { return showing_ && (!isCurrentContext_ || isCurrentContext_()); }
  void resize(double value);
  void toggleAspect();
  // A trigger press may open the menu only in its own context.
  bool mayToggle() const { return !isCurrentContext_ || isCurrentContext_(); }

 private:
  ToolbarSliderCubit* size_;
  platform::AliveToken sizeAlive_;
  ToolbarAspectRatioButtonCubit* aspect_;
  platform::AliveToken aspectAlive_;
  std::function<bool()> isCurrentContext_;
  bool showing_ = false;
};

}  // namespace varnook
