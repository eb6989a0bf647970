#pragma once
// The scale of the application chrome (toolbars and side panels): a fixed preset, or automatic
// (none) from the window size and the text scale. Kept in the preference store; at most one of
// "uiScale" and "uiScaleAutomatic" is stored at any time.
#include <array>
#include <memory>
#include <optional>

#include "platform/preferences/preference_store.h"
#include "platform/state/cubit.h"

namespace varnook {

inline constexpr const char* kUiScaleKey = "uiScale";
inline constexpr const char* kUiScaleAutomaticKey = "uiScaleAutomatic";

inline constexpr std::array<double, 7> kUiScalePresets = {0.67, 0.75, 0.8, 0.9, 1.0, 1.1, 1.25};

// The preset nearest to `scale` (the earlier one on a tie); 1.0 for a non-finite number.
double nearestUiScalePreset(double scale);
// The preset's label: the scale times 100, rounded (67, 75, ..., 125).
int uiScalePresetLabel(double preset);

class UiScaleCubit : public platform::Cubit<std::optional<double>> {
 public:
  // Starts automatic; the creator calls init() right after construction.
  explicit UiScaleCubit(std::shared_ptr<platform::SyncPreferenceStore> preferences);

  // Reads the stored setting. A stored value of another type is reported and leaves automatic.
  void init();
  // Fixes the scale at the preset nearest to `scale` and stores it. Returns whether the
  // setting reached the store (a failure is reported).
  bool setScale(double scale);
  // Switches to automatic and stores it.
  bool setAutomatic();

 private:
  bool write(const char* setKey, platform::PreferenceValue value, const char* removeKey);

  std::shared_ptr<platform::SyncPreferenceStore> preferences_;
};

}  // namespace varnook
