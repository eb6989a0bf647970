#include "ostrel_common/ai_segmentation/promptable_segmentation_service.h"

#include <cstdio>

#include "ostrel_telemetry/telemetry.h"

namespace ostrel_common {

namespace {

std::string identity(const std::string& text) { return text; }

}  // namespace

std::string formatSam2Error(const std::string& text) {
  if (!text.empty() && text.find_first_not_of("0123456789") == std::string::npos) {
    return "Unknown error occurred (code: " + text + ")";
  }
  if (text.find("TypeError") != std::string::npos || text.find("ReferenceError") != std::string::npos) {
    return "JavaScript runtime error: " + text;
  }
  return text;
}

SegmentationModelFamily sam2Family(const std::string& host, bool large) {
  SegmentationModelFamily f{host + (large ? "/models/sam2-large-onnx" : "/models/SAM2_tiny_onnx"),
                            large ? "encoder.with_runtime_opt.ort" : "sam2_hiera_tiny_encoder.with_runtime_opt.ort",
                            large ? "decoder.onnx" : "sam2_hiera_tiny_decoder.onnx",
                            "sam2-tiny-v1",
                            "sam2-",
                            "sam2/",
                            "sam2-",
                            0.1, 0.45, 0.55, 0.6, 0.25,
                            "SAM2 initialization failed: ",
                            "SAM2 inference error: ",
                            [](const std::string& text) { return "Init error: " + formatSam2Error(text); }};
  return f;
}

SegmentationModelFamily efficientSamFamily(const std::string& host) {
  return {host + "/models/EfficientSam-tiny", "efficient_sam_vitt_encoder.onnx", "efficient_sam_vitt_decoder.onnx",
          "efficientsam-v1", "efficientsam-", "efficientsam/", "efficientsam-",
          0.1, 0.45, 0.55, 0.6, 0.25,
          "EfficientSAM initialization failed: ", "EfficientSAM inference error: ", identity};
}

SegmentationModelFamily mobileSamFamily(const std::string& host) {
  return {host + "/models/mobileSAM_onnx", "mobile_sam_encoder.onnx", "mobile_sam_decoder_multi.onnx",
          "mobilesam-v1", "mobilesam-", "mobilesam/", "mobilesam-",
          0.1, 0.35, 0.45, 0.5, 0.35,
          "", "MobileSAM inference error: ", identity};
}

Sam2SegmentationService::Sam2SegmentationService(Options options, std::shared_ptr<OnnxInferenceService> runtime,
                                                 std::shared_ptr<OnnxImagePreprocessor> preprocessor)
    : PromptableSegmentationService(
          [&] {
            SegmentationModelFamily f = sam2Family();
            if (options.modelBaseUrl) f.baseUrl = *options.modelBaseUrl;
            if (options.encoderFileName) f.encoderFileName = *options.encoderFileName;
            if (options.decoderFileName) f.decoderFileName = *options.decoderFileName;
            return f;
          }(),
          std::move(runtime), std::move(preprocessor)) {}

std::unique_ptr<PromptableSegmentationService> createSegmentationService(SegmentationModelType type) {
  switch (type) {
    case SegmentationModelType::mobileSam: return std::make_unique<MobileSamSegmentationService>();
    case SegmentationModelType::efficientSamTiny: return std::make_unique<EfficientSamSegmentationService>();
    case SegmentationModelType::sam2Tiny: return std::make_unique<Sam2SegmentationService>();
    case SegmentationModelType::sam2Large: {
      const SegmentationModelFamily large = sam2Family(kDefaultModelHost, true);
      return std::make_unique<Sam2SegmentationService>(
          Sam2SegmentationService::Options{large.baseUrl, large.encoderFileName, large.decoderFileName});
    }
  }
  return nullptr;
}

PromptableSegmentationService::PromptableSegmentationService(SegmentationModelFamily family,
                                                             std::shared_ptr<OnnxInferenceService> runtime,
                                                             std::shared_ptr<OnnxImagePreprocessor> preprocessor,
                                                             ModelCacheCleaner cleaner)
    : family_(std::move(family)),
      runtime_(runtime ? std::move(runtime) : std::make_shared<OnnxInferenceServiceImpl>()),
      preprocessor_(preprocessor ? std::move(preprocessor) : std::make_shared<OnnxImagePreprocessorImpl>()),
      cleaner_(std::move(cleaner)) {}

PromptableSegmentationService::~PromptableSegmentationService() { *alive_ = false; }

void PromptableSegmentationService::setStatus(SegmentationServiceStatus status) {
  statusValue_ = status;
  status_.add(status);
}

void PromptableSegmentationService::report(InitializationStage stage, std::string message, double progress) {
  initProgress_.add(InitializationProgress{progress, stage, std::move(message), std::nullopt, std::nullopt});
}

void PromptableSegmentationService::reportDownload(const char* what, double start, double span, double fraction,
                                                   std::int64_t received, std::int64_t total) {
  char text[160];
  std::snprintf(text, sizeof text, "Downloading %s... %d%% (%.1f/%.1f MB)", what, int(fraction * 100),
                double(received) / 1024 / 1024, double(total) / 1024 / 1024);
  report(InitializationStage::downloadingModel, text, start + span * fraction);
}

QCoro::Task<bool> PromptableSegmentationService::initialize() {
  if (statusValue_ == SegmentationServiceStatus::disposed) co_return false;
  if (statusValue_ == SegmentationServiceStatus::ready) co_return true;
  const auto alive = alive_;
  setStatus(SegmentationServiceStatus::initializing);
  report(InitializationStage::starting, "Starting initialization...", 0);
  try {
    auto init = runtime_->initialize();
    co_await std::move(init);
    if (!*alive) co_return false;
    if (cleaner_) cleaner_(family_.cleanedCachePrefix, family_.keptCacheVersion);
    report(InitializationStage::downloadingModel, "Downloading encoder model...", 0.1);
    auto encoder = runtime_->loadModelFromUrl(
        family_.baseUrl + "/" + family_.encoderFileName, family_.cacheKeyPrefix + family_.encoderFileName,
        [this, alive](double f, std::int64_t r, std::int64_t t) {
          if (*alive) reportDownload("encoder", family_.encoderStart, family_.encoderSpan, f, r, t);
        });
    co_await std::move(encoder);
    if (!*alive) co_return false;
    report(InitializationStage::loadingModel, "Encoder loaded", family_.encoderLoadedAt);
    report(InitializationStage::downloadingModel, "Downloading decoder model...", family_.decoderStartAt);
    auto decoder = runtime_->loadModelFromUrl(
        family_.baseUrl + "/" + family_.decoderFileName, family_.cacheKeyPrefix + family_.decoderFileName,
        [this, alive](double f, std::int64_t r, std::int64_t t) {
          if (*alive) reportDownload("decoder", family_.decoderStartAt, family_.decoderSpan, f, r, t);
        });
    co_await std::move(decoder);
    if (!*alive) co_return false;
    report(InitializationStage::loadingModel, "Decoder loaded", 0.85);
    report(InitializationStage::warmingUp, "Warming up model...", 0.9);
    report(InitializationStage::completed, "Ready", 1);
    setStatus(SegmentationServiceStatus::ready);
    co_return true;
  } catch (...) {
    if (!*alive) co_return false;
    const std::exception_ptr error = std::current_exception();
    const std::string text = ostrel_telemetry::exceptionText(error);
    if (!family_.initFailurePrint.empty()) {
      ostrel_telemetry::debugPrint(family_.initFailurePrint + text + "\n" + ostrel_telemetry::currentStackTrace());
    }
    InitializationProgress failed{0, InitializationStage::failed, "Initialization failed", family_.formatInitError(text),
                                  InitializationErrorCode::unknown};
    initProgress_.add(failed);
    lastError_ = failed.userFriendlyError();
    setStatus(SegmentationServiceStatus::error);
    co_return false;
  }
}

QCoro::Task<SegmentationResult> PromptableSegmentationService::segment(SegmentationRequest request) {
  if (statusValue_ != SegmentationServiceStatus::ready && statusValue_ != SegmentationServiceStatus::processing) {
    co_return SegmentationResult{SegmentationFailure{
        request.id, "Service not ready. Current status: SegmentationServiceStatus." + std::string(name(statusValue_)),
        SegmentationErrorCode::serviceUnavailable}};
  }
  const auto alive = alive_;
  const std::string id = request.id ? *request.id : family_.requestIdPrefix + std::to_string(++requestCounter_);
  active_.insert(id);
  setStatus(SegmentationServiceStatus::processing);
  SegmentationResult result;
  const auto cancelled = [&] {
    return SegmentationResult{SegmentationFailure{id, "Request cancelled", SegmentationErrorCode::cancelled}};
  };
  try {
    progress_.add({id, 0.1, SegmentationStage::preparingImage});
    auto prepare = preprocessor_->preprocessForMobileSam(request.image, request.imageSize);
    PreprocessedImageData prepared = co_await std::move(prepare);
    if (!*alive) co_return cancelled();
    if (!active_.contains(id)) {
      result = cancelled();
    } else {
      progress_.add({id, 0.2, SegmentationStage::computingEmbedding});
      // The same buffer object finds its embedding again; an equal copy does not.
      const QByteArray* key = request.image.get();
      auto cached = embeddings_.find(key);
      if (cached != embeddings_.end() && cached->second.first.lock() != request.image) {
        embeddings_.erase(cached);
        cached = embeddings_.end();
      }
      ImageEmbedding embedding;
      if (cached != embeddings_.end()) {
        embedding = cached->second.second;
      } else {
        auto encode = runtime_->runEncoder(std::move(prepared));
        embedding = co_await std::move(encode);
        if (!*alive) co_return cancelled();
        embeddings_[key] = {request.image, embedding};
      }
      if (!active_.contains(id)) {
        result = cancelled();
      } else {
        progress_.add({id, 0.5, SegmentationStage::generatingMask});
        auto decode = runtime_->runDecoder(embedding, request.prompt, request.options);
        std::vector<SegmentationMaskResult> masks = co_await std::move(decode);
        if (!*alive) co_return cancelled();
        result = SegmentationResult{SegmentationSuccess{std::move(masks), QSizeF(request.imageSize)}};
      }
    }
  } catch (...) {
    if (!*alive) co_return cancelled();
    const std::string text = ostrel_telemetry::exceptionText(std::current_exception());
    ostrel_telemetry::debugPrint(family_.inferenceFailurePrint + text + "\n" + ostrel_telemetry::currentStackTrace());
    result = SegmentationResult{SegmentationFailure{id, "Inference failed: " + text, SegmentationErrorCode::unknown}};
  }
  active_.erase(id);
  if (active_.empty() && statusValue_ == SegmentationServiceStatus::processing) setStatus(SegmentationServiceStatus::ready);
  co_return result;
}

QCoro::Task<bool> PromptableSegmentationService::cancel(std::string requestId) { co_return active_.erase(requestId) > 0; }

QCoro::Task<> PromptableSegmentationService::dispose() {
  setStatus(SegmentationServiceStatus::disposed);
  runtime_->dispose();
  embeddings_.clear();
  active_.clear();
  status_.close();
  progress_.close();
  initProgress_.close();
  co_return;
}

}  // namespace ostrel_common
