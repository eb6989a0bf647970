#include "annotation_editor/src/lidar/lidar_editor_keys.h"

namespace annotation_editor {

namespace {
constexpr const char* kKeyFramesVariant = "cuboid_key_frames";
}

ToolTextConfigurations universalToolTextConfiguration(CuboidKeyFrameFlowAvailability availability) {
  ToolTextConfiguration cuboid{"Add cuboid for a new object", {}, std::nullopt};
  if (availability == CuboidKeyFrameFlowAvailability::optional) {
    cuboid.creationVariants.push_back({kKeyFramesVariant, "Add cuboid (key frames)"});
  }
  if (availability == CuboidKeyFrameFlowAvailability::forced) cuboid.creationShortcutVariantId = kKeyFramesVariant;
  return {
      {typeid(LidarCuboidInstanceFigure), std::move(cuboid)},
      {typeid(PointCloudPolylineFigure), {"Add polyline", {}, std::nullopt}},
      {typeid(Polyline3dInstanceFigure), {"Add 3D polyline", {}, std::nullopt}},
  };
}

bool handleLidarEditorKeyPress(LidarUniversalEditorCubit* editor, const EditorKeyEvent& event,
                               const LogicalKeySet& pressedKeys, bool viewOnly,
                               CuboidKeyFrameFlowAvailability availability) {
  if (!editor) return false;
  std::optional<std::string> shortcutVariant;
  for (const auto& [type, texts] : universalToolTextConfiguration(availability)) {
    if (type == typeid(LidarCuboidInstanceFigure)) shortcutVariant = texts.creationShortcutVariantId;
  }
  return editor->onHardwareKeyEvent(event, pressedKeys, !viewOnly, shortcutVariant);
}

}  // namespace annotation_editor
