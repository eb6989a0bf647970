#include "annotation_editor/src/common/settings/annotation_editor_settings_repository.h"

#include <string>

#include "ostrel_telemetry/telemetry.h"

namespace annotation_editor {

bool AnnotationEditorSettingsRepository::getGroundSnapEnabled() const {
  try {
    return store_.getBool(kGroundSnapEnabledKey).value_or(true);
  } catch (const platform::PreferenceError&) {
    // A value of another type (written by hand or by an older build) reads as the default.
    return true;
  }
}

void AnnotationEditorSettingsRepository::saveGroundSnapEnabled(bool enabled) {
  if (!store_.setBool(kGroundSnapEnabledKey, enabled)) {
    ostrel_telemetry::debugPrint("Ground snap setting could not be stored");
  }
}

PolygonPointPlacementMode AnnotationEditorSettingsRepository::getPolygonPointPlacementMode() const {
  try {
    return store_.getString(kPolygonPointPlacementModeKey) == std::string("mouse")
               ? PolygonPointPlacementMode::mouse
               : PolygonPointPlacementMode::centerReticle;
  } catch (const platform::PreferenceError&) {
    return PolygonPointPlacementMode::centerReticle;
  }
}

void AnnotationEditorSettingsRepository::savePolygonPointPlacementMode(PolygonPointPlacementMode mode) {
  const bool stored = store_.setString(kPolygonPointPlacementModeKey,
                                       mode == PolygonPointPlacementMode::mouse ? "mouse" : "centerReticle");
  if (!stored) ostrel_telemetry::debugPrint("Polygon point placement setting could not be stored");
}

}  // namespace annotation_editor
