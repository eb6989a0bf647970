#include <gtest/gtest.h>

#include "ostrel_common/ai_segmentation/dino_feature_service.h"
#include "ostrel_common/ai_segmentation/promptable_segmentation_service.h"
#include "platform/async/shared_future.h"
#include "platform/testing/qt_test_env.h"
#include "platform/testing/task_runner.h"
#include "ostrel_telemetry/telemetry.h"

namespace ostrel_common {
namespace {

using platform::testing::run;

// A runtime that loads and runs; the decoder waits until the test lets it finish.
class WorkingRuntime : public OnnxInferenceService {
 public:
  QCoro::Task<> initialize() override { co_return; }
  QCoro::Task<> loadModelFromUrl(std::string address, std::string key, Progress progress) override {
    loaded.push_back(address + " " + key);
    progress(0.5, 512 * 1024, 1024 * 1024);
    co_return;
  }
  QCoro::Task<ImageEmbedding> runEncoder(PreprocessedImageData) override {
    ++encodes;
    co_return ImageEmbedding{};
  }
  QCoro::Task<std::vector<SegmentationMaskResult>> runDecoder(ImageEmbedding, SegmentationPrompt, SegmentationOptions) override {
    auto wait = gate.wait();
    co_await std::move(wait);
    co_return std::vector<SegmentationMaskResult>(2);
  }
  void dispose() override {}
  std::vector<std::string> loaded;
  int encodes = 0;
  platform::SharedFuture<void> gate = platform::SharedFuture<void>::pending();
};

class PassThrough : public OnnxImagePreprocessor {
 public:
  QCoro::Task<PreprocessedImageData> preprocessForMobileSam(std::shared_ptr<const QByteArray>, QSize) override {
    co_return PreprocessedImageData{};
  }
};

SegmentationRequest request(std::optional<std::string> id, ImageSourceData image) {
  return {std::move(id), std::move(image), QSize(4, 3), SegmentationPrompt::singlePoint(1, 1), {}};
}

std::string failureText(const SegmentationResult& r) {
  return r.when([](const SegmentationSuccess&) { return std::string("success"); },
                [](const SegmentationFailure& f) { return f.message; });
}

class AiSegmentation : public platform::testing::QtTest {};

TEST_F(AiSegmentation, DesktopBackEndsFailTheirInitialisationCleanly) {
  std::vector<std::string> printed;
  auto previous = ostrel_telemetry::setDebugPrintSink([&](std::string_view l) { printed.emplace_back(l); });
  Sam2SegmentationService sam2;
  std::vector<SegmentationServiceStatus> statuses;
  std::vector<InitializationProgress> events;
  auto s1 = sam2.statusStream().listen([&](const SegmentationServiceStatus& s) { statuses.push_back(s); });
  auto s2 = sam2.initProgressStream().listen([&](const InitializationProgress& e) { events.push_back(e); });

  const auto early = run(sam2.segment(request(std::nullopt, std::make_shared<QByteArray>("x"))));
  EXPECT_EQ(failureText(early), "Service not ready. Current status: SegmentationServiceStatus.uninitialized");

  EXPECT_FALSE(run(sam2.initialize()));
  EXPECT_EQ(statuses, (std::vector{SegmentationServiceStatus::initializing, SegmentationServiceStatus::error}));
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].stage, InitializationStage::starting);
  EXPECT_EQ(events[1].stage, InitializationStage::failed);
  EXPECT_EQ(events[1].message, "Initialization failed");
  EXPECT_EQ(events[1].error->rfind("Init error: Unsupported operation: ONNX inference is not yet supported", 0), 0u);
  EXPECT_EQ(sam2.lastError(), events[1].error);
  const auto late = run(sam2.segment(request("r", std::make_shared<QByteArray>("x"))));
  EXPECT_EQ(failureText(late), "Service not ready. Current status: SegmentationServiceStatus.error");
  ostrel_telemetry::setDebugPrintSink(previous);
  EXPECT_EQ(printed.front().rfind("SAM2 initialization failed: Unsupported operation:", 0), 0u);

  MobileSamSegmentationService mobile;
  EXPECT_FALSE(run(mobile.initialize()));
  EXPECT_EQ(mobile.lastError()->rfind("Unsupported operation: ", 0), 0u);
  run(mobile.dispose());
  EXPECT_EQ(mobile.status(), SegmentationServiceStatus::disposed);
  EXPECT_FALSE(run(mobile.initialize()));
}

