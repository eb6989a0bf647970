#pragma once
// What the promptable back-ends need of an on-device inference runtime: initialise once, load a
// model file from an address (through the model cache, reporting progress), run the encoder
// and decoder, dispose. This desktop target has no such runtime; its implementations report
// every operation unsupported.
#include <QByteArray>
#include <QSize>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <qcoro/qcorotask.h>

#include "ostrel_common/ai_segmentation/segmentation_service.h"

namespace ostrel_common {

// An operation this platform does not provide; its text is "Unsupported operation: " + message.
class UnsupportedOperationError : public std::runtime_error {
 public:
  explicit UnsupportedOperationError(const std::string& message) : std::runtime_error("Unsupported operation: " + message) {}
};

// The encoder's input and output; their layout is the runtime's business.
struct PreprocessedImageData {
  std::shared_ptr<const void> data;
};
struct ImageEmbedding {
  std::shared_ptr<const void> data;
};

class OnnxInferenceService {
 public:
  // (fraction 0…1, bytes received, bytes total)
  using Progress = std::function<void(double fraction, std::int64_t received, std::int64_t total)>;
  virtual ~OnnxInferenceService() = default;
  virtual QCoro::Task<> initialize() = 0;
  virtual QCoro::Task<> loadModelFromUrl(std::string address, std::string cacheKey, Progress progress) = 0;
  virtual QCoro::Task<ImageEmbedding> runEncoder(PreprocessedImageData image) = 0;
  virtual QCoro::Task<std::vector<SegmentationMaskResult>> runDecoder(ImageEmbedding embedding, SegmentationPrompt prompt,
                                                                     SegmentationOptions options) = 0;
  virtual void dispose() = 0;
};

class OnnxImagePreprocessor {
 public:
  virtual ~OnnxImagePreprocessor() = default;
  virtual QCoro::Task<PreprocessedImageData> preprocessForMobileSam(std::shared_ptr<const QByteArray> image, QSize size) = 0;
};

// This target's runtime: nothing runs.
class OnnxInferenceServiceImpl : public OnnxInferenceService {
 public:
  QCoro::Task<> initialize() override;
  QCoro::Task<> loadModelFromUrl(std::string address, std::string cacheKey, Progress progress) override;
  QCoro::Task<ImageEmbedding> runEncoder(PreprocessedImageData image) override;
  QCoro::Task<std::vector<SegmentationMaskResult>> runDecoder(ImageEmbedding embedding, SegmentationPrompt prompt,
                                                             SegmentationOptions options) override;
  void dispose() override {}
};

class OnnxImagePreprocessorImpl : public OnnxImagePreprocessor {
 public:
  QCoro::Task<PreprocessedImageData> preprocessForMobileSam(std::shared_ptr<const QByteArray> image, QSize size) override;
};

}  // namespace ostrel_common
