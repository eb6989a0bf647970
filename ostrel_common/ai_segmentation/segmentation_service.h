#pragma once
// The contract of the promptable AI segmentation back-ends: a few include and exclude points or
// a dragged box on an image become object masks. Callers rely on it whether or not the device
// can run the model: failures are returned, never thrown.
#include <QByteArray>
#include <QRectF>
#include <QSize>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include <qcoro/qcorotask.h>

#include "ostrel_common/models/mask/segmentation_types.h"
#include "platform/state/stream.h"

namespace ostrel_common {

// In this order; callers compare positions.
enum class SegmentationServiceStatus { uninitialized, initializing, ready, processing, error, disposed };
std::string_view name(SegmentationServiceStatus status);

struct SegmentationPrompt {
  std::vector<SegmentationPoint> points;
  std::optional<QRectF> boundingBox;
  std::optional<std::string> label;

  static SegmentationPrompt singlePoint(double x, double y);
  static SegmentationPrompt fromBoundingBox(const QRectF& box);
  std::vector<SegmentationPoint> includePoints() const;
  std::vector<SegmentationPoint> excludePoints() const;
};

// The encoded image bytes (PNG or JPEG), shared so a back-end can recognise the same buffer.
using ImageSourceData = std::shared_ptr<const QByteArray>;

struct SegmentationRequest {
  std::optional<std::string> id;
  ImageSourceData image;
  QSize imageSize;
  SegmentationPrompt prompt;
  SegmentationOptions options;
};

enum class InitializationStage { starting, downloadingModel, loadingModel, warmingUp, completed, failed };
enum class InitializationErrorCode { networkError, modelNotFound, unauthorized, serverError, invalidModel, unsupportedPlatform, unknown };

struct InitializationProgress {
  double progress = 0;
  InitializationStage stage = InitializationStage::starting;
  std::string message;
  std::optional<std::string> error;
  std::optional<InitializationErrorCode> errorCode;

  // The text for the user of a failed initialisation; none before a failure.
  std::optional<std::string> userFriendlyError() const;
  bool operator==(const InitializationProgress&) const = default;
};

struct SegmentationTelemetryEvent {
  std::string name;
  // Values may be absent (JSON null).
  nlohmann::ordered_json properties = nlohmann::ordered_json::object();
};

// One replaceable sink for the back-ends' telemetry events.
class SegmentationTelemetry {
 public:
  using Sink = std::function<void(const SegmentationTelemetryEvent&)>;
  static void setSink(Sink sink);
  // Empties the slot only while it still holds this sink's owner's handler (by identity).
  static void clearSinkIf(const std::shared_ptr<Sink>& owner);
  static std::shared_ptr<Sink> installSink(Sink sink);
  // Hands the event to the sink; a sink that throws is reported and the caller goes on.
  static void emit(const SegmentationTelemetryEvent& event);
};

class SegmentationService {
 public:
  virtual ~SegmentationService() = default;

  // Broadcast: every change, in order; a late listener sees later changes only.
  virtual platform::Stream<SegmentationServiceStatus> statusStream() const = 0;
  virtual platform::Stream<SegmentationProgress> progressStream() const = 0;
  virtual platform::Stream<InitializationProgress> initProgressStream() const = 0;
  virtual SegmentationServiceStatus status() const = 0;
  bool isReady() const { return status() == SegmentationServiceStatus::ready; }
  virtual std::optional<std::string> lastError() const = 0;

  // True when ready; never throws.
  virtual QCoro::Task<bool> initialize() = 0;
  // Never throws: failures are returned.
  virtual QCoro::Task<SegmentationResult> segment(SegmentationRequest request) = 0;
  // Forgets the request; true when it was running.
  virtual QCoro::Task<bool> cancel(std::string requestId) = 0;
  virtual QCoro::Task<> dispose() = 0;
};

}  // namespace ostrel_common
