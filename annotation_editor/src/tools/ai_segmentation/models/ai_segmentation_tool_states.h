#pragma once
// The states of the prompted AI segmentation tool: deactivated, collecting include and exclude
// points, or drawing a box. Each state builds what the editor shows from its fields: actions,
// point or corner handles, the box being drawn, notices and the progress indicator.
#include <QPointF>
#include <QRectF>
#include <optional>
#include <string>
#include <vector>

#include "annotation_editor/src/tools/bloc/tool_cubit_state.h"
#include "annotation_editor/src/tools/image_tools_models/image_figures.h"
#include "ostrel_common/models/mask/segmentation_types.h"

namespace annotation_editor {

struct AiSegmentationProcessingState {
  bool isProcessing = false;
  double progress = 0;
  std::optional<ostrel_common::SegmentationStage> stage;
  static AiSegmentationProcessingState idle() { return {}; }
  friend bool operator==(const AiSegmentationProcessingState&, const AiSegmentationProcessingState&) = default;
};

// Candidate masks of a result and the chosen one; no result reaches the tool on this platform,
// so it is always empty.
struct AiSegmentationPreviewState {
  int selectedIndex = 0;
  friend bool operator==(const AiSegmentationPreviewState&, const AiSegmentationPreviewState&) = default;
};

// What every state carries about the back-end and the last failure.
struct AiSegmentationServiceFields {
  bool isServiceReady = false;
  ostrel_common::SegmentationModelType currentModelType = ostrel_common::SegmentationModelType::efficientSamTiny;
  std::optional<std::string> serviceStatusMessage;
  std::optional<std::string> errorMessage;
  friend bool operator==(const AiSegmentationServiceFields&, const AiSegmentationServiceFields&) = default;
};

// A figure of empty data; every prompt change replaces the data by empty data.
Value<AiSegmentationFigure> newAiSegmentationFigure();
Value<AiSegmentationFigure> withEmptyData(const Value<Figure>& figure);

class AiSegmentationToolState : public FigureToolCubitState {
 public:
  AiSegmentationToolState(std::vector<Value<ToolAction>> toolActions, Value<Figure> figure,
                          std::vector<Value<Handle>> handles, ToolStateOptions options, AiSegmentationServiceFields service)
      : FigureToolCubitState(std::move(toolActions), std::move(figure), std::move(handles), std::move(options)),
        service_(std::move(service)) {}
  const AiSegmentationServiceFields& service() const { return service_; }
  bool isServiceReady() const { return service_.isServiceReady; }
  ostrel_common::SegmentationModelType currentModelType() const { return service_.currentModelType; }
  const std::optional<std::string>& serviceStatusMessage() const { return service_.serviceStatusMessage; }
  const std::optional<std::string>& errorMessage() const { return service_.errorMessage; }
  // This state with other service fields (and, for the active states, the same prompt).
  virtual Value<AiSegmentationToolState> withService(AiSegmentationServiceFields service) const = 0;

 protected:
  bool sameFields(const ValueObject& other) const override {
    return FigureToolCubitState::sameFields(other) && service_ == sameClass<AiSegmentationToolState>(other).service_;
  }

 private:
  AiSegmentationServiceFields service_;
};

class DeactivatedAiSegmentationToolState
    : public ClonableToolState<DeactivatedAiSegmentationToolState, AiSegmentationToolState> {
 public:
  explicit DeactivatedAiSegmentationToolState(AiSegmentationServiceFields service,
                                              Value<Figure> figure = newAiSegmentationFigure())
      : ClonableToolState({}, std::move(figure), {}, {}, std::move(service)) {}
  Value<AiSegmentationToolState> withService(AiSegmentationServiceFields service) const override {
    return makeValue<DeactivatedAiSegmentationToolState>(std::move(service), figure());
  }
};

class ActiveAiSegmentationToolState : public AiSegmentationToolState {
 public:
  ActiveAiSegmentationToolState(std::vector<Value<ToolAction>> toolActions, Value<Figure> figure,
                                std::vector<Value<Handle>> handles, ToolStateOptions options,
                                AiSegmentationServiceFields service, AiSegmentationProcessingState processing,
                                AiSegmentationPreviewState preview)
      : AiSegmentationToolState(std::move(toolActions), std::move(figure), std::move(handles), std::move(options),
                                std::move(service)),
        processing_(processing),
        preview_(preview) {}
  const AiSegmentationProcessingState& processing() const { return processing_; }
  const AiSegmentationPreviewState& preview() const { return preview_; }

