#pragma once
// The cuboid track tool of the 3D lidar editor. It edits one track at a time as a state machine
// (one input handler per state class), keeps its own undo history, and publishes every state
// through one place, which also hands the lidar editor the document mutations recorded since the
// previous state, so that a change and the state that shows it reach the editor together.
#include <QUuid>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "annotation_editor/src/lidar/lidar_tool_contracts.h"
#include "annotation_editor/src/tools/common/tool_cubit_with_callback_handlers.h"
#include "annotation_editor/src/tools/lidar_cuboid/bloc/lidar_cuboid_tool_cubit_state.h"
#include "ostrel_common/navigation/common_analytics.h"
#include "platform/async/timer_service.h"

namespace annotation_editor {

// The points-selection sub-tool a new cuboid is placed with: the user selects the object's
// points and the tool fits a cuboid around them.
class CuboidPointsSelection {
 public:
  virtual ~CuboidPointsSelection() = default;
  virtual FigureToolCubit& tool() = 0;
  // Gives the sequence's segmentation figure data for every frame, then starts selecting on it.
  virtual void activateForPlacement(const LidarSequence& sequence) = 0;
  virtual bool hasPointsSelected(const ToolCubitState& selectionState) const = 0;
  // The selection figure of a sub-tool state; compared by identity to reuse the preview.
  virtual Value<Figure> selectionFigure(const ToolCubitState& selectionState) const = 0;
};

// Fits the preview of a new cuboid to the points selected at a frame.
using SelectionPreviewFitter = std::function<std::optional<PointCloudCuboid>(
    const LidarFrameKey& frame, const LidarCuboidInstanceFigure& track, const ToolCubitState& selectionState,
    CuboidTrackEditingMode mode, const QUuid& objectId)>;

class LidarCuboidToolCubit;

// The track's answers as the document knew them before a cuboid was placed at `frameKey`: none
// for a brand-new track, else all but that frame's.
ClassificationList classificationsBeforeNewFramePlacement(const LidarCuboidInstanceFigure& track,
                                                          const LidarFrameKey& frameKey);

// A track without a category placed from a vehicle preset ("vehicle.…") takes the offered
// category named "vehicle" (any letter case), every cuboid relabelled; any other track is
// returned as it is.
CuboidTrack inferObjectFromPresetIfUnset(const CuboidTrack& track, const std::vector<AnnotationObject>& availableObjects,
                                         const std::string& presetKey);

// Base of the cuboid tool's input handlers: the mode keys and switches of every state.
class BaseLidarCuboidToolStateCallbacksHandler : public EditorCallbacksHandler {
 public:
  explicit BaseLidarCuboidToolStateCallbacksHandler(LidarCuboidToolCubit& tool);
  HandlerAnswer onKeyEvent(const ToolStateValue& state, const EditorKeyEvent& event, const LogicalKeySet& keysHeld) override;
  HandlerAnswer onToolActionSelected(const ToolStateValue& state, const Value<ToolAction>& action) override;
  // Completes a waiting pick of another cuboid.
  HandlerAnswer onTap(QPointF globalPosition, QPointF localPosition, const ToolStateValue& state) override;

 protected:
  LidarCuboidToolCubit& tool() const { return tool_; }
  // Switches an editing state to another editing mode; none when it is in that mode already.
  HandlerAnswer switchMode(const ToolStateValue& state, CuboidEditingMode mode);

 private:
  LidarCuboidToolCubit& tool_;
};

// Base of the handlers of the editing and placement states: undo and redo in the tool's history,
// the clone and scope options, key nudges merged by a debouncer, and the snapshot of a drag.
class BaseEditingLidarCuboidToolStateCallbacksHandler : public BaseLidarCuboidToolStateCallbacksHandler {
 public:
  BaseEditingLidarCuboidToolStateCallbacksHandler(LidarCuboidToolCubit& tool, platform::TimerService& timers);
  HandlerAnswer onToolActionSelected(const ToolStateValue& state, const Value<ToolAction>& action) override;
  HandlerAnswer onToolActionOptionSelected(const ToolStateValue& state, const Value<ToolAction>& action,
                                           const std::any& option) override;

