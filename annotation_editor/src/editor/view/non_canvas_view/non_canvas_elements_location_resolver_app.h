#pragma once
// The regions of the application's editors around the canvas and which control goes where.
#include <string>
#include <vector>

#include "annotation_editor/src/editor/view/presentations/non_canvas_editor_elements_mapper.h"

namespace annotation_editor {

enum class EditorLocationApp { toolActions, undoRedo, editorActionsRight, editorActionsLeft, sideToolsPanel, overlay, extraInfo, skip };

class NonCanvasElementsLocationResolverApp : public NonCanvasElementsLocationResolver<EditorLocationApp> {
 public:
  std::vector<EditorLocationApp> allPossibleLocations() const override;
  EditorLocationApp createFigureElementLocation() const override { return EditorLocationApp::toolActions; }
  EditorLocationApp getToolActionLocation(const Value<ToolAction>& toolAction) const override;
  EditorLocationApp getExtraInfoLocation() const override { return EditorLocationApp::extraInfo; }
  // Fails for an action without a region: "Location not provided for <state> with key: <id>".
  EditorLocationApp getEditorActionLocation(const Value<EditorActionCubitState>& state) const override;
  EditorLocationApp getUndoLocation() const override { return EditorLocationApp::undoRedo; }
  EditorLocationApp getRedoLocation() const override { return EditorLocationApp::undoRedo; }
  EditorLocationApp getActivityIndicatorLocation() const override { return EditorLocationApp::overlay; }
};

}  // namespace annotation_editor
