#pragma once
// The figure tool that edits one image mask at a time on the 2D board. It keeps the settings that
// outlive one activation (brush size, class, override mode, lasso switches, editable-area bypass),
// applies the task's tool policy by refusing forbidden operations with a timed notice, and records
// every committed change in the editor-wide history as a command.
#include <QSize>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "annotation_editor/src/tools/common/tool_cubit_with_callback_handlers.h"
#include "annotation_editor/src/tools/image_tools_models/image_figures.h"
#include "annotation_editor/src/tools/v2_image_segmentation/bloc/v2_image_segmentation_tool_state.h"
#include "annotation_editor/src/undo_redo/editor_undo_redo_cubit.h"
#include "platform/async/timer_service.h"
#include "platform/state/stream.h"

namespace annotation_editor {

class V2ImageSegmentationToolCubit : public ToolCubitWithCallbackHandlers, public UndoRedoInterceptingTool {
 public:
  static constexpr int kDefaultBrushSize = 10;
  static constexpr int kMinBrushSize = 1;
  static constexpr int kMaxBrushSize = 320;
  static constexpr std::chrono::milliseconds kNoticeDuration{4000};

  struct Args {
    // Not empty.
    std::vector<ostrel_common::AnnotationObject> availableObjects;
    // Contours a mask can be clipped to.
    std::vector<Value<PolygonFigure>> clipReferencePolylines;
    // Pixels a mask may occupy; none means the whole image.
    std::shared_ptr<const ostrel_common::SegmentationMask2D> editableArea;
    QSize imageSize;
    ImageSegmentationToolPolicy policy;
    std::vector<MaskUidSuggestion> uidSuggestions;
    // The refusal notice's timer; the application's Qt timers when none is given.
    platform::TimerService* timers = nullptr;
  };

  explicit V2ImageSegmentationToolCubit(Args args);
  ~V2ImageSegmentationToolCubit() override;

  // Figure-tool contract.
  void activate(const Value<Figure>& figure) override;
  void onDeactivated() override;
  bool canAddMoreFigures() const override { return policy_.allowsPainting(); }
  bool onKeyEvent(const EditorKeyEvent& event, const LogicalKeySet& keysHeld) override;
  void restoreState(const ToolStateValue& state) override;
  void close() override;
  std::shared_ptr<EditorUndoCommand> interceptUndo() override;

  // Settings.
  const ImageSegmentationToolPolicy& policy() const { return policy_; }
  const ostrel_common::AnnotationObject& selectedObject() const { return selectedObject_; }
  MaskOverrideMode maskOverrideMode() const { return maskOverrideMode_; }
  bool editableAreaBypassed() const { return editableAreaBypassed_; }
  bool magneticLassoEnabled() const { return magneticLassoEnabled_; }
  LassoSensitivity lassoSensitivity() const { return lassoSensitivity_; }
  bool hasClipReferencePolylines() const { return !clipReferencePolylines_.empty(); }
  int rememberedBrushSize() const { return rememberedBrushSize_; }
  void rememberBrushSize(int size) { rememberedBrushSize_ = size; }
  bool inputLockedAfterSplit() const { return inputLockedAfterSplit_; }
  void lockInputAfterSplit() { inputLockedAfterSplit_ = true; }
  platform::Stream<ToolNotAllowed> refusals() const { return refusals_.stream(); }
  // The class name remembered from the last mask editor, process-wide.
  static std::optional<std::string>& rememberedClassName();

  // Operations for the host and the handlers; each does nothing in states it does not name.
  // Throws ostrel_common::ArgumentError for a class outside the available objects.
  void selectObject(const ostrel_common::AnnotationObject& object);
  void setActiveFigureMetadata(const V2ImageSegmentationMaskMetadata& metadata);
  int setCommittedFiguresMetadata(const std::map<std::string, V2ImageSegmentationMaskMetadata>& metadataByUid);
  void setActiveFigureExcludeMask(std::shared_ptr<const ostrel_common::SegmentationMask2D> mask);
  void setActiveFigureOpacity(double maskOpacity, double strokeOpacity);
  void setActiveFigureOccludeColor(std::optional<QColor> color);
  void setActiveFigureTrackingUid(const std::optional<std::string>& uid, bool pushUndo = true);
  Value<V2ImageSegmentationFigure> findCollidingSegmentationFigure(const std::string& trackingUid) const;
  void assignTrackingUidWithCollisionTakeover(const V2ImageSegmentationFigure& colliding, const std::string& uid);
  // Re-publishes the edited figure around its own mask, changed in place.
  void notifyActiveFigureMaskChanged();
  bool replaceActiveFigureForMerge(const Value<V2ImageSegmentationFigure>& figure);
  void restorePolygonDraft(MaskBrushMode mode, const std::vector<QPointF>& vertices);
  void clearPolygonDraft();
  void setEditableAreaBypassed(bool bypassed);
  void toggleEditableAreaBypass() { setEditableAreaBypassed(!editableAreaBypassed_); }
  void toggleMaskOverrideMode();
  void setMaskOverrideMode(MaskOverrideMode mode);
  void toggleMagneticLasso();
  void setMagneticLassoEnabled(bool enabled);
  void cycleLassoSensitivity();
  // True means the caller must do nothing: the refusal was published and shown.
  bool refuseIfNotAllowed(SegmentationTool tool);
  // Intersects the mask with the editable area unless there is none or it is bypassed.
  void clipToEditableArea(ostrel_common::SegmentationMask2D& mask) const;

  // The edited figure of the painting, merging or AI-assisted state, else none.
  Value<V2ImageSegmentationFigure> activeFigure() const;
  // Publishes a state of this tool.
  void emitState(const Value<ToolCubitState>& state) { emit(state); }

 protected:
  EditorCallbacksHandlers createEditorCallbacksHandlers(EditorCubit& editor) override;

 private:
  // Re-publishes the current state with the figure replaced (painting, merging).
  void emitWithFigure(const Value<V2ImageSegmentationFigure>& figure);
  void showNotice(const std::string& message);
  // The first available class with the remembered name.
  std::optional<ostrel_common::AnnotationObject> rememberedObject() const;
  Value<PaintingV2ImageSegmentationToolState> newPaintingState(const Value<V2ImageSegmentationFigure>& figure,
                                                               MaskBrushMode mode) const;

  std::vector<ostrel_common::AnnotationObject> availableObjects_;
  std::vector<Value<PolygonFigure>> clipReferencePolylines_;
  std::shared_ptr<const ostrel_common::SegmentationMask2D> editableArea_;
  QSize imageSize_;
  ImageSegmentationToolPolicy policy_;
  std::vector<MaskUidSuggestion> uidSuggestions_;
  platform::TimerService& timers_;

  int rememberedBrushSize_ = kDefaultBrushSize;
  ostrel_common::AnnotationObject selectedObject_;
  MaskOverrideMode maskOverrideMode_ = MaskOverrideMode::preserve;
  bool magneticLassoEnabled_ = true;
  LassoSensitivity lassoSensitivity_ = LassoSensitivity::normal;
  bool lassoSensitivityChosen_ = false;
  bool editableAreaBypassed_ = false;
  bool inputLockedAfterSplit_ = false;
  platform::StreamController<ToolNotAllowed> refusals_;
  platform::TimerHandle noticeTimer_;
};

}  // namespace annotation_editor
