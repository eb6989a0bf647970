#include "annotation_editor/src/editor/view/non_canvas_view/non_canvas_elements_location_resolver_app.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string_view>

namespace annotation_editor {
namespace {

// Tool actions of every tool are placed by their class name, so that a tool's actions find their
// region without this file knowing each tool.
constexpr std::array<std::string_view, 7> kLeftActions = {
    "ToolActionRemoveFigure",      "CancelInstanceMaskMergeAction",
    "RemoveCuboidFromFrameLidarCuboidToolAction", "DeleteTrackLidarCuboidToolAction",
    "DeleteFigurePointCloudPolylineToolAction", "LidarPointsSelectionFlowToolActionSwitchToMovement",
    "LidarSegmentationToolActionChangeCategory"};
constexpr std::array<std::string_view, 3> kRightActions = {"ToolActionSwapDirection", "ToolActionCompleteStep",
                                                            "ClassifyPolyline2dEdgeToolAction"};
constexpr std::array<std::string_view, 6> kHistoryActions = {
    "LidarToolActionRedo",         "LidarToolActionUndo",        "ToggleSizeLockCuboidToolAction",
    "ToggleOriginalBoxToolAction", "ChangeScopeCuboidToolAction", "CloneTrackCuboidToolAction"};

template <std::size_t N>
bool listed(const std::array<std::string_view, N>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

std::vector<EditorLocationApp> NonCanvasElementsLocationResolverApp::allPossibleLocations() const {
  return {EditorLocationApp::toolActions,       EditorLocationApp::undoRedo,       EditorLocationApp::editorActionsRight,
          EditorLocationApp::editorActionsLeft, EditorLocationApp::sideToolsPanel, EditorLocationApp::overlay,
          EditorLocationApp::extraInfo,         EditorLocationApp::skip};
}

EditorLocationApp NonCanvasElementsLocationResolverApp::getToolActionLocation(const Value<ToolAction>& toolAction) const {
  const std::string name = typeName(toolAction.type());
  if (listed(kLeftActions, name)) return EditorLocationApp::editorActionsLeft;
  if (toolAction.as<ToolActionDone>() || listed(kRightActions, name)) return EditorLocationApp::editorActionsRight;
  if (listed(kHistoryActions, name)) return EditorLocationApp::undoRedo;
  return EditorLocationApp::toolActions;
}

EditorLocationApp NonCanvasElementsLocationResolverApp::getEditorActionLocation(
    const Value<EditorActionCubitState>& state) const {
  const std::string& key = state->id();
  if (key == "IsolateSelectionEditorAction" || key == "ChangeVisualizationEditorActionCubit") {
    return EditorLocationApp::sideToolsPanel;
  }
  if (key == "SubmitEditorAction") return EditorLocationApp::editorActionsRight;
  if (key == "FlagEditorActionCubit" || key == "NothingToAddEditorActionCubit") {
    return EditorLocationApp::editorActionsLeft;
  }
  if (key == "SkipWorkEditorActionCubit") return EditorLocationApp::skip;
  static constexpr std::array<std::string_view, 7> kHistoryKeys = {
      "ActivateHidePointsOutsideSelectionEditorActionCubitState", "TransformImageColorsEditorActionCubit",
      "SwitchProjectionModeEditorActionCubitState",               "NavigateToSelectedCuboidEditorActionCubitState",
      "AlignAllPolylinesWithGroundEditorActionCubit",              "GroundSnapEnabledEditorAction",
      "_LidarAnnotationProjectionVisibilityEditorActionCubitState"};
  if (listed(kHistoryKeys, key)) return EditorLocationApp::undoRedo;
  throw std::logic_error("Location not provided for " + typeName(state.type()) + " with key: " + key);
}

}  // namespace annotation_editor
