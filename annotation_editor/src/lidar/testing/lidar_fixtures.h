#pragma once
// Small lidar figures for tests: polylines of a few points, frame keys, 3D polyline tracks.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "annotation_editor/src/lidar/lidar_figures.h"

namespace annotation_editor::testing {

inline const QUuid kSequence("aaaaaaaa-0000-4000-8000-000000000001");

inline LidarFrameKey frameKey(int index) { return {"frame-" + std::to_string(index), index}; }

inline AnnotationObject lane() { return AnnotationObject::fromNames("lane", "lanes"); }

// A straight polyline through `xs` (y = z = 0), edges between neighbours.
inline ostrel_common::PointCloudPolyline::Ptr polyline(std::vector<double> xs, QUuid trackingUid,
                                                       std::optional<std::int64_t> frameIndex = std::nullopt) {
  auto points = std::make_shared<ostrel_common::PointCloudPolyline::Points>();
  auto connections = std::make_shared<ostrel_common::PointCloudPolyline::Connections>();
  for (std::size_t i = 0; i < xs.size(); ++i) {
    points->emplace_back(static_cast<std::int64_t>(i), xs[i], 0.0, 0.0);
    if (i > 0) {
      connections->push_back(static_cast<std::int64_t>(i - 1));
      connections->push_back(static_cast<std::int64_t>(i));
    }
  }
  return ostrel_common::PointCloudPolyline::create(connections, 1, lane(), points, kSequence, trackingUid,
                                                   ostrel_common::ResultQcStatus::inProgress, frameIndex);
}

inline Value<Figure> pcPolylineFigure(std::string uid, ostrel_common::PointCloudPolyline::Ptr line,
                                      ClassificationList results = {}) {
  return makeValue<PointCloudPolylineFigure>(std::move(uid), PointCloudPolylineFigureData{std::move(line), std::nullopt},
                                             std::move(results));
}

inline Value<Figure> track3d(std::string uid, FrameMap<FramePolylineData> frames, ClassificationList results) {
  return makeValue<Polyline3dInstanceFigure>(std::move(uid), Polyline3dInstanceFigureData{std::move(frames), lane()},
                                             std::move(results));
}

}  // namespace annotation_editor::testing

#include <map>

#include "annotation_editor/src/lidar/cuboid_document_contracts.h"
#include "annotation_editor/src/tools/bloc/tool_cubit_state.h"

namespace annotation_editor::testing {

inline const QUuid kCar("dddddddd-0000-4000-8000-000000000001");

struct CuboidSpec {
  double x = 0;
  double dx = 4;
  std::optional<std::string> label = "car";
  bool isKeyFrame = false;
  QUuid objectId = kCar;
};

inline ostrel_common::LidarFrameCuboidData entry(CuboidSpec shape) {
  ostrel_common::PointCloudCuboid::Fields fields;
  fields.frameBasedPx = shape.x;
  fields.dx = shape.dx;
  fields.dy = 2;
  fields.dz = 1.5;
  fields.label = shape.label;
  fields.isKeyFrame = shape.isKeyFrame;
  fields.objectId = shape.objectId;
  return ostrel_common::LidarFrameCuboidData(ostrel_common::PointCloudCuboid(fields));
}

inline CuboidTrack cuboidTrack(std::string uid, CuboidFrames frames, ClassificationForest results = {},
                               std::optional<AnnotationObject> object = AnnotationObject::fromNames("car", "cars")) {
  return std::make_shared<const LidarCuboidInstanceFigure>(
      std::move(uid), LidarCuboidInstanceFigureData{std::move(frames), std::move(object)},
      makeClassificationList(std::move(results)));
}

// A recorded change that sets frame entries (none: no cuboid), and optionally the object and the
// answers, to absolute values on redo and back on undo.
class SetTrackChange : public UndoRedoLidarCuboidChange {
 public:
  using Entries = std::vector<std::pair<LidarFrameKey, std::optional<ostrel_common::LidarFrameCuboidData>>>;
  struct Side {
    Entries entries;
    std::optional<std::optional<AnnotationObject>> object;
    std::optional<ClassificationForest> results;
  };
  SetTrackChange(Side before, Side after, bool objectWide = false, std::vector<LidarFrameKey> extraKeys = {})
      : before_(std::move(before)), after_(std::move(after)), objectWide_(objectWide), extraKeys_(std::move(extraKeys)) {}

  CuboidTrack undo(const CuboidTrack& figure) const override { return apply(figure, before_); }
  CuboidTrack redo(const CuboidTrack& figure) const override { return apply(figure, after_); }
  std::vector<LidarFrameKey> affectedFrameKeys() const override {
    std::vector<LidarFrameKey> keys;
    for (const auto& [key, value] : before_.entries) keys.push_back(key);
    for (const auto& [key, value] : after_.entries) {
      if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
    }
    for (const auto& key : extraKeys_) {
      if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
    }
    return keys;
  }
  bool objectWideChange() const override { return objectWide_; }

 private:
  static CuboidTrack apply(const CuboidTrack& figure, const Side& side) {
    auto data = figure->data();
    for (const auto& change : side.entries) {
      const auto& key = change.first;
      const auto& value = change.second;
      auto& frames = data.framesToCuboids;
      auto it = std::find_if(frames.begin(), frames.end(), [&key](const auto& e) { return e.first == key; });
      if (!value) {
        if (it != frames.end()) frames.erase(it);
      } else if (it != frames.end()) {
        it->second = *value;
      } else {
        frames.emplace_back(key, *value);
      }
    }
    if (side.object) data.annotationObject = *side.object;
    auto results = side.results ? makeClassificationList(*side.results) : figure->classificationResults();
    return figure->copyWith(std::move(data), results);
  }

  Side before_;
  Side after_;
  bool objectWide_;
  std::vector<LidarFrameKey> extraKeys_;
};

// The state of a tool whose figure carries downstream classifications.
class ClassifiedToolState
    : public ClonableToolState<ClassifiedToolState, FigureWithDownstreamClassificationsFigureToolCubitState> {
 public:
  using ClonableToolState::ClonableToolState;
};

inline Value<FigureToolCubitState> classifiedToolState(Value<Figure> figure, std::vector<Value<ToolAction>> actions = {}) {
  return makeValue<ClassifiedToolState>(std::move(actions), std::move(figure), std::vector<Value<Handle>>{});
}

inline PendingCuboidDocumentMutation mutation(SetTrackChange::Side before, SetTrackChange::Side after,
                                              CuboidDocumentMutationApplication application =
                                                  CuboidDocumentMutationApplication::forward) {
  return {std::make_shared<const SetTrackChange>(std::move(before), std::move(after)), application};
}

}  // namespace annotation_editor::testing
