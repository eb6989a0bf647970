#include "annotation_editor/src/tools/ai_segmentation/models/ai_segmentation_tool_states.h"

#include "annotation_editor/src/tools/ai_segmentation/ai_segmentation_tool_actions.h"
#include "annotation_editor/src/tools/image_tools_models/image_handles.h"
#include "platform/number_text.h"

namespace annotation_editor {

using ostrel_common::SegmentationPoint;
using ostrel_common::SegmentationStage;

Value<AiSegmentationFigure> newAiSegmentationFigure() {
  return makeValue<AiSegmentationFigure>(std::nullopt, NoFigureData{}, NoFigureAttributes{});
}

Value<AiSegmentationFigure> withEmptyData(const Value<Figure>& figure) {
  return makeValue<AiSegmentationFigure>(figure ? std::optional<std::string>(figure->uid()) : std::nullopt,
                                         NoFigureData{}, NoFigureAttributes{});
}

std::vector<Value<ToolAction>> ActiveAiSegmentationToolState::buildCommonActions(
    ostrel_common::SegmentationModelType model, bool isProcessing) {
  std::vector<Value<ToolAction>> actions{makeValue<SelectSegmentationModelAction>(model),
                                         makeValue<PreviousMaskAiSegmentationToolAction>(),
                                         makeValue<NextMaskAiSegmentationToolAction>()};
  if (isProcessing) {
    actions.push_back(makeValue<CancelAiSegmentationToolActionWithConfirmation>());
  } else {
    actions.push_back(makeValue<CancelAiSegmentationToolAction>());
  }
  return actions;
}

std::vector<Value<ExtraInfo>> ActiveAiSegmentationToolState::buildCommonExtraInfo(
    const AiSegmentationServiceFields& service) {
  std::vector<Value<ExtraInfo>> notes;
  if (!service.isServiceReady && service.serviceStatusMessage) {
    notes.push_back(makeValue<MessageExtraInfo>(*service.serviceStatusMessage));
  }
  if (service.errorMessage) notes.push_back(makeValue<ErrorExtraInfo>(*service.errorMessage));
  return notes;
}

std::optional<ActivityIndicatorConfig> ActiveAiSegmentationToolState::activityFor(
    const AiSegmentationProcessingState& processing) {
  if (!processing.isProcessing) return std::nullopt;
  if (!processing.stage) return ActivityIndicatorConfig{"Processing..."};
  switch (*processing.stage) {
    case SegmentationStage::preparingImage: return ActivityIndicatorConfig{"Preparing image..."};
    case SegmentationStage::computingEmbedding: return ActivityIndicatorConfig{"Computing embedding..."};
    case SegmentationStage::generatingMask: return ActivityIndicatorConfig{"Generating mask..."};
  }
  return ActivityIndicatorConfig{"Completed"};
}

namespace {

template <typename Args>
AiSegmentationServiceFields serviceAfter(const AiSegmentationServiceFields& current, const Args& args) {
  AiSegmentationServiceFields service = args.service.value_or(current);
  // A missing status message keeps the one shown.
  if (args.service && !args.service->serviceStatusMessage) service.serviceStatusMessage = current.serviceStatusMessage;
  if (args.clearError) service.errorMessage.reset();
  if (args.errorMessage) service.errorMessage = args.errorMessage;
  return service;
}

std::vector<Value<Handle>> pointHandles(const std::vector<SegmentationPoint>& points) {
  std::vector<Value<Handle>> handles;
  for (const auto& p : points) {
    handles.push_back(makeValue<SegmentationPointHandle>(
        CollectingPointsAiSegmentationToolState::pointHandleUid(p), false,
        SegmentationPointHandleFields{QPointF(p.x, p.y), p.type == ostrel_common::SegmentationPointType::include
                                                             ? SegmentationPointType::include
                                                             : SegmentationPointType::exclude}));
  }
  return handles;
}

ToolStateOptions pointOptions(const AiSegmentationServiceFields& service, const AiSegmentationProcessingState& processing,
                              bool hasPoints) {
  ToolStateOptions options;
  options.listensToScreenTap = true;
  options.listensToScreenPointerDown = true;
  options.activityIndicator = ActiveAiSegmentationToolState::activityFor(processing);
  options.extraInfoList = ActiveAiSegmentationToolState::buildCommonExtraInfo(service);
  if (!processing.isProcessing) {
    options.extraInfoList.push_back(makeValue<MessageExtraInfo>(
        hasPoints ? "Click on point to remove it" : "Left-click to add point, Right-click for exclude point"));
  }
  return options;
}

constexpr const char* kCornerNames[] = {"topLeft", "topRight", "bottomLeft", "bottomRight"};

std::vector<Value<Handle>> cornerHandles(const std::optional<QRectF>& rect) {
  if (!rect) return {};
  const double l = rect->left(), t = rect->top(), r = rect->left() + rect->width(), b = rect->top() + rect->height();
  const std::pair<BoxCorner, QPointF> corners[] = {{BoxCorner::topLeft, {l, t}},
                                                   {BoxCorner::topRight, {r, t}},
                                                   {BoxCorner::bottomLeft, {l, b}},
                                                   {BoxCorner::bottomRight, {r, b}}};
  std::vector<Value<Handle>> handles;
  for (const auto& corner : corners) {
    handles.push_back(makeValue<SegmentationRectCornerHandle>(
        std::string("seg-rect-") + kCornerNames[static_cast<int>(corner.first)], false,
        SegmentationRectCornerHandleFields{corner.first, corner.second}));
  }
  return handles;
}

ToolStateOptions rectOptions(const AiSegmentationServiceFields& service, const AiSegmentationProcessingState& processing,
                             const std::optional<QRectF>& rect, const std::optional<QPointF>& dragStart,
                             const std::optional<QPointF>& dragCurrent) {
  ToolStateOptions options;
  options.listensToScreenPanConfig.primaryButton = true;
  options.activityIndicator = ActiveAiSegmentationToolState::activityFor(processing);
  options.extraInfoList = ActiveAiSegmentationToolState::buildCommonExtraInfo(service);
  if (!processing.isProcessing && !rect) options.extraInfoList.push_back(makeValue<MessageExtraInfo>("Drag to draw bounding box"));
  std::optional<QRectF> shown = rect;
  if (!shown && dragStart && dragCurrent) shown = QRectF(*dragStart, *dragCurrent).normalized();
  if (shown) {
    PolygonBasedBoxFigureAttributes attributes;
    attributes.stroke = StrokeAttributes{QColor::fromRgba(0xFF00FF00), 2.0};
    options.helperFigures = {BoxFigure::fromRect(attributes, *shown, std::string("ai-segmentation-box"))};
  }
  return options;
}

}  // namespace

std::string CollectingPointsAiSegmentationToolState::pointHandleUid(const SegmentationPoint& point) {
  return "seg-point-" + platform::doubleToText(point.x) + "-" + platform::doubleToText(point.y) + "-" +
         std::string(ostrel_common::name(point.type));
}

CollectingPointsAiSegmentationToolState::CollectingPointsAiSegmentationToolState(
    Value<Figure> figure, AiSegmentationServiceFields service, AiSegmentationProcessingState processing,
    std::vector<SegmentationPoint> points, AiSegmentationPreviewState preview)
    : ClonableToolState(
          [&] {
            std::vector<Value<ToolAction>> actions{makeValue<SwitchToRectModeAiSegmentationToolAction>()};
            for (auto& a : buildCommonActions(service.currentModelType, processing.isProcessing)) actions.push_back(a);
            return actions;
          }(),
          std::move(figure), pointHandles(points), pointOptions(service, processing, !points.empty()), service,
          processing, preview),
      points_(std::move(points)) {}

Value<CollectingPointsAiSegmentationToolState> CollectingPointsAiSegmentationToolState::copyWith(
    const CopyArgs& args) const {
  return makeValue<CollectingPointsAiSegmentationToolState>(
      args.figure.value_or(figure()), serviceAfter(service(), args), args.processing.value_or(processing()),
      args.points.value_or(points_), args.clearPreview ? AiSegmentationPreviewState{} : preview());
}

DrawingRectAiSegmentationToolState::DrawingRectAiSegmentationToolState(
    Value<Figure> figure, AiSegmentationServiceFields service, AiSegmentationProcessingState processing,
    std::optional<QRectF> rect, std::optional<QPointF> dragStartPosition, std::optional<QPointF> dragCurrentPosition,
    AiSegmentationPreviewState preview)
    : ClonableToolState(
          [&] {
            std::vector<Value<ToolAction>> actions{makeValue<SwitchToPointModeAiSegmentationToolAction>()};
            for (auto& a : buildCommonActions(service.currentModelType, processing.isProcessing)) actions.push_back(a);
            return actions;
          }(),
          std::move(figure), cornerHandles(rect),
          rectOptions(service, processing, rect, dragStartPosition, dragCurrentPosition), service, processing, preview),
      rect_(rect),
      dragStart_(dragStartPosition),
      dragCurrent_(dragCurrentPosition) {}

Value<DrawingRectAiSegmentationToolState> DrawingRectAiSegmentationToolState::copyWith(const CopyArgs& args) const {
  return makeValue<DrawingRectAiSegmentationToolState>(
      args.figure.value_or(figure()), serviceAfter(service(), args), args.processing.value_or(processing()),
      args.clearRect ? std::nullopt : (args.rect ? args.rect : rect_),
      args.clearDrag ? std::nullopt : (args.dragStartPosition ? args.dragStartPosition : dragStart_),
      args.clearDrag ? std::nullopt : (args.dragCurrentPosition ? args.dragCurrentPosition : dragCurrent_),
      args.clearPreview ? AiSegmentationPreviewState{} : preview());
}

}  // namespace annotation_editor