  // The actions after the mode switch: model, previous and next mask, cancel (with confirmation
  // while processing).
  static std::vector<Value<ToolAction>> buildCommonActions(ostrel_common::SegmentationModelType model,
                                                           bool isProcessing);
  // The back-end's status while it is not ready, then the error.
  static std::vector<Value<ExtraInfo>> buildCommonExtraInfo(const AiSegmentationServiceFields& service);
  static std::optional<ActivityIndicatorConfig> activityFor(const AiSegmentationProcessingState& processing);

 protected:
  bool sameFields(const ValueObject& other) const override {
    const auto& o = sameClass<ActiveAiSegmentationToolState>(other);
    return AiSegmentationToolState::sameFields(other) && processing_ == o.processing_ && preview_ == o.preview_;
  }

 private:
  AiSegmentationProcessingState processing_;
  AiSegmentationPreviewState preview_;
};

class CollectingPointsAiSegmentationToolState
    : public ClonableToolState<CollectingPointsAiSegmentationToolState, ActiveAiSegmentationToolState> {
 public:
  CollectingPointsAiSegmentationToolState(Value<Figure> figure, AiSegmentationServiceFields service,
                                          AiSegmentationProcessingState processing,
                                          std::vector<ostrel_common::SegmentationPoint> points,
                                          AiSegmentationPreviewState preview = {});
  const std::vector<ostrel_common::SegmentationPoint>& points() const { return points_; }

  struct CopyArgs {
    std::optional<Value<Figure>> figure;
    std::optional<AiSegmentationServiceFields> service;
    std::optional<AiSegmentationProcessingState> processing;
    std::optional<std::vector<ostrel_common::SegmentationPoint>> points;
    std::optional<std::string> errorMessage;
    bool clearError = false;
    bool clearPreview = false;
  };
  Value<CollectingPointsAiSegmentationToolState> copyWith(const CopyArgs& args) const;
  Value<AiSegmentationToolState> withService(AiSegmentationServiceFields service) const override {
    return copyWith({.service = std::move(service)});
  }
  // "seg-point-" x "-" y "-" the type's name.
  static std::string pointHandleUid(const ostrel_common::SegmentationPoint& point);

 protected:
  bool sameFields(const ValueObject& other) const override {
    return ActiveAiSegmentationToolState::sameFields(other) &&
           points_ == sameClass<CollectingPointsAiSegmentationToolState>(other).points_;
  }

 private:
  std::vector<ostrel_common::SegmentationPoint> points_;
};

class DrawingRectAiSegmentationToolState
    : public ClonableToolState<DrawingRectAiSegmentationToolState, ActiveAiSegmentationToolState> {
 public:
  DrawingRectAiSegmentationToolState(Value<Figure> figure, AiSegmentationServiceFields service,
                                     AiSegmentationProcessingState processing, std::optional<QRectF> rect,
                                     std::optional<QPointF> dragStartPosition = std::nullopt,
                                     std::optional<QPointF> dragCurrentPosition = std::nullopt,
                                     AiSegmentationPreviewState preview = {});
  const std::optional<QRectF>& rect() const { return rect_; }
  const std::optional<QPointF>& dragStartPosition() const { return dragStart_; }
  const std::optional<QPointF>& dragCurrentPosition() const { return dragCurrent_; }

  struct CopyArgs {
    std::optional<Value<Figure>> figure;
    std::optional<AiSegmentationServiceFields> service;
    std::optional<AiSegmentationProcessingState> processing;
    std::optional<QRectF> rect;
    std::optional<QPointF> dragStartPosition;
    std::optional<QPointF> dragCurrentPosition;
    std::optional<std::string> errorMessage;
    bool clearError = false;
    bool clearPreview = false;
    bool clearRect = false;
    bool clearDrag = false;
  };
  Value<DrawingRectAiSegmentationToolState> copyWith(const CopyArgs& args) const;
  Value<AiSegmentationToolState> withService(AiSegmentationServiceFields service) const override {
    return copyWith({.service = std::move(service)});
  }

 protected:
  bool sameFields(const ValueObject& other) const override {
    const auto& o = sameClass<DrawingRectAiSegmentationToolState>(other);
    return ActiveAiSegmentationToolState::sameFields(other) && rect_ == o.rect_ && dragStart_ == o.dragStart_ &&
           dragCurrent_ == o.dragCurrent_;
  }

 private:
  std::optional<QRectF> rect_;
  std::optional<QPointF> dragStart_;
  std::optional<QPointF> dragCurrent_;
};

}  // namespace annotation_editor
