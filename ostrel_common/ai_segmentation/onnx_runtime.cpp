#include "ostrel_common/ai_segmentation/onnx_runtime.h"

namespace ostrel_common {

namespace {
const char* kNotSupported = "ONNX inference is not yet supported on this platform.";
}

QCoro::Task<> OnnxInferenceServiceImpl::initialize() {
  throw UnsupportedOperationError(std::string(kNotSupported) +
                                  " Currently only web is supported. Native platforms need an on-device ONNX runtime "
                                  "library to run the segmentation models.");
  co_return;
}

QCoro::Task<> OnnxInferenceServiceImpl::loadModelFromUrl(std::string, std::string, Progress) {
  throw UnsupportedOperationError(kNotSupported);
  co_return;
}

QCoro::Task<ImageEmbedding> OnnxInferenceServiceImpl::runEncoder(PreprocessedImageData) {
  throw UnsupportedOperationError(kNotSupported);
  co_return ImageEmbedding{};
}

QCoro::Task<std::vector<SegmentationMaskResult>> OnnxInferenceServiceImpl::runDecoder(ImageEmbedding, SegmentationPrompt,
                                                                                      SegmentationOptions) {
  throw UnsupportedOperationError(kNotSupported);
  co_return std::vector<SegmentationMaskResult>{};
}

QCoro::Task<PreprocessedImageData> OnnxImagePreprocessorImpl::preprocessForMobileSam(std::shared_ptr<const QByteArray>,
                                                                                     QSize) {
  throw UnsupportedOperationError("Image preprocessing for ONNX is not yet supported on this platform.");
  co_return PreprocessedImageData{};
}

}  // namespace ostrel_common
