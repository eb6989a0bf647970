#include "annotation_editor/src/tools/ai_segmentation/bloc/ai_segmentation_tool_cubit.h"

#include <gtest/gtest.h>

#include "annotation_editor/src/editor/bloc/editor_cubit.h"
#include "annotation_editor/src/testing/test_tools.h"
#include "annotation_editor/src/tools/ai_segmentation/ai_segmentation_tool_actions.h"
#include "annotation_editor/src/tools/image_tools_models/image_handles.h"
#include "board/src/board/transformations/board_transformation.h"
#include "ostrel_common/ai_segmentation/dino_feature_service.h"
#include "platform/async/fake_time.h"
#include "platform/testing/debug_print_capture.h"
#include "platform/testing/qt_test_env.h"
#include "platform/testing/task_runner.h"

namespace annotation_editor {
namespace {

using namespace annotation_editor::testing;
using namespace std::chrono_literals;
using ostrel_common::SegmentationServiceStatus;
using Status = SegmentationServiceStatus;

// A back-end whose readiness, initialisation and answers the test decides; answers take 50 ms.
class FakeService : public ostrel_common::SegmentationService {
 public:
  explicit FakeService(platform::TimerService& timers) : timers_(timers) {}
  platform::Stream<Status> statusStream() const override { return status_.stream(); }
  platform::Stream<ostrel_common::SegmentationProgress> progressStream() const override { return progress_.stream(); }
  platform::Stream<ostrel_common::InitializationProgress> initProgressStream() const override {
    return init_.stream();
  }
  Status status() const override { return current; }
  std::optional<std::string> lastError() const override { return error; }
  QCoro::Task<bool> initialize() override {
    ++initializations;
    if (initializationFails) {
      setStatus(Status::initializing);
      auto wait = timers_.delay(10ms);
      co_await std::move(wait);
      init_.add(failure());
      error = "Service error: no runtime";
      setStatus(Status::error);
      co_return false;
    }
    setStatus(Status::ready);
    co_return true;
  }
  QCoro::Task<ostrel_common::SegmentationResult> segment(ostrel_common::SegmentationRequest request) override {
    requests.push_back(request);
    auto wait = timers_.delay(50ms);
    co_await std::move(wait);
    ostrel_common::SegmentationResult result = answer;
    co_return result;
  }
  QCoro::Task<bool> cancel(std::string id) override {
    cancelled.push_back(id);
    co_return true;
  }
  QCoro::Task<> dispose() override { co_return; }

  static ostrel_common::InitializationProgress failure() {
    ostrel_common::InitializationProgress failed;
    failed.stage = ostrel_common::InitializationStage::failed;
    failed.error = "ONNX runtime is not available on this platform";
    failed.errorCode = ostrel_common::InitializationErrorCode::unsupportedPlatform;
    return failed;
  }
  void setStatus(Status s) {
    current = s;
    status_.add(s);
  }
  void progress(const std::string& id, ostrel_common::SegmentationStage stage) { progress_.add({id, 0.5, stage}); }

  Status current = Status::uninitialized;
  std::optional<std::string> error;
  bool initializationFails = false;
  int initializations = 0;
  ostrel_common::SegmentationResult answer{ostrel_common::SegmentationFailure{std::nullopt, "No object found"}};
  std::vector<ostrel_common::SegmentationRequest> requests;
  std::vector<std::string> cancelled;

 private:
  platform::TimerService& timers_;
  platform::StreamController<Status> status_;
  platform::StreamController<ostrel_common::SegmentationProgress> progress_;
  platform::StreamController<ostrel_common::InitializationProgress> init_;
};

struct AiToolTest : platform::testing::QtTest {
  platform::FakeClock clock;
  platform::FakeTimerService timers{clock};
  std::map<ostrel_common::SegmentationModelType, std::shared_ptr<FakeService>> services;
  std::shared_ptr<SegmentationServiceRegistry> registry = std::make_shared<SegmentationServiceRegistry>(
      [this](ostrel_common::SegmentationModelType model) {
        auto s = std::make_shared<FakeService>(timers);
        services[model] = s;
        return s;
      });
  bool imageFails = false;
  std::shared_ptr<AiSegmentationToolCubit> tool;
  std::unique_ptr<EditorCubit> editor;
  platform::testing::DebugPrintCapture prints;

