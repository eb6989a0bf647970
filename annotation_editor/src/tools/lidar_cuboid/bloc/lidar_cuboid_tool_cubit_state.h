#pragma once
// The states of the cuboid track tool: deactivated, view-only, placing a new cuboid and the three
// editing modes. Each state builds its toolbar actions, notes and input flags from the track,
// the active frame and the tool's history when it is made.
#include <QVector3D>
#include <optional>
#include <string>
#include <vector>

#include "annotation_editor/src/editor_actions/camera_editor_action_cubits.h"
#include "annotation_editor/src/lidar/lidar_tool_contracts.h"
#include "annotation_editor/src/tools/lidar_cuboid/bloc/lidar_cuboid_changes_history.h"
#include "annotation_editor/src/common/models/lidar_handles_3d.h"
#include "annotation_editor/src/tools/lidar_cuboid/bloc/lidar_cuboid_tool_actions.h"
#include "ostrel_common/models/support/nullable.h"

namespace annotation_editor {

using ostrel_common::CuboidTrackEditingMode;
using ostrel_common::Nullable;
using ostrel_common::PointCloudCuboid;

// A note of the key-frame workflow shown while editing (for example "check the auto-filled
// frames"); the key-frame bookkeeping defines the kinds.
class KeyFrameWorkflowGuidance : public ValueObject {};

// What the last removal of a cuboid from a frame did to the track.
enum class CuboidFrameRemovalOutcome { fillStopsOnBothSides, fillStopsHere, trackIsShorter, plain };

// What every state of the tool carries besides its track.
struct LidarCuboidStateContext {
  std::vector<LidarFrameKey> allFramesInOrder;
  LidarFrameKey activeFrame;
  CuboidToolChangesScope changesScope = CurrentFrameChangesScope{};
  std::vector<AnnotationObject> availableObjects;
  bool operator==(const LidarCuboidStateContext&) const = default;
};

// The fields a copyWith replaces; unset ones are kept.
struct LidarCuboidStateCopy {
  std::optional<LidarFrameKey> activeFrame;
  std::optional<std::vector<LidarFrameKey>> allFramesInOrder;
  CuboidTrack figure;
  std::optional<CuboidToolChangesScope> changesScope;
  // Undo and redo availability are read from it.
  const LidarCuboidChangesHistory* changesHistory = nullptr;
  std::optional<Nullable<Value<ToolAction>>> actionThatTriggeredFigureSelection;
  std::optional<Nullable<Value<KeyFrameWorkflowGuidance>>> workflowGuidance;
  std::optional<Nullable<PointCloudCuboid>> previewCuboid;
  std::optional<bool> imageRayPlacementAvailable;
  bool clearRecentRemoval = false;
  std::optional<Nullable<std::string>> activeHandleUid;
  std::optional<Nullable<QVector3D>> lastConsumedHandlePosition;
};

class LidarCuboidToolCubitState;
using CuboidStateValue = Value<LidarCuboidToolCubitState>;

class LidarCuboidToolCubitState : public FigureWithDownstreamClassificationsFigureToolCubitState,
                                  public CuboidToolStateView {
 public:
  const LidarCuboidStateContext& context() const { return context_; }
  const LidarFrameKey& activeFrame() const { return context_.activeFrame; }
  const std::vector<LidarFrameKey>& allFramesInOrder() const { return context_.allFramesInOrder; }
  const CuboidToolChangesScope& changesScope() const { return context_.changesScope; }
  const std::vector<AnnotationObject>& availableObjects() const { return context_.availableObjects; }
  CuboidTrack track() const { return figure().cast<LidarCuboidInstanceFigure>().shared(); }
  bool hasAnnotationAtFrame(const LidarFrameKey& key) const {
    return findFrame(track()->data().framesToCuboids, key) != nullptr;
  }

  virtual CuboidStateValue copyWith(const LidarCuboidStateCopy& copy) const = 0;
  bool handleInteractionInProgress() const override;
  std::optional<PointCloudCuboid> activeFrameCuboid() const override { return std::nullopt; }

 protected:
  // The frame and category actions lead `ownActions`.
  LidarCuboidToolCubitState(LidarCuboidStateContext context, const CuboidTrack& figure,
                            std::vector<Value<ToolAction>> ownActions, std::vector<Value<Handle>> handles,
                            ToolStateOptions options);
  // The context with the copy's replacements.
  LidarCuboidStateContext copiedContext(const LidarCuboidStateCopy& copy) const;
  CuboidTrack copiedTrack(const LidarCuboidStateCopy& copy) const { return copy.figure ? copy.figure : track(); }
  bool sameFields(const ValueObject& other) const override;

 private:
  LidarCuboidStateContext context_;
};

// The tool is not active. It holds an empty track, or the track it was given.
class DeactivatedLidarCuboidToolCubitState
    : public ClonableToolState<DeactivatedLidarCuboidToolCubitState, LidarCuboidToolCubitState> {
 public:
  // Without a track: an empty one, of the only offered category when exactly one is offered.
  explicit DeactivatedLidarCuboidToolCubitState(LidarCuboidStateContext context, CuboidTrack existingFigure = nullptr);
  // The scope and handles are not the deactivated state's to change.
  CuboidStateValue copyWith(const LidarCuboidStateCopy& copy) const override;
};

// A track shown read-only: the frame can change, "Done" leaves.
class ViewOnlyLidarCuboidToolCubitState
    : public ClonableToolState<ViewOnlyLidarCuboidToolCubitState, LidarCuboidToolCubitState> {
 public:
  ViewOnlyLidarCuboidToolCubitState(LidarCuboidStateContext context, const CuboidTrack& figure);
  std::optional<PointCloudCuboid> activeFrameCuboid() const override { return activeCuboid_; }
  const std::optional<PointCloudCuboid>& activeCuboid() const { return activeCuboid_; }
  // Only the frame changes; the track and scope stay.
  CuboidStateValue copyWith(const LidarCuboidStateCopy& copy) const override;

 private:
  std::optional<PointCloudCuboid> activeCuboid_;
};

// What the editing and placement states share besides the context and the track.
struct EditingStateFields {
  Value<ToolAction> actionThatTriggeredFigureSelection;
  bool canUndo = false;
  bool canRedo = false;
  Value<KeyFrameWorkflowGuidance> workflowGuidance;
  std::optional<CuboidFrameRemovalOutcome> recentRemoval;
  // Builds the "New cuboid" note; not kept.
  std::optional<std::string> firstCuboidPlacementGuidance;
  bool operator==(const EditingStateFields&) const = default;
};

// The mode a state edits in; it marks its switch action activated.
enum class CuboidEditingMode { placement, rotating, changingPosition, movingFaces };

// Narrows the full action list of a state that offers less.
using ActionFilter = std::vector<Value<ToolAction>> (*)(const std::vector<Value<ToolAction>>&);
inline std::vector<Value<ToolAction>> keepAllActions(const std::vector<Value<ToolAction>>& actions) { return actions; }

// A track open for editing or placement.
class EditingLidarCuboidToolCubitState : public LidarCuboidToolCubitState {
 public:
  const std::optional<PointCloudCuboid>& activeCuboid() const { return activeCuboid_; }
  std::optional<PointCloudCuboid> activeFrameCuboid() const override { return activeCuboid_; }
  bool editsTrack() const override { return true; }
  const EditingStateFields& editing() const { return editing_; }
  const Value<ToolAction>& actionThatTriggeredFigureSelection() const { return editing_.actionThatTriggeredFigureSelection; }
  bool canUndo() const { return editing_.canUndo; }
  bool canRedo() const { return editing_.canRedo; }
  const Value<KeyFrameWorkflowGuidance>& workflowGuidance() const { return editing_.workflowGuidance; }
  const std::optional<CuboidFrameRemovalOutcome>& recentRemoval() const { return editing_.recentRemoval; }
  virtual CuboidEditingMode editingMode() const = 0;
  // Whether the active frame's entry of the track is a placement preview, not yet in the document.
  virtual bool keepsPlacementPreviewInTrack() const { return false; }

