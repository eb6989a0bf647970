#pragma once
// The state holder of the 3D lidar editor (cuboid tracks, point-cloud and 3D polylines, ground,
// lidar-to-lidar calibration). On top of the plain editor it keeps the active frame, turns the
// cuboid tool's mutation batches into a gap-free sequence of numbered document commits, applies
// multi-track cuboid transactions atomically, and forwards calibration, frame and
// classification edits to the tool able to take them.
#include <qcoro/qcorotask.h>

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "annotation_editor/src/editor/bloc/editor_cubit.h"
#include "annotation_editor/src/lidar/cuboid_document_commit.h"
#include "annotation_editor/src/lidar/lidar_tool_contracts.h"
#include "platform/async/timer_service.h"

namespace annotation_editor {

class SurfaceResolver;

// The editor state with the lidar frame the editor works on.
struct LidarUniversalEditorState {
  EditorCubitState editor;
  std::optional<LidarFrameKey> activeFrame;

  // Every cuboid track of the document: those of `figures` (without the active one) followed by
  // the track the active figure tool holds.
  std::vector<CuboidTrack> allCuboidFigures() const;
  bool operator==(const LidarUniversalEditorState&) const = default;
};

class LidarUniversalEditorCubit : public EditorCubit {
 public:
  using Points = std::vector<ostrel_common::PointCloudPolylinePoint>;
  // Moves a polyline's points onto the ground found by the resolver, one point per point.
  using GroundAligner =
      std::function<QCoro::Task<Points>(const std::vector<LidarSequenceFrame>&, Points, const SurfaceResolver*)>;

  LidarUniversalEditorCubit(std::optional<LidarFrameKey> initialActiveFrame,
                            std::vector<std::shared_ptr<EditorActionCubit>> editorActions, FigureTools figureTools,
                            std::vector<Value<Figure>> figures, LidarSequence lidarSequence, FigureList nonEditableFigures,
                            std::vector<std::shared_ptr<NonFigureToolCubit>> nonFigureTools,
                            std::shared_ptr<const SurfaceResolver> surfaceResolver, GroundAligner groundAligner,
                            platform::TimerService& timers = platform::QtTimerService::instance());
  ~LidarUniversalEditorCubit() override;

  const std::optional<LidarFrameKey>& activeFrame() const { return activeFrame_; }
  LidarUniversalEditorState lidarState() const { return {state(), activeFrame_}; }
  // Every change of the editor state or of the active frame, synchronously.
  platform::Stream<LidarUniversalEditorState> lidarStates() const { return lidarStates_.stream(); }

  // Published commits; listeners run inside the publishing call, after the editor state shows
  // the change.
  platform::Stream<CuboidDocumentCommit> cuboidDocumentCommits() const { return commits_.stream(); }
  std::int64_t cuboidDocumentRevision() const { return cuboidDocumentRevision_; }

  bool applyCuboidDocumentTransaction(const CuboidDocumentTransaction& transaction);
  QCoro::Task<> deleteActiveCuboidTrack(CuboidTrack figure = nullptr);
  void onActiveFrameChanged(const LidarFrameKey& frameKey);
  // Frame changes of the cuboid and 3D polyline tools move the active frame, also while no
  // figure tool is active; the option then goes the usual way.
  bool onToolActionOptionSelected(const Value<ToolAction>& action, const std::any& option,
                                  const std::string& optionText = {}) override;
  void updateLidarSequence(LidarSequence sequence);

  void lidarLidarCalibrationResetData(const std::shared_ptr<const LidarToLidarCalibrationFigureData>& data);
  void lidarLidarCalibrationResetActiveFrameParams();
  void lidarLidarCalibrationSetParams(std::optional<double> qw, std::optional<double> qx, std::optional<double> qy,
                                      std::optional<double> qz, std::optional<double> x, std::optional<double> y,
                                      std::optional<double> z);
  void onPolylineFrameIndexChanged(std::int64_t frameIndex);

  // Fail with "Not supported. …" unless the active tool keeps downstream classifications.
  void onFigureWithDownstreamClassificationsObjectChangeRequested(const AnnotationObject& annotationObject);
  void onFigureWithDownstreamClassificationsFillBlanks(const ClassificationForest& results);
  void onFigureWithDownstreamClassificationsChangeResults(const ClassificationForest& results);

  QCoro::Task<> alignPolylinesWithGround();

  void close() override;

  // Publishes a commit; anything but the next revision is a programming error and fails.
  void commitCuboidDocumentMutation(const CuboidDocumentCommit& commit);

 protected:
  std::optional<FigureType> cuboidTrackFigureType() const override { return typeid(LidarCuboidInstanceFigure); }

 private:
  struct QueuedBatch {
    PendingCuboidDocumentMutationBatch batch;
    CuboidDocumentTool* tool;
  };

  template <typename Tool>
  Tool* figureToolAs(FigureType type) const;
  template <typename Tool>
  Tool* activeToolAs() const;
  ToolMaintainsFigureWithDownstreamClassifications& downstreamClassificationsTool() const;
  void onCuboidDocumentMutationBatch(CuboidDocumentTool* tool, const PendingCuboidDocumentMutationBatch& batch);
  void commitCuboidMutations(const CuboidTrack& figure, const std::vector<PendingCuboidDocumentMutation>& mutations,
                             std::optional<std::int64_t> appliedDocumentFrameCount);
  void setActivityIndicator(std::optional<ActivityIndicatorConfig> indicator);

  std::shared_ptr<const SurfaceResolver> surfaceResolver_;
  GroundAligner groundAligner_;
  platform::TimerService& timers_;
  LidarSequence lidarSequence_;
  std::optional<LidarFrameKey> activeFrame_;
  platform::StreamController<LidarUniversalEditorState> lidarStates_;
  platform::Subscription ownStates_;
  platform::StreamController<CuboidDocumentCommit> commits_;
  platform::Subscription cuboidDocumentMutationBatchSubscription_;
  std::vector<QueuedBatch> queuedCuboidDocumentMutationBatches_;
  std::int64_t cuboidDocumentRevision_ = 0;
  bool isApplyingCuboidDocumentTransaction_ = false;
  bool isClosing_ = false;
};

}  // namespace annotation_editor
