#include "ostrel_common/ai_segmentation/segmentation_service.h"

#include "ostrel_telemetry/telemetry.h"

namespace ostrel_common {

std::string_view name(SegmentationServiceStatus status) {
  switch (status) {
    case SegmentationServiceStatus::uninitialized: return "uninitialized";
    case SegmentationServiceStatus::initializing: return "initializing";
    case SegmentationServiceStatus::ready: return "ready";
    case SegmentationServiceStatus::processing: return "processing";
    case SegmentationServiceStatus::error: return "error";
    case SegmentationServiceStatus::disposed: return "disposed";
  }
  return "";
}

SegmentationPrompt SegmentationPrompt::singlePoint(double x, double y) {
  return {{SegmentationPoint{x, y, SegmentationPointType::include}}, std::nullopt, std::nullopt};
}

SegmentationPrompt SegmentationPrompt::fromBoundingBox(const QRectF& box) { return {{}, box, std::nullopt}; }

namespace {
std::vector<SegmentationPoint> ofType(const std::vector<SegmentationPoint>& points, SegmentationPointType type) {
  std::vector<SegmentationPoint> out;
  for (const auto& p : points) {
    if (p.type == type) out.push_back(p);
  }
  return out;
}
}  // namespace

std::vector<SegmentationPoint> SegmentationPrompt::includePoints() const { return ofType(points, SegmentationPointType::include); }
std::vector<SegmentationPoint> SegmentationPrompt::excludePoints() const { return ofType(points, SegmentationPointType::exclude); }

std::optional<std::string> InitializationProgress::userFriendlyError() const {
  if (stage != InitializationStage::failed) return std::nullopt;
  switch (errorCode.value_or(InitializationErrorCode::unknown)) {
    case InitializationErrorCode::networkError: return "Network error. Please check your internet connection and try again.";
    case InitializationErrorCode::modelNotFound: return "Model files not found. Please contact support.";
    case InitializationErrorCode::unauthorized: return "Access denied. Model files could not be loaded.";
    case InitializationErrorCode::serverError: return "Server error. Please try again later.";
    case InitializationErrorCode::invalidModel: return "Model files are corrupted or invalid.";
    case InitializationErrorCode::unsupportedPlatform: return "This feature is not supported on your device.";
    case InitializationErrorCode::unknown: break;
  }
  return error ? *error : std::string("An unexpected error occurred.");
}

namespace {
std::shared_ptr<SegmentationTelemetry::Sink>& sinkSlot() {
  static std::shared_ptr<SegmentationTelemetry::Sink> slot;
  return slot;
}
}  // namespace

void SegmentationTelemetry::setSink(Sink sink) {
  sinkSlot() = sink ? std::make_shared<Sink>(std::move(sink)) : nullptr;
}

std::shared_ptr<SegmentationTelemetry::Sink> SegmentationTelemetry::installSink(Sink sink) {
  sinkSlot() = std::make_shared<Sink>(std::move(sink));
  return sinkSlot();
}

void SegmentationTelemetry::clearSinkIf(const std::shared_ptr<Sink>& owner) {
  if (sinkSlot() == owner) sinkSlot().reset();
}

void SegmentationTelemetry::emit(const SegmentationTelemetryEvent& event) {
  const auto sink = sinkSlot();
  if (!sink) return;
  try {
    (*sink)(event);
  } catch (const std::exception& e) {
    ostrel_telemetry::debugPrint(std::string("SegmentationTelemetry: sink threw: ") + e.what());
  } catch (...) {
    ostrel_telemetry::debugPrint("SegmentationTelemetry: sink threw: unknown error");
  }
}

}  // namespace ostrel_common