 protected:
  EditingLidarCuboidToolCubitState(LidarCuboidStateContext context, const CuboidTrack& figure, EditingStateFields editing,
                                   CuboidEditingMode mode, std::vector<Value<ToolAction>> ownActions,
                                   std::vector<Value<Handle>> handles, ToolStateOptions options,
                                   ActionFilter filter = keepAllActions);
  // The editing fields with the copy's replacements; the removal notice is dropped.
  EditingStateFields copiedEditing(const LidarCuboidStateCopy& copy) const;
  bool sameFields(const ValueObject& other) const override;

 private:
  std::optional<PointCloudCuboid> activeCuboid_;
  EditingStateFields editing_;
};

// The handle being dragged and where the drag last was.
struct HandleDragFields {
  std::optional<std::string> activeHandleUid;
  std::optional<QVector3D> lastConsumedHandlePosition;
  HandleDragFields copied(const LidarCuboidStateCopy& copy) const;
};

// Base of the three editing modes: the active cuboid's handles, rebuilt with every state.
class HandleEditingLidarCuboidToolCubitState : public EditingLidarCuboidToolCubitState {
 public:
  const HandleDragFields& drag() const { return drag_; }

 protected:
  HandleEditingLidarCuboidToolCubitState(LidarCuboidStateContext context, const CuboidTrack& figure,
                                         EditingStateFields editing, CuboidEditingMode mode,
                                         std::vector<Value<ToolAction>> ownActions, std::vector<Value<Handle>> handles,
                                         HandleDragFields drag)
      : EditingLidarCuboidToolCubitState(std::move(context), figure, std::move(editing), mode, std::move(ownActions),
                                         std::move(handles), {}),
        drag_(std::move(drag)) {}

