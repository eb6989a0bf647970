#pragma once
// The submission of work from the 3D lidar editor screen: the figures go to the host, or their
// changes against the last saved figures are saved through the submission state holder. It also
// tells the user the outcome and keeps the baseline of the next comparison.
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "annotation_editor/src/lidar/annotation_modifications_submission_cubit.h"
#include "annotation_editor/src/lidar/figure_modification_diff.h"
#include "annotation_editor/src/lidar/lidar_universal_editor_cubit.h"
#include "ostrel_common/lidar/frame_selection_and_visibility_controller_cubit.h"

namespace annotation_editor {

// How the screen hands over submitted work.
struct UniversalWorkSubmissionHandler {
  ostrel_common::DatasetOrSliceId datasetOrSliceId;
};
struct CallbackWorkSubmissionHandler {
  std::function<void(const std::vector<Value<Figure>>&)> onSubmitted;
};
using WorkSubmissionHandler = std::variant<UniversalWorkSubmissionHandler, CallbackWorkSubmissionHandler>;

// A message for the snack bar of the screen.
struct SubmissionNotice {
  enum class Kind { info, error, success };
  Kind kind = Kind::info;
  std::string text;
  std::optional<std::string> actionLabel;
  std::function<void()> action;
};

struct LidarEditorSubmissionTexts {
  std::string storageFrozenMessage;
  std::string retryLabel;
};

class LidarEditorSubmission {
 public:
  using Figures = std::vector<Value<Figure>>;
  using BeforeSubmit = std::function<std::optional<bool>(const Figures&)>;

  // `submissions` is needed with a UniversalWorkSubmissionHandler only.
  LidarEditorSubmission(WorkSubmissionHandler handler, AnnotationModificationsSubmissionCubit* submissions,
                        Figures baseline, FrameKeyToDatasetItemUid frameKeyToDatasetItemUid, LidarEditorSubmissionTexts texts,
                        std::function<void(SubmissionNotice)> notify, BeforeSubmit onBeforeWorkSubmitted = {});

  // The submit action's callback with the figures it gathered.
  QCoro::Task<> submit(Figures figures);
  // The host gave the editor new figures: they are the new baseline unless a save is in flight.
  void onExternalFiguresUpdated(const Figures& figures);

  const Figures& figuresWhenLastDiffCalculated() const { return figuresWhenLastDiffCalculated_; }
  const std::optional<Figures>& figuresInFlight() const { return figuresInFlight_; }

 private:
  QCoro::Task<> onWorkSubmitted(Figures figures);
  void onSubmissionState(const AnnotationModificationsSubmissionCubitState& previous,
                         const AnnotationModificationsSubmissionCubitState& current);

  WorkSubmissionHandler handler_;
  AnnotationModificationsSubmissionCubit* submissions_;
  Figures figuresWhenLastDiffCalculated_;
  std::optional<Figures> figuresInFlight_;
  FrameKeyToDatasetItemUid frameKeyToDatasetItemUid_;
  LidarEditorSubmissionTexts texts_;
  std::function<void(SubmissionNotice)> notify_;
  BeforeSubmit onBeforeWorkSubmitted_;
  AnnotationModificationsSubmissionCubitState lastState_;
  platform::Subscription subscription_;
};

// Follows the frame selection: the editor moves to the selected frame; no selection is reported
// and changes nothing.
void notifyEditorOnFrameSelectionChange(LidarUniversalEditorCubit& editor, const std::optional<LidarFrameKey>& selected);
// Moves the editor with every change of the selected frame.
[[nodiscard]] platform::Subscription followFrameSelection(ostrel_common::FrameSelectionAndVisibilityControllerCubit& frames,
                                                          LidarUniversalEditorCubit& editor);

}  // namespace annotation_editor
