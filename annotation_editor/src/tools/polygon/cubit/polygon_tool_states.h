#pragma once
// The modes of the polygon tool: adding segments, the selected polygon, moving a vertex, the
// selected edges and picking the branch to remove. Each state decides from its inputs which
// actions, handles and notices it offers.
#include <optional>
#include <string>
#include <vector>

#include "annotation_editor/src/common/settings/annotation_editor_settings_repository.h"
#include "annotation_editor/src/editor/bloc/editor_cubit.h"
#include "annotation_editor/src/editor/models/editor_config.h"
#include "annotation_editor/src/tools/bloc/tool_cubit_state.h"
#include "annotation_editor/src/tools/image_tools_models/image_figures.h"
#include "annotation_editor/src/tools/image_tools_models/image_handles.h"
#include "annotation_editor/src/tools/polygon/polygon_tool_actions.h"

namespace annotation_editor {

class PolygonToolCubitState : public FigureToolCubitState {
 public:
  PolygonToolCubitState(std::vector<Value<ToolAction>> toolActions, Value<PolygonFigure> figure,
                        std::vector<Value<Handle>> handles, std::optional<MoveGestureDetails> moveGestureDetails,
                        bool storeToUndoRedo, ToolStateOptions options = {});

  const PolygonFigure& polygonFigure() const { return *figure().as<PolygonFigure>(); }
  Value<PolygonFigure> typedFigure() const { return figure().cast<PolygonFigure>(); }
  const ostrel_common::Polyline2d::Ptr& polygon() const { return polygonFigure().data().polygon; }
  const std::optional<MoveGestureDetails>& moveGestureDetails() const { return moveGestureDetails_; }
  bool storeToUndoRedo() const override { return storeToUndoRedo_; }
  // The answer of a state without issues; an unfinished vertex placement is not handed over.
  Value<ToolDeactivationResult> canDeactivate() const override;

 protected:
  bool sameFields(const ValueObject& other) const override;

 private:
  std::optional<MoveGestureDetails> moveGestureDetails_;
  bool storeToUndoRedo_;
};

// The figure with another polygon, or without the pending vertex.
Value<PolygonFigure> withPolygon(const PolygonFigure& figure, ostrel_common::Polyline2d::Ptr polygon);
Value<PolygonFigure> withPendingVertexConfig(const PolygonFigure& figure,
                                             std::optional<ostrel_common::PendingVertexConfig> pending);

class AddingSegmentPolygonToolState
    : public ClonableToolState<AddingSegmentPolygonToolState, PolygonToolCubitState> {
 public:
  struct CreateArgs {
    std::optional<ostrel_common::BoardAlignment> aimAlignment{};
    std::optional<int> firstConnectionVertexIndex{};
    std::optional<int> secondConnectionVertexIndex{};
    std::optional<std::vector<ostrel_common::Offset>> previewPath{};
    std::optional<std::vector<Value<Handle>>> handlesOverride{};
    std::vector<Value<Figure>> helperFigures{};
    bool magneticModeEnabled = false;
    MagneticSnapMode magneticSnapMode = MagneticSnapMode::edge;
    int magneticFilterLevel = 0;
    std::optional<MoveGestureDetails> moveGestureDetails{};
    bool storeToUndoRedo = false;
  };
  static Value<AddingSegmentPolygonToolState> create(const PolygonFigure& figure, PolygonPointPlacementMode mode,
                                                     const PolygonEditorConfig& config, CreateArgs args);
  static Value<AddingSegmentPolygonToolState> create(const PolygonFigure& figure, PolygonPointPlacementMode mode,
                                                     const PolygonEditorConfig& config) {
    return create(figure, mode, config, CreateArgs{});
  }

  struct CopyArgs {
    std::optional<Value<PolygonFigure>> figure{};
    std::optional<std::vector<Value<Handle>>> handles{};
    std::optional<int> magneticFilterLevel{};
    std::optional<bool> magneticModeEnabled{};
    std::optional<MagneticSnapMode> magneticSnapMode{};
    std::optional<PolygonPointPlacementMode> mode{};
    // Outer none keeps the drag; an inner none ends it.
    std::optional<std::optional<MoveGestureDetails>> moveGestureDetails{};
    std::optional<bool> storeToUndoRedo{};
  };
  Value<AddingSegmentPolygonToolState> copyWith(const CopyArgs& args) const;

  AddingSegmentPolygonToolState(std::vector<Value<ToolAction>> toolActions, Value<PolygonFigure> figure,
                                std::vector<Value<Handle>> handles, std::optional<MoveGestureDetails> moveGestureDetails,
                                bool storeToUndoRedo, ToolStateOptions options, PolygonEditorConfig config,
                                PolygonPointPlacementMode mode, bool magneticModeEnabled,
                                MagneticSnapMode magneticSnapMode, int magneticFilterLevel);

  const PolygonEditorConfig& config() const { return config_; }
  PolygonPointPlacementMode mode() const { return mode_; }
  bool magneticModeEnabled() const { return magneticModeEnabled_; }
  MagneticSnapMode magneticSnapMode() const { return magneticSnapMode_; }
  int magneticFilterLevel() const { return magneticFilterLevel_; }
  // In mouse mode a click belongs to the drawing.
  bool canSwitchToAnotherFigure() const override { return mode_ != PolygonPointPlacementMode::mouse; }

 protected:
  bool sameFields(const ValueObject& other) const override;

 private:
  PolygonEditorConfig config_;
  PolygonPointPlacementMode mode_;
  bool magneticModeEnabled_;
  MagneticSnapMode magneticSnapMode_;
  int magneticFilterLevel_;
};

class SelectedPolygonToolState : public ClonableToolState<SelectedPolygonToolState, PolygonToolCubitState> {
 public:
  struct CreateArgs {
    std::optional<std::vector<Value<Handle>>> handlesOverride{};
    std::optional<MoveGestureDetails> moveGestureDetails{};
    bool storeToUndoRedo = true;
  };
  // Runs the uniqueness and overlap rules against the other polygons. Throws std::logic_error for
  // a single line without enough vertices.
  static Value<SelectedPolygonToolState> create(const std::vector<Value<PolygonFigure>>& allPolygonFigures,
                                                const PolygonFigure& figure, const PolygonEditorConfig& config,
                                                CreateArgs args);
  static Value<SelectedPolygonToolState> create(const std::vector<Value<PolygonFigure>>& allPolygonFigures,
                                                const PolygonFigure& figure, const PolygonEditorConfig& config) {
    return create(allPolygonFigures, figure, config, CreateArgs{});
  }