 private:
  HandleDragFields drag_;
};

// Moving the cuboid (the default editing mode).
class ChangingPositionLidarCuboidToolCubitState
    : public ClonableToolState<ChangingPositionLidarCuboidToolCubitState, HandleEditingLidarCuboidToolCubitState> {
 public:
  ChangingPositionLidarCuboidToolCubitState(LidarCuboidStateContext context, const CuboidTrack& figure,
                                            EditingStateFields editing, HandleDragFields drag = {});
  CuboidEditingMode editingMode() const override { return CuboidEditingMode::changingPosition; }
  CuboidStateValue copyWith(const LidarCuboidStateCopy& copy) const override;
};

class RotatingLidarCuboidToolCubitState
    : public ClonableToolState<RotatingLidarCuboidToolCubitState, HandleEditingLidarCuboidToolCubitState> {
 public:
  RotatingLidarCuboidToolCubitState(LidarCuboidStateContext context, const CuboidTrack& figure,
                                    EditingStateFields editing, HandleDragFields drag = {});
  CuboidEditingMode editingMode() const override { return CuboidEditingMode::rotating; }
  CuboidStateValue copyWith(const LidarCuboidStateCopy& copy) const override;
};

// Resizing by dragging faces.
class MovingFacesLidarCuboidToolCubitState
    : public ClonableToolState<MovingFacesLidarCuboidToolCubitState, HandleEditingLidarCuboidToolCubitState> {
 public:
  MovingFacesLidarCuboidToolCubitState(LidarCuboidStateContext context, const CuboidTrack& figure,
                                       EditingStateFields editing, HandleDragFields drag = {});
  CuboidEditingMode editingMode() const override { return CuboidEditingMode::movingFaces; }
  CuboidStateValue copyWith(const LidarCuboidStateCopy& copy) const override;

 protected:
  bool sameFields(const ValueObject& other) const override;
};

// What the points-selection sub-tool shows while a new cuboid is placed from selected points.
struct PointsSelectionFields {
  // The sub-tool's state (none without a sub-tool).
  Value<ToolCubitState> selectionState;
  bool hasPointsSelected = false;
  bool imageRayPlacementAvailable = false;
  bool operator==(const PointsSelectionFields&) const = default;
};

// Placing a cuboid at the active frame by selecting its points. The fitted preview stays outside
// the track.
class InitialPlacementWithPointCloudLidarCuboidToolCubitState
    : public ClonableToolState<InitialPlacementWithPointCloudLidarCuboidToolCubitState, EditingLidarCuboidToolCubitState> {
 public:
  static constexpr const char* kGuidanceWithPoints = "Press Done to fit the cuboid to the selected points.";
  static constexpr const char* kGuidanceWithoutPoints =
      "Select the object's points, then press Done. Or pick a preset size and click where the object is.";

  InitialPlacementWithPointCloudLidarCuboidToolCubitState(LidarCuboidStateContext context, const CuboidTrack& figure,
                                                          EditingStateFields editing, PointsSelectionFields selection,
                                                          std::optional<PointCloudCuboid> previewCuboid = std::nullopt);
  CuboidEditingMode editingMode() const override { return CuboidEditingMode::placement; }
  const PointsSelectionFields& selection() const { return selection_; }
  const std::optional<PointCloudCuboid>& previewCuboid() const { return previewCuboid_; }
  std::optional<PointCloudCuboid> selectionPreviewCuboid() const override { return previewCuboid_; }
  // Keeps the removal notice unless told to clear it.
  CuboidStateValue copyWith(const LidarCuboidStateCopy& copy) const override;

 protected:
  bool sameFields(const ValueObject& other) const override;

 private:
  PointsSelectionFields selection_;
  std::optional<PointCloudCuboid> previewCuboid_;
};

// Placing by copying the track's cuboid of another frame; the preview is the track's entry at
// the active frame.
class InitialPlacementWithReferenceCuboidLidarCuboidToolCubitState
    : public ClonableToolState<InitialPlacementWithReferenceCuboidLidarCuboidToolCubitState,
                               EditingLidarCuboidToolCubitState> {
 public:
  InitialPlacementWithReferenceCuboidLidarCuboidToolCubitState(LidarCuboidStateContext context, const CuboidTrack& figure,
                                                               EditingStateFields editing, PointCloudCuboid referenceCuboid);
  CuboidEditingMode editingMode() const override { return CuboidEditingMode::placement; }
  bool keepsPlacementPreviewInTrack() const override { return true; }
  const PointCloudCuboid& referenceCuboid() const { return referenceCuboid_; }
  CuboidStateValue copyWith(const LidarCuboidStateCopy& copy) const override;

 private:
  PointCloudCuboid referenceCuboid_;
};

}  // namespace annotation_editor
