#pragma once
// The prompted AI segmentation tool: include and exclude points or a box on the image go to a
// segmentation back-end, with progress and failures shown. Point changes wait 300 ms so a quick
// series of clicks makes one request; a newer request, a cancellation, a model switch or a
// deactivation supersedes the running one, which then ends at its next check.
#include <qcoro/qcorotask.h>

#include <QSize>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "annotation_editor/src/tools/ai_segmentation/models/ai_segmentation_tool_states.h"
#include "annotation_editor/src/tools/ai_segmentation/service_registry/segmentation_service_registry.h"
#include "annotation_editor/src/tools/common/editor_board_transformation.h"
#include "annotation_editor/src/tools/common/tool_cubit_with_callback_handlers.h"
#include "platform/async/clock.h"
#include "platform/async/timer_service.h"
#include "platform/state/subscription.h"

namespace annotation_editor {

enum class AiSegmentationPromptMode { rect, points };

class AiSegmentationToolCubit : public ToolCubitWithCallbackHandlers {
 public:
  struct ImageData {
    ostrel_common::ImageSourceData bytes;
    QSize size;
  };
  using ImageProvider = std::function<QCoro::Task<ImageData>()>;

  AiSegmentationToolCubit(ImageProvider imageProvider, std::shared_ptr<SegmentationServiceRegistry> registry,
                          platform::TimerService& timers = platform::QtTimerService::instance(),
                          const platform::Clock& clock = platform::SystemClock::instance(),
                          BoardTransformationReader boardTransformation = {});
  ~AiSegmentationToolCubit() override;

  void bindTo(EditorCubit& editor) override;
  void activate(const Value<Figure>& figure) override;
  void onDeactivated() override;
  QCoro::Task<> selectSegmentationModel(ostrel_common::SegmentationModelType model);
  // The mask the user chose; none, since no result reaches the tool on this platform.
  std::shared_ptr<const ostrel_common::SegmentationMask2D> getCurrentMask() const { return nullptr; }
  void close() override;

  // The prompt mode the next activation of any instance starts in.
  static AiSegmentationPromptMode lastPromptMode();
  static void resetLastPromptModeForTesting();

  // Used by the input handlers.
  void scheduleInference();
  void runInferenceNow();
  QPointF screenToImageCoords(QPointF global);
  void switchToRectMode();
  void switchToPointMode();
  void cancel();
  static bool isEnter(const EditorKeyEvent& event);
  bool secondaryPressed = false;

 protected:
  EditorCallbacksHandlers createEditorCallbacksHandlers(EditorCubit& editor) override;

 private:
  const AiSegmentationToolState& aiState() const;
  AiSegmentationServiceFields serviceFields(std::optional<std::string> message = std::nullopt) const;
  void subscribeToServiceStatus();
  void onServiceStatus(ostrel_common::SegmentationServiceStatus status);
  void onInitProgress(const ostrel_common::InitializationProgress& progress);
  void updateServiceStatus(bool isReady, std::optional<std::string> message);
  void maybeRestartLostWorker();
  void cancelCurrentRequest();
  void emitProcessing(const AiSegmentationProcessingState& processing, std::optional<std::string> error,
                      bool clearError);
  std::optional<ostrel_common::SegmentationPrompt> buildPromptFromState() const;
  QCoro::Task<> runInference();
  void releaseWorkerOnce();

  ImageProvider imageProvider_;
  std::shared_ptr<SegmentationServiceRegistry> registry_;
  platform::TimerService& timers_;
  const platform::Clock& clock_;
  BoardTransformationReader boardTransformation_;
  ostrel_common::SegmentationModelType currentModel_ = ostrel_common::SegmentationModelType::efficientSamTiny;
  std::shared_ptr<ostrel_common::SegmentationService> service_;
  platform::TimerHandle debounce_;
  std::optional<std::string> currentRequestId_;
  int generation_ = 0;
  platform::Subscription statusSubscription_;
  platform::Subscription initProgressSubscription_;
  platform::Subscription progressSubscription_;
  bool readyOnce_ = false;
  int workerRestarts_ = 0;
  bool released_ = false;
};

}  // namespace annotation_editor