  // Ends a key-nudge burst now; true when it became a history entry.
  bool flushPendingKeyboardChange(const EditingLidarCuboidToolCubitState& state);
  bool flushPendingKeyboardChangeBeforeModeSwitch(const EditingLidarCuboidToolCubitState& state) {
    return flushPendingKeyboardChange(state);
  }
  KeyboardChangeDebouncer& keyboardDebouncer() { return debouncer_; }
  CuboidChangeBuilder& dragChangeBuilder() { return dragBuilder_; }
  CuboidTrackEditingMode editingModeForNewCuboidIn(const CuboidFrames& frames) const;

 private:
  HandlerAnswer undoOrRedo(const EditingLidarCuboidToolCubitState& state, bool undo);
  HandlerAnswer changeScope(const EditingLidarCuboidToolCubitState& state, const std::any& option);
  // A new track from the whole track or the active frame's cuboid, opened in the tool.
  HandlerAnswer clone(const EditingLidarCuboidToolCubitState& state, const std::any& option);

  KeyboardChangeDebouncer debouncer_;
  CuboidChangeBuilder dragBuilder_;
};

class LidarCuboidToolCubit : public ToolCubitWithCallbackHandlers,
                             public CuboidDocumentTool,
                             public ToolMaintainsFigureWithDownstreamClassifications {
 public:
  static constexpr const char* kKeyFramesCreationVariant = "cuboid_key_frames";

  struct Config {
    LidarSequence sequence;
    LidarFrameKey activeFrame;
    std::vector<AnnotationObject> availableObjects;
    // A read-only editor shows tracks without editing them.
    bool isReadOnly = false;
    // Whether a cursor-ray notifier exists for marking rays on camera images.
    std::function<bool()> cursorRayNotifierAvailable;
    // The ground-snap preference; none (or no provider) counts as on.
    std::function<std::optional<bool>()> groundSnapEnabledProvider;
    std::function<void(const ostrel_common::AnalyticsEvent&)> onAnalyticsEvent;
    std::shared_ptr<CuboidPointsSelection> pointsSelection;
    SelectionPreviewFitter fitSelectionPreview;
    // The nearest cuboid under a screen position (the screen ray cast into the 3D scene, handles
    // and other objects in front of it passed over), or none.
    std::function<std::optional<ostrel_common::CuboidRaycastInfo>(QPointF)> pickCuboidAt;
    // The key-nudge debounce timers.
    platform::TimerService* timers = &platform::QtTimerService::instance();
  };

  explicit LidarCuboidToolCubit(Config config);
  ~LidarCuboidToolCubit() override;

  const LidarCuboidToolCubitState& cuboidState() const;
  // Publishes a state of the tool; every state change goes through here. Mutations recorded in
  // the history since the last one follow as one batch on documentMutationBatches.
  void publish(const CuboidStateValue& state);

  // CuboidDocumentTool
  platform::Stream<PendingCuboidDocumentMutationBatch> documentMutationBatches() const override {
    return batches_.stream();
  }
  std::vector<PendingCuboidDocumentMutation> takePendingDocumentMutations() override {
    return history_.takePendingDocumentMutations();
  }
  bool prepareForCuboidDocumentTransaction() override;
  void updateLidarSequence(const LidarSequence& sequence) override;

  // ToolMaintainsFigureWithDownstreamClassifications
  void replaceObjectAndClearClassifications(const AnnotationObject& annotationObject) override;
  void replaceClassifications(const ClassificationForest& results) override;
  std::vector<LidarFrameKey> allFramesWithData() const override;

  // FigureToolCubit
  void activate(const Value<Figure>& figure) override;
  void onDeactivated() override;
  bool canAddMoreFigures() const override { return !config_.isReadOnly; }
  void onCreationVariantSelected(const std::optional<std::string>& variantId) override;
  void close() override;

  // Input the tool looks at before its handlers.
  void onTap(QPointF globalPosition, QPointF localPosition) override;
  void onHandle3dMoveStarts(const Value<Handle>& handle, QVector3D position) override;
  bool onKeyEvent(const EditorKeyEvent& event, const LogicalKeySet& keysHeld) override;
  bool onToolActionSelected(const Value<ToolAction>& action) override;
  bool onToolActionOptionSelected(const Value<ToolAction>& action, const std::any& option) override;
  bool onToolActionWithConfigSelected(const Value<ToolAction>& action, const Value<ToolActionConfig>& config) override;

  // Services of the handlers.
  LidarCuboidChangesHistory& changesHistory() { return history_; }
  const LidarSequence& sequence() const { return config_.sequence; }
  std::optional<ostrel_common::CuboidRaycastInfo> pickCuboidAt(QPointF globalPosition) const {
    return config_.pickCuboidAt ? config_.pickCuboidAt(globalPosition) : std::nullopt;
  }
  bool isGroundSnapEnabled() const;
  const std::function<void(const ostrel_common::AnalyticsEvent&)>& onAnalyticsEvent() const {
    return config_.onAnalyticsEvent;
  }
  CuboidTrackEditingMode editingModeForNewCuboidIn(const CuboidFrames& frames) const;
  // Records a finished key-nudge burst and publishes it (in an editing state).
  void applyKeyboardChange(const CuboidChange& change);
  // The state showing `track` at the active frame after an undo or redo.
  void followActiveFrameContentForUndoRedo(const CuboidTrack& track);
  void transitionToEditingStateForUndoRedo(const CuboidStateValue& state);
  // The state with a new track and the history's undo and redo availability.
  CuboidStateValue withHistoryEntryAdded(const LidarCuboidToolCubitState& state, const CuboidTrack& track) const;
  // Moving is the default editing mode.
  CuboidStateValue defaultFirstStateForCuboidEditing(
      const LidarCuboidToolCubitState& state, const CuboidTrack& track,
      std::optional<Nullable<Value<KeyFrameWorkflowGuidance>>> workflowGuidance = std::nullopt) const;
  // Ends every pending key-nudge burst as a history entry, without publishing; true when any was.
  bool flushPendingKeyboardChanges(const EditingLidarCuboidToolCubitState& state);
  // The same, publishing the state with the new entries.
  void flushPendingKeyboardChangesAndPublish();
  // Records a cuboid placed at a frame (with the interpolation it caused, if any). The history
  // entry restores all answers on undo; the document side sees only the stored ones.
  bool recordNewFramePlacement(const LidarFrameKey& frameKey, std::optional<LidarFrameCuboidData> entryBefore,
                               const LidarFrameCuboidData& placed, const CuboidChange& interpolation,
                               const ClassificationList& historyClassificationsBefore,
                               const ClassificationList& documentClassificationsBefore,
                               const ClassificationList& classificationsAfter);
  const std::vector<std::shared_ptr<BaseEditingLidarCuboidToolStateCallbacksHandler>>& editingHandlers() const {
    return editingHandlers_;
  }

 protected:
  EditorCallbacksHandlers createEditorCallbacksHandlers(EditorCubit& editor) override;
  void publishToolState(const ToolStateValue& state) override;

 private:
  struct PlacementFlow {
    CuboidTrack figureToInject;
    std::optional<LidarFrameKey> newActiveFrameKey;
    std::optional<CuboidFrameRemovalOutcome> recentRemoval;
    bool firstCall = true;
  };
  struct SelectionPreviewCache {
    Value<Figure> selectionFigure;
    std::optional<LidarFrameKey> frame;
    CuboidTrack track;
    std::optional<PointCloudCuboid> preview;
    std::optional<QUuid> reservedUid;
  };

  void startInitialPlacementFlow(CuboidTrack figureToInject = nullptr,
                                 std::optional<LidarFrameKey> newActiveFrameKey = std::nullopt,
                                 std::optional<CuboidFrameRemovalOutcome> recentRemoval = std::nullopt);
  void onPointsSelectionState(const Value<ToolCubitState>& selectionState);
  void emitStateForActiveFrameContent(const LidarFrameKey& activeFrame, const CuboidTrack& track,
                                      std::optional<Nullable<Value<KeyFrameWorkflowGuidance>>> workflowGuidance);
  void deactivatePointsSelection();
  std::optional<PointCloudCuboid> selectionPreviewCuboidFor(const LidarFrameKey& frame, const CuboidTrack& track,
                                                            const Value<ToolCubitState>& selectionState);
  void recordObjectAndClassifications(const std::optional<AnnotationObject>& object, ClassificationList results);
  std::optional<LidarFrameKey> editorActiveFrame() const;
  const EditingLidarCuboidToolCubitState* editingState() const;

  Config config_;
  LidarCuboidChangesHistory history_;
  platform::StreamController<PendingCuboidDocumentMutationBatch> batches_;
  std::vector<std::shared_ptr<BaseEditingLidarCuboidToolStateCallbacksHandler>> editingHandlers_;
  CuboidTrackEditingMode newCuboidEditingMode_ = CuboidTrackEditingMode::legacy;
  bool imageRayPlacementEnabled_ = false;
  std::optional<PlacementFlow> placementFlow_;
  SelectionPreviewCache previewCache_;
};

}  // namespace annotation_editor
