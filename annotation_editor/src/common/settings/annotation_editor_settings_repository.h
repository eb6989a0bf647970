#pragma once
// Two user choices of the editors that survive a restart: ground snapping of the 3D tools and
// where the polygon tool places its points.
#include <string_view>

#include "platform/preferences/preference_store.h"

namespace annotation_editor {

// Points are placed at the centre reticle or at the pointer.
enum class PolygonPointPlacementMode { centerReticle, mouse };

class AnnotationEditorSettingsRepository {
 public:
  static constexpr std::string_view kGroundSnapEnabledKey = "_prefKey_common_groundSnapEnabled";
  static constexpr std::string_view kPolygonPointPlacementModeKey = "_prefKey_polygon_pointPlacementMode";

  explicit AnnotationEditorSettingsRepository(platform::SyncPreferenceStore& store) : store_(store) {}

  // True when nothing (or nothing readable) is stored.
  bool getGroundSnapEnabled() const;
  void saveGroundSnapEnabled(bool enabled);
  // `mouse` only for the exact text "mouse".
  PolygonPointPlacementMode getPolygonPointPlacementMode() const;
  void savePolygonPointPlacementMode(PolygonPointPlacementMode mode);

 private:
  platform::SyncPreferenceStore& store_;
};

}  // namespace annotation_editor
