#pragma once
// The figure creation texts of the 3D lidar editor and its key handling: every key binding lives
// in the editor; the screen only says whether figure creation by key is allowed and which cuboid
// creation variant the creation key uses.
#include <utility>
#include <vector>

#include "annotation_editor/src/editor/view/presentations/figure_creation_button_presentation_mapper.h"
#include "annotation_editor/src/lidar/lidar_universal_editor_cubit.h"

namespace annotation_editor {

// How key-frame cuboid creation is offered.
enum class CuboidKeyFrameFlowAvailability { disabled, optional, forced };

using ToolTextConfigurations = std::vector<std::pair<FigureType, ToolTextConfiguration>>;

// A new table on every call, in the order the creation buttons are shown.
ToolTextConfigurations universalToolTextConfiguration(CuboidKeyFrameFlowAvailability availability);

// Offers a hardware key to the editor; false before the editor exists or when it does not take it.
bool handleLidarEditorKeyPress(LidarUniversalEditorCubit* editor, const EditorKeyEvent& event,
                               const LogicalKeySet& pressedKeys, bool viewOnly,
                               CuboidKeyFrameFlowAvailability availability);

}  // namespace annotation_editor
