#pragma once
// The three promptable back-ends (SAM2, EfficientSAM, MobileSAM): an encoder computes an
// embedding of the whole image once, a decoder turns each prompt into masks. They share the
// algorithm and differ in the model family's files, cache names and progress fractions.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "ostrel_common/ai_segmentation/onnx_runtime.h"
#include "ostrel_common/ai_segmentation/segmentation_service.h"

namespace ostrel_common {

// The maker's static file server of the model files.
inline constexpr const char* kDefaultModelHost = "https://static.varnook.app";

struct SegmentationModelFamily {
  std::string baseUrl;  // host and base path
  std::string encoderFileName;
  std::string decoderFileName;
  std::string keptCacheVersion;
  std::string cleanedCachePrefix;
  std::string cacheKeyPrefix;  // + file name
  std::string requestIdPrefix;  // + counter
  double encoderStart, encoderSpan;  // encoder download: start + span × fraction
  double encoderLoadedAt;
  double decoderStartAt;
  double decoderSpan;
  std::string initFailurePrint;  // empty: nothing printed
  std::string inferenceFailurePrint;
  // lastError of a failed initialisation, from the error's text.
  std::function<std::string(const std::string&)> formatInitError;
};

class PromptableSegmentationService : public SegmentationService {
 public:
  // Deletes stored model versions of a family (name starting with the prefix) except one.
  using ModelCacheCleaner = std::function<void(const std::string& prefix, const std::string& keep)>;

  PromptableSegmentationService(SegmentationModelFamily family, std::shared_ptr<OnnxInferenceService> runtime = nullptr,
                                std::shared_ptr<OnnxImagePreprocessor> preprocessor = nullptr,
                                ModelCacheCleaner cleaner = nullptr);
  ~PromptableSegmentationService() override;

  platform::Stream<SegmentationServiceStatus> statusStream() const override { return status_.stream(); }
  platform::Stream<SegmentationProgress> progressStream() const override { return progress_.stream(); }
  platform::Stream<InitializationProgress> initProgressStream() const override { return initProgress_.stream(); }
  SegmentationServiceStatus status() const override { return statusValue_; }
  std::optional<std::string> lastError() const override { return lastError_; }

  QCoro::Task<bool> initialize() override;
  QCoro::Task<SegmentationResult> segment(SegmentationRequest request) override;
  QCoro::Task<bool> cancel(std::string requestId) override;
  QCoro::Task<> dispose() override;

  const SegmentationModelFamily& family() const { return family_; }

 private:
  void setStatus(SegmentationServiceStatus status);
  void report(InitializationStage stage, std::string message, double progress);
  void reportDownload(const char* what, double start, double span, double fraction, std::int64_t received,
                      std::int64_t total);

  SegmentationModelFamily family_;
  std::shared_ptr<OnnxInferenceService> runtime_;
  std::shared_ptr<OnnxImagePreprocessor> preprocessor_;
  ModelCacheCleaner cleaner_;
  platform::StreamController<SegmentationServiceStatus> status_;
  platform::StreamController<SegmentationProgress> progress_;
  platform::StreamController<InitializationProgress> initProgress_;
  SegmentationServiceStatus statusValue_ = SegmentationServiceStatus::uninitialized;
  std::optional<std::string> lastError_;
  std::set<std::string> active_;
  std::map<const QByteArray*, std::pair<std::weak_ptr<const QByteArray>, ImageEmbedding>> embeddings_;
  std::int64_t requestCounter_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

SegmentationModelFamily sam2Family(const std::string& host = kDefaultModelHost, bool large = false);
SegmentationModelFamily efficientSamFamily(const std::string& host = kDefaultModelHost);
SegmentationModelFamily mobileSamFamily(const std::string& host = kDefaultModelHost);

// SAM2's error text: digits only → "Unknown error occurred (code: …)"; a script runtime error →
// "JavaScript runtime error: …"; anything else unchanged.
std::string formatSam2Error(const std::string& text);

class Sam2SegmentationService : public PromptableSegmentationService {
 public:
  struct Options {
    std::optional<std::string> modelBaseUrl;
    std::optional<std::string> encoderFileName;
    std::optional<std::string> decoderFileName;
  };
  explicit Sam2SegmentationService(Options options = {}, std::shared_ptr<OnnxInferenceService> runtime = nullptr,
                                   std::shared_ptr<OnnxImagePreprocessor> preprocessor = nullptr);
};

class EfficientSamSegmentationService : public PromptableSegmentationService {
 public:
  explicit EfficientSamSegmentationService(std::shared_ptr<OnnxInferenceService> runtime = nullptr,
                                           std::shared_ptr<OnnxImagePreprocessor> preprocessor = nullptr)
      : PromptableSegmentationService(efficientSamFamily(), std::move(runtime), std::move(preprocessor)) {}
};

class MobileSamSegmentationService : public PromptableSegmentationService {
 public:
  explicit MobileSamSegmentationService(std::shared_ptr<OnnxInferenceService> runtime = nullptr,
                                        std::shared_ptr<OnnxImagePreprocessor> preprocessor = nullptr)
      : PromptableSegmentationService(mobileSamFamily(), std::move(runtime), std::move(preprocessor)) {}
};

// The back-end of a model type, as the tools' registry creates it.
std::unique_ptr<PromptableSegmentationService> createSegmentationService(SegmentationModelType type);

}  // namespace ostrel_common