  AiToolTest() {
    ostrel_common::SegmentationWorkerClient::resetForTesting();
    AiSegmentationToolCubit::resetLastPromptModeForTesting();
  }
  ~AiToolTest() override {
    if (editor) editor->close();
    if (tool) tool->close();
    timers.advance(1s);
    platform::testing::pumpEvents(0);
  }
  std::shared_ptr<AiSegmentationToolCubit> makeTool() {
    auto made = std::make_shared<AiSegmentationToolCubit>(
        [this]() -> QCoro::Task<AiSegmentationToolCubit::ImageData> {
          if (imageFails) throw std::runtime_error("Image bytes are not available");
          co_return AiSegmentationToolCubit::ImageData{std::make_shared<const QByteArray>("png-bytes"), QSize(640, 480)};
        },
        registry, timers, clock,
        [](EditorCubit&) {
          return board::BoardTransformation(board::Matrix4::scaling(2), {QRectF(0, 0, 800, 600), QSizeF(800, 600)});
        });
    return made;
  }
  void start() {
    tool = makeTool();
    editor = std::make_unique<EditorCubit>(emptyEditorState({typeid(AiSegmentationFigure)}),
                                           std::vector<std::shared_ptr<EditorActionCubit>>{},
                                           FigureTools{{typeid(AiSegmentationFigure), tool}},
                                           std::vector<std::shared_ptr<NonFigureToolCubit>>{});
    editor->onFigureCreateRequested(typeid(AiSegmentationFigure));
  }
  FakeService& service() { return *services.at(ostrel_common::SegmentationModelType::efficientSamTiny); }
  const CollectingPointsAiSegmentationToolState* points() const {
    return tool->state().as<CollectingPointsAiSegmentationToolState>();
  }
  const DrawingRectAiSegmentationToolState* rect() const { return tool->state().as<DrawingRectAiSegmentationToolState>(); }
  std::vector<std::string> notices() const {
    std::vector<std::string> texts;
    for (const auto& info : tool->state()->extraInfoList()) {
      if (const auto* m = info.as<MessageExtraInfo>()) texts.push_back(m->toolNotice());
      if (const auto* e = info.as<ErrorExtraInfo>()) texts.push_back("error: " + e->errorMessage());
    }
    return texts;
  }
};

TEST(SegmentationServiceRegistry, SharesOneServicePerModelAndCountsWorkerHolders) {
  ostrel_common::SegmentationWorkerClient::resetForTesting();
  SegmentationServiceRegistry registry;
  const auto a = registry.getOrCreate(ostrel_common::SegmentationModelType::sam2Tiny);
  EXPECT_EQ(a, registry.getOrCreate(ostrel_common::SegmentationModelType::sam2Tiny));
  EXPECT_NE(a, registry.getOrCreate(ostrel_common::SegmentationModelType::mobileSam));

  platform::testing::run(registry.releaseWorker());  // no holder: the worker client is not asked
  EXPECT_EQ(ostrel_common::SegmentationWorkerClient::holderCount(), 0);
  const auto generation = ostrel_common::SegmentationWorkerClient::generation();
  registry.acquireWorker();
  registry.acquireWorker();
  platform::testing::run(registry.releaseWorker());
  EXPECT_EQ(ostrel_common::SegmentationWorkerClient::holderCount(), 1);
  EXPECT_EQ(ostrel_common::SegmentationWorkerClient::generation(), generation);
  platform::testing::run(registry.releaseWorker());
  EXPECT_EQ(ostrel_common::SegmentationWorkerClient::holderCount(), 0);
  EXPECT_NE(ostrel_common::SegmentationWorkerClient::generation(), generation);
}

TEST_F(AiToolTest, ActivationStartsInBoxModeUntilPointModeIsChosenAnywhere) {
  start();
  ASSERT_TRUE(rect());
  EXPECT_EQ(service().initializations, 1);  // started on activation
  EXPECT_TRUE(rect()->isServiceReady());
  EXPECT_EQ(notices(), (std::vector<std::string>{"Drag to draw bounding box"}));
  EXPECT_TRUE(tool->onKeyEvent({EditorKeyEvent::Kind::down, 0x70}, {}));  // P
  ASSERT_TRUE(points());
  // Another tool, activated later, starts in point mode too.
  auto other = makeTool();
  EditorCubit otherEditor(emptyEditorState({typeid(AiSegmentationFigure)}), {}, {{typeid(AiSegmentationFigure), other}}, {});
  otherEditor.onFigureCreateRequested(typeid(AiSegmentationFigure));
  EXPECT_TRUE(other->state().as<CollectingPointsAiSegmentationToolState>());
  otherEditor.close();
  other->close();
}

TEST_F(AiToolTest, QuickClicksMakeOneRequestAndARightClickOneExcludePoint) {
  start();
  tool->onKeyEvent({EditorKeyEvent::Kind::down, 0x70}, {});
  tool->onTap({20, 40}, {});
  timers.advance(100ms);
  tool->onPointerDown(PointerType::secondary, {60, 80}, {});
  tool->onTap({60, 80}, {});  // ends the right click: swallowed
  timers.advance(100ms);
  tool->onPointerDown(PointerType::primary, {100, 100}, {});
  tool->onTap({100, 100}, {});
  ASSERT_EQ(points()->points().size(), 3u);
  EXPECT_EQ(points()->points()[1],
            (ostrel_common::SegmentationPoint{30, 40, ostrel_common::SegmentationPointType::exclude}));
  EXPECT_EQ(points()->handles().size(), 3u);
  EXPECT_EQ(points()->handles()[0]->uid(), "seg-point-10.0-20.0-include");
  timers.advance(299ms);
  EXPECT_FALSE(points()->processing().isProcessing);
  timers.advance(1ms);
  EXPECT_TRUE(points()->processing().isProcessing);
  EXPECT_EQ(points()->activityIndicator(), ActivityIndicatorConfig{"Processing..."});
  EXPECT_TRUE(points()->offersAction(makeValue<CancelAiSegmentationToolActionWithConfirmation>()));
  timers.advance(100ms);
  ASSERT_EQ(service().requests.size(), 1u);
  EXPECT_EQ(service().requests[0].prompt.points.size(), 3u);
  EXPECT_EQ(service().requests[0].imageSize, QSize(640, 480));
  service().progress(*service().requests[0].id, ostrel_common::SegmentationStage::computingEmbedding);
  EXPECT_EQ(points()->activityIndicator(), ActivityIndicatorConfig{"Computing embedding..."});
  timers.advance(50ms);
  EXPECT_FALSE(points()->processing().isProcessing);
  EXPECT_EQ(points()->errorMessage(), "No object found");
  EXPECT_TRUE(points()->offersAction(makeValue<CancelAiSegmentationToolAction>()));
  EXPECT_TRUE(prints.printed("[SEGDBG] runInference req=ai-seg-"));
  EXPECT_TRUE(prints.printed("promptPts=[inc(10.0,20.0) exc(30.0,40.0) inc(50.0,50.0)] promptBox=none"));

  // Removing the points one by one: a run is scheduled while points remain; none is left to
  // prompt with once the last is gone, and the error stays.
  for (int i = 0; i < 3; ++i) tool->onHandleTap(points()->handles()[0]);
  EXPECT_TRUE(points()->points().empty());
  EXPECT_TRUE(points()->handles().empty());
  timers.advance(1s);
  EXPECT_EQ(service().requests.size(), 1u);
  EXPECT_EQ(points()->errorMessage(), "No object found");
}

TEST_F(AiToolTest, ABoxRunsAtOnceEvenWithoutMovementAndCornersMayCrossOver) {
  start();
  tool->onPanStart({100, 100}, {});
  tool->onPanEnd();
  ASSERT_TRUE(rect()->rect());
  EXPECT_EQ(*rect()->rect(), QRectF(50, 50, 0, 0));
  EXPECT_TRUE(rect()->processing().isProcessing);
  timers.advance(200ms);
  ASSERT_EQ(service().requests.size(), 1u);
  EXPECT_EQ(service().requests[0].prompt.boundingBox, QRectF(50, 50, 0, 0));

  tool->onPanStart({0, 0}, {});
  tool->onPanUpdate({200, 100}, {});
  EXPECT_EQ(rect()->helperFigures().size(), 1u);
  tool->onPanEnd();
  timers.advance(200ms);
  ASSERT_EQ(rect()->handles().size(), 4u);
  const auto topLeft = rect()->handles()[0];
  ASSERT_TRUE(tool->onHandleMoved(topLeft, PointerType::primary, {150, 0}));
  EXPECT_EQ(rect()->rect()->left(), 150);  // past the right side at 100: not normalised
  EXPECT_EQ(rect()->rect()->left() + rect()->rect()->width(), 100);
  ASSERT_TRUE(tool->onHandleMoveFinished(topLeft));
  EXPECT_TRUE(rect()->processing().isProcessing);
}

TEST_F(AiToolTest, NeverReadyServiceShowsItsFailureAndNeverProcesses) {
  registry = std::make_shared<SegmentationServiceRegistry>([this](ostrel_common::SegmentationModelType model) {
    auto s = std::make_shared<FakeService>(timers);
    s->initializationFails = true;
    services[model] = s;
    return s;
  });
  start();
  tool->onKeyEvent({EditorKeyEvent::Kind::down, 0x70}, {});
  tool->onTap({20, 20}, {});
  timers.advance(1s);
  EXPECT_EQ(points()->points().size(), 1u);
  EXPECT_FALSE(points()->isServiceReady());
  EXPECT_FALSE(points()->processing().isProcessing);
  EXPECT_TRUE(service().requests.empty());
  // The failure text of the initialisation stays although the status then turned to error.
  EXPECT_EQ(notices(), (std::vector<std::string>{*FakeService::failure().userFriendlyError(),
                                                 "Click on point to remove it"}));
  EXPECT_EQ(service().initializations, 1);
}

TEST_F(AiToolTest, FailuresOfTheImageAndModelSwitchesSupersedeRuns) {
  start();
  imageFails = true;
  tool->onPanStart({0, 0}, {});
  tool->onPanUpdate({100, 100}, {});
  tool->onPanEnd();
  timers.advance(200ms);
  EXPECT_EQ(rect()->errorMessage(), "Image bytes are not available");
  EXPECT_FALSE(rect()->processing().isProcessing);

  imageFails = false;
  const auto corner = rect()->handles()[3];
  tool->onHandleMoved(corner, PointerType::primary, {10, 10});
  tool->onHandleMoveFinished(corner);
  EXPECT_TRUE(rect()->processing().isProcessing);
  platform::testing::run(tool->selectSegmentationModel(ostrel_common::SegmentationModelType::efficientSamTiny));
  EXPECT_TRUE(rect()->processing().isProcessing);  // the same model: nothing happens
  timers.advance(120ms);  // sent, not yet answered
  ASSERT_EQ(service().requests.size(), 1u);
  auto select = tool->selectSegmentationModel(ostrel_common::SegmentationModelType::sam2Tiny);
  EXPECT_FALSE(rect()->processing().isProcessing);
  EXPECT_EQ(rect()->currentModelType(), ostrel_common::SegmentationModelType::sam2Tiny);
  EXPECT_EQ(service().cancelled, std::vector<std::string>{*service().requests[0].id});
  timers.advance(1s);
  platform::testing::run(std::move(select));
  // The old model's late answer changed nothing; the new model, once ready, ran the box again.
  EXPECT_EQ(services.at(ostrel_common::SegmentationModelType::sam2Tiny)->requests.size(), 1u);
  EXPECT_TRUE(rect()->isServiceReady());
}

TEST_F(AiToolTest, ALostWorkerIsRestartedAtMostTwiceAndOnlyAfterBeingReady) {
  start();
  EXPECT_EQ(service().initializations, 1);
  for (int i = 0; i < 3; ++i) service().setStatus(Status::uninitialized);
  EXPECT_EQ(service().initializations, 3);  // two restarts
}

}  // namespace
}  // namespace annotation_editor
