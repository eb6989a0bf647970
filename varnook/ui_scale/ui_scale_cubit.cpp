#include "varnook/ui_scale/ui_scale_cubit.h"

#include <cmath>
#include <exception>

#include "ostrel_telemetry/telemetry.h"

namespace varnook {

double nearestUiScalePreset(double scale) {
  if (!std::isfinite(scale)) return 1.0;
  double best = kUiScalePresets.front();
  for (const double preset : kUiScalePresets) {
    if (std::abs(preset - scale) < std::abs(best - scale)) best = preset;
  }
  return best;
}

int uiScalePresetLabel(double preset) { return static_cast<int>(std::lround(preset * 100)); }

UiScaleCubit::UiScaleCubit(std::shared_ptr<platform::SyncPreferenceStore> preferences)
    : Cubit(std::nullopt), preferences_(std::move(preferences)) {}

void UiScaleCubit::init() {
  try {
    if (const auto stored = preferences_->getDouble(kUiScaleKey); stored && std::isfinite(*stored)) {
      emit(nearestUiScalePreset(*stored));
      return;
    }
    if (preferences_->getBool(kUiScaleAutomaticKey).value_or(false)) emit(std::nullopt);
  } catch (const std::exception& error) {
    ostrel_telemetry::debugPrintAndCaptureException(error);
  }
}

bool UiScaleCubit::setScale(double scale) {
  const double preset = nearestUiScalePreset(scale);
  emit(preset);
  return write(kUiScaleKey, preset, kUiScaleAutomaticKey);
}

bool UiScaleCubit::setAutomatic() {
  emit(std::nullopt);
  return write(kUiScaleAutomaticKey, true, kUiScaleKey);
}

// The store is synchronous, so writes run one after the other in request order and the stored
// setting always ends as the last request left it.
bool UiScaleCubit::write(const char* setKey, platform::PreferenceValue value, const char* removeKey) {
  const bool stored = preferences_->set(setKey, std::move(value)) && preferences_->remove(removeKey);
  if (!stored) {
    ostrel_telemetry::debugPrintAndCaptureException(platform::PreferenceError("the UI scale could not be stored"));
  }
  return stored;
}

}  // namespace varnook
