#pragma once
// The image patch feature back-end of the mask editor's proposal classification, and the
// shared background inference worker held by reference count. On this target the worker is a
// stand-in and the feature model cannot be loaded: every load is reported unsupported and every
// feature request fails, so proposals stay unclassified.
#include <QByteArray>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <qcoro/qcorotask.h>

#include "platform/state/stream.h"

namespace ostrel_common {

// The shared worker; this target's does nothing.
class SegmentationWorkerClientImpl {
 public:
  void dispose() {}
};

class SegmentationWorkerClient {
 public:
  // One more tool holds a back-end.
  static void acquire();
  // One holder fewer; when none remain (also when there were none) the worker is disposed, the
  // generation invalidated, and the result is true.
  static QCoro::Task<bool> releaseHolder();
  static void invalidateGeneration();
  static std::shared_ptr<SegmentationWorkerClientImpl> sharedWorker();
  static int holderCount();
  static std::int64_t generation();
  // Carries each new generation number.
  static platform::Stream<std::int64_t> workerGone();
  static void resetForTesting();
};

struct DinoFeatureRequest {
  std::shared_ptr<const QByteArray> image;
};
struct DinoFeatureFailure {
  std::string message;
  bool operator==(const DinoFeatureFailure&) const = default;
};
struct DinoFeatures {
  std::vector<float> values;
  bool operator==(const DinoFeatures&) const = default;
};
using DinoFeatureOutcome = std::variant<DinoFeatures, DinoFeatureFailure>;

class DinoFeatureService {
 public:
  DinoFeatureService();
  ~DinoFeatureService();

  // Always false here; reports the attempt ("ai_model_load", outcome unsupported) unless disposed.
  QCoro::Task<bool> initialize();
  QCoro::Task<DinoFeatureOutcome> computeFeatures(DinoFeatureRequest request);
  void dispose();

  platform::Stream<double> loadProgress() const { return progress_.stream(); }
  bool ready() const { return ready_; }
  bool disposed() const { return disposed_; }

 private:
  std::shared_ptr<SegmentationWorkerClientImpl> worker_;
  platform::Subscription workerGone_;
  platform::StreamController<double> progress_;
  bool ready_ = false;
  bool disposed_ = false;
};

}  // namespace ostrel_common