TEST_F(AiSegmentation, ReadyBackEndNamesRequestsCachesEmbeddingsAndCancels) {
  auto runtime = std::make_shared<WorkingRuntime>();
  EfficientSamSegmentationService service(runtime, std::make_shared<PassThrough>());
  std::vector<InitializationProgress> events;
  auto sub = service.initProgressStream().listen([&](const InitializationProgress& e) { events.push_back(e); });
  ASSERT_TRUE(run(service.initialize()));
  EXPECT_EQ(runtime->loaded.front(),
            std::string(kDefaultModelHost) + "/models/EfficientSam-tiny/efficient_sam_vitt_encoder.onnx efficientsam/efficient_sam_vitt_encoder.onnx");
  EXPECT_EQ(events.at(2).message, "Downloading encoder... 50% (0.5/1.0 MB)");
  EXPECT_DOUBLE_EQ(events.at(2).progress, 0.1 + 0.45 * 0.5);
  EXPECT_EQ(events.back().stage, InitializationStage::completed);

  std::vector<std::string> ids;
  auto progress = service.progressStream().listen([&](const SegmentationProgress& p) {
    if (p.stage == SegmentationStage::preparingImage) ids.push_back(p.requestId);
  });
  auto image = std::make_shared<QByteArray>("png");
  auto first = platform::testing::start(service.segment(request(std::nullopt, image)));
  auto second = platform::testing::start(service.segment(request(std::nullopt, image)));
  ASSERT_TRUE(platform::testing::waitUntil([&] { return ids.size() == 2; }));
  EXPECT_EQ(ids, (std::vector<std::string>{"efficientsam-1", "efficientsam-2"}));
  EXPECT_EQ(service.status(), SegmentationServiceStatus::processing);
  EXPECT_FALSE(run(service.cancel("unknown")));
  EXPECT_TRUE(run(service.cancel("efficientsam-2")));
  runtime->gate.complete();
  ASSERT_TRUE(platform::testing::waitUntil([&] { return first->done && second->done; }));
  EXPECT_EQ(failureText(*first->value), "success");
  EXPECT_EQ(service.status(), SegmentationServiceStatus::ready);
  EXPECT_EQ(runtime->encodes, 1);  // the same buffer finds its embedding again
}

TEST(AiSegmentationContract, PromptsTextsAndTelemetry) {
  EXPECT_TRUE(SegmentationPrompt::fromBoundingBox(QRectF(0, 0, 5, 5)).includePoints().empty());
  SegmentationPrompt prompt{{{1, 1, SegmentationPointType::include}, {2, 2, SegmentationPointType::exclude}, {3, 3, SegmentationPointType::include}}, {}, {}};
  EXPECT_EQ(prompt.includePoints().size(), 2u);
  EXPECT_EQ(prompt.excludePoints().at(0).x, 2);

  InitializationProgress failed{0, InitializationStage::failed, "", std::nullopt, InitializationErrorCode::unknown};
  EXPECT_EQ(failed.userFriendlyError(), "An unexpected error occurred.");
  failed.errorCode = InitializationErrorCode::networkError;
  EXPECT_EQ(failed.userFriendlyError(), "Network error. Please check your internet connection and try again.");
  failed.stage = InitializationStage::loadingModel;
  EXPECT_EQ(failed.userFriendlyError(), std::nullopt);
  EXPECT_EQ(formatSam2Error("42"), "Unknown error occurred (code: 42)");
  EXPECT_EQ(formatSam2Error("TypeError: x"), "JavaScript runtime error: TypeError: x");

  bool successCalled = false;
  SegmentationResult{SegmentationFailure{}}.when([&](const SegmentationSuccess&) { successCalled = true; },
                                                 [](const SegmentationFailure&) {});
  EXPECT_FALSE(successCalled);

  std::vector<std::string> printed;
  auto previous = ostrel_telemetry::setDebugPrintSink([&](std::string_view l) { printed.emplace_back(l); });
  SegmentationTelemetry::setSink([](const SegmentationTelemetryEvent&) { throw std::runtime_error("sink down"); });
  SegmentationTelemetry::emit({"x", {}});
  SegmentationTelemetry::setSink(nullptr);
  ostrel_telemetry::setDebugPrintSink(previous);
  EXPECT_EQ(printed, std::vector<std::string>{"SegmentationTelemetry: sink threw: sink down"});
}

TEST(AiSegmentationContract, WorkerHoldersAndFeatureService) {
  SegmentationWorkerClient::resetForTesting();
  std::vector<std::int64_t> gone;
  auto sub = SegmentationWorkerClient::workerGone().listen([&](const std::int64_t& g) { gone.push_back(g); });
  SegmentationWorkerClient::acquire();
  SegmentationWorkerClient::acquire();
  EXPECT_FALSE(run(SegmentationWorkerClient::releaseHolder()));
  EXPECT_TRUE(gone.empty());
  EXPECT_TRUE(run(SegmentationWorkerClient::releaseHolder()));
  EXPECT_TRUE(run(SegmentationWorkerClient::releaseHolder()));  // at 0 it still disposes
  EXPECT_EQ(gone, (std::vector<std::int64_t>{1, 2}));

  std::vector<SegmentationTelemetryEvent> events;
  SegmentationTelemetry::setSink([&](const SegmentationTelemetryEvent& e) { events.push_back(e); });
  DinoFeatureService dino;
  EXPECT_FALSE(run(dino.initialize()));
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].name, "ai_model_load");
  EXPECT_EQ(events[0].properties["outcome"], "unsupported");
  EXPECT_TRUE(events[0].properties["worker_version"].is_null());
  EXPECT_EQ(std::get<DinoFeatureFailure>(run(dino.computeFeatures({}))).message,
            "Service not ready (ready=false, workerChanged=false).");
  dino.dispose();
  EXPECT_FALSE(run(dino.initialize()));
  EXPECT_EQ(events.size(), 1u);
  SegmentationTelemetry::setSink(nullptr);
}

}  // namespace
}  // namespace ostrel_common