  struct CopyArgs {
    std::optional<Value<PolygonFigure>> figure{};
    std::optional<std::vector<Value<Handle>>> handles{};
    std::optional<std::optional<MoveGestureDetails>> moveGestureDetails{};
    std::optional<bool> storeToUndoRedo{};
  };
  Value<SelectedPolygonToolState> copyWith(const CopyArgs& args) const;

  SelectedPolygonToolState(std::vector<Value<ToolAction>> toolActions, Value<PolygonFigure> figure,
                           std::vector<Value<Handle>> handles, std::optional<MoveGestureDetails> moveGestureDetails,
                           bool storeToUndoRedo, ToolStateOptions options, bool hasBlockingIssue,
                           std::vector<Value<PolygonFigure>> otherPolygons, PolygonEditorConfig config);

  bool hasBlockingIssue() const { return hasBlockingIssue_; }
  const std::vector<Value<PolygonFigure>>& otherPolygons() const { return otherPolygons_; }
  const PolygonEditorConfig& config() const { return config_; }
  bool canSwitchToAnotherFigure() const override { return !hasBlockingIssue_; }
  Value<ToolDeactivationResult> canDeactivate() const override;

 private:
  bool hasBlockingIssue_;
  std::vector<Value<PolygonFigure>> otherPolygons_;
  PolygonEditorConfig config_;
};

class MovingVertexPolygonToolState
    : public ClonableToolState<MovingVertexPolygonToolState, PolygonToolCubitState> {
 public:
  // Throws std::logic_error for a polygon without enough vertices.
  static Value<MovingVertexPolygonToolState> create(const PolygonFigure& figure,
                                                    std::optional<MoveGestureDetails> moveGestureDetails,
                                                    bool storeToUndoRedo, const PolygonEditorConfig& config,
                                                    const ostrel_common::Polyline2dVertex& vertexToMove,
                                                    std::optional<std::vector<Value<Handle>>> handlesOverride = {});

  struct CopyArgs {
    std::optional<Value<PolygonFigure>> figure{};
    std::optional<std::vector<Value<Handle>>> handles{};
    std::optional<std::optional<MoveGestureDetails>> moveGestureDetails{};
    std::optional<bool> storeToUndoRedo{};
    std::optional<ostrel_common::Polyline2dVertex> vertexToMove{};
  };
  Value<MovingVertexPolygonToolState> copyWith(const CopyArgs& args) const;

  MovingVertexPolygonToolState(std::vector<Value<ToolAction>> toolActions, Value<PolygonFigure> figure,
                               std::vector<Value<Handle>> handles, std::optional<MoveGestureDetails> moveGestureDetails,
                               bool storeToUndoRedo, ostrel_common::Polyline2dVertex vertexToMove,
                               PolygonEditorConfig config);

  const ostrel_common::Polyline2dVertex& vertexToMove() const { return vertexToMove_; }
  const PolygonEditorConfig& config() const { return config_; }

 protected:
  bool sameFields(const ValueObject& other) const override;

 private:
  ostrel_common::Polyline2dVertex vertexToMove_;
  PolygonEditorConfig config_;
};

// While a curve's control point is dragged: the control points of neighbouring curves that were
// in line with it at their shared vertex, which follow it to keep the joint smooth.
struct ActiveSmoothLink {
  struct Partner {
    double distance = 0;  // of the partner's control point from the pivot
    ostrel_common::Polyline2dEdge edge;
    CurveSide sideAtPivot = CurveSide::cp1;
    bool operator==(const Partner&) const = default;
  };
  ostrel_common::Polyline2dVertex pivot;
  std::vector<Partner> partners;
  bool operator==(const ActiveSmoothLink&) const = default;
};

class EdgesSelectedPolygonToolState
    : public ClonableToolState<EdgesSelectedPolygonToolState, PolygonToolCubitState> {
 public:
  using Edges = std::vector<ostrel_common::Polyline2dEdge>;
  using Pipeline = std::vector<ostrel_common::Polyline2dEdgeClassificationBy>;

  EdgesSelectedPolygonToolState(Pipeline edgeClassificationPipeline, bool supportsEdgeCurves,
                                Value<PolygonFigure> figure, std::shared_ptr<const Edges> selectedEdges,
                                std::optional<MoveGestureDetails> moveGestureDetails = std::nullopt,
                                bool storeToUndoRedo = true, std::optional<ActiveSmoothLink> activeSmoothLink = std::nullopt);

  struct CopyArgs {
    std::optional<std::optional<ActiveSmoothLink>> activeSmoothLink{};
    std::optional<Value<PolygonFigure>> figure{};
    std::optional<std::optional<MoveGestureDetails>> moveGestureDetails{};
    std::optional<std::shared_ptr<const Edges>> selectedEdges{};
    std::optional<bool> storeToUndoRedo{};
  };
  // Handles are always rebuilt.
  Value<EdgesSelectedPolygonToolState> copyWith(const CopyArgs& args) const;

  const Edges& selectedEdges() const { return *selectedEdges_; }
  const std::shared_ptr<const Edges>& selectedEdgesList() const { return selectedEdges_; }
  const Pipeline& edgeClassificationPipeline() const { return pipeline_; }
  bool supportsEdgeCurves() const { return supportsEdgeCurves_; }
  const std::optional<ActiveSmoothLink>& activeSmoothLink() const { return activeSmoothLink_; }

 protected:
  // A new list of selected edges is a new selection, even with the same edges.
  bool sameFields(const ValueObject& other) const override;

 private:
  Pipeline pipeline_;
  bool supportsEdgeCurves_;
  std::shared_ptr<const Edges> selectedEdges_;
  std::optional<ActiveSmoothLink> activeSmoothLink_;
};

class SelectBranchToRemovePolygonToolState
    : public ClonableToolState<SelectBranchToRemovePolygonToolState, PolygonToolCubitState> {
 public:
  SelectBranchToRemovePolygonToolState(Value<PolygonFigure> figure, ostrel_common::Polyline2dVertex branchVertex,
                                       std::optional<std::vector<Value<Handle>>> handlesOverride = std::nullopt,
                                       std::optional<MoveGestureDetails> moveGestureDetails = std::nullopt,
                                       bool storeToUndoRedo = true);
  const ostrel_common::Polyline2dVertex& branchVertex() const { return branchVertex_; }

 private:
  ostrel_common::Polyline2dVertex branchVertex_;
};

}  // namespace annotation_editor
