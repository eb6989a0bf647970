#pragma once
// The figures of the 3D lidar editor that the editor core itself reads: point-cloud polylines,
// multi-frame 3D polylines and cuboid tracks. Their tools add behaviour around them; the editor
// needs only what is stored, how it compares and what the modification check looks at.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "annotation_editor/src/common/models/figure.h"
#include "annotation_editor/src/common/models/figure_classification_result.h"
#include "annotation_editor/src/tools/lidar_cuboid/models/lidar_cuboid_instance_figure_data.h"
#include "ostrel_common/models/lidar_frame_key/lidar_frame_key.h"
#include "ostrel_common/models/point_cloud_cuboid/lidar_frame_cuboid_data.h"
#include "ostrel_common/models/point_cloud_polyline/point_cloud_polyline.h"
#include "ostrel_common/models/support/annotation_object.h"

namespace annotation_editor {

using ostrel_common::AnnotationObject;
using ostrel_common::LidarFrameKey;

// A figure's classification answers. The list is shared between the versions of a figure that
// did not touch it, so "same list" is a cheap test of "answers not edited".
using ClassificationList = std::shared_ptr<const ClassificationForest>;
ClassificationList makeClassificationList(ClassificationForest results = {});

// An insertion-ordered map keyed by frame.
template <typename T>
using FrameMap = std::vector<std::pair<LidarFrameKey, T>>;

template <typename T>
const T* findFrame(const FrameMap<T>& frames, const LidarFrameKey& key) {
  for (const auto& entry : frames) {
    if (entry.first == key) return &entry.second;
  }
  return nullptr;
}

// Base of the figures whose answers live beside their data.
class ClassifiedFigure {
 public:
  explicit ClassifiedFigure(ClassificationList results)
      : results_(results ? std::move(results) : makeClassificationList()) {}
  virtual ~ClassifiedFigure() = default;
  const ClassificationList& classificationResults() const { return results_; }
  const ClassificationForest& results() const { return *results_; }

 private:
  ClassificationList results_;
};

// ---- Point-cloud polyline ----

struct PointCloudPolylineFigureData {
  ostrel_common::PointCloudPolyline::Ptr polyline;
  std::optional<ostrel_common::PointCloudPolylinePoint> selectedPoint;
  friend bool operator==(const PointCloudPolylineFigureData& a, const PointCloudPolylineFigureData& b) {
    return *a.polyline == *b.polyline && a.selectedPoint == b.selectedPoint;
  }
};

class PointCloudPolylineFigure : public FigureOf<PointCloudPolylineFigureData, NoFigureAttributes>,
                                 public ClassifiedFigure,
                                 public FigureWithDownstreamClassifications {
 public:
  PointCloudPolylineFigure(std::optional<std::string> uid, PointCloudPolylineFigureData data,
                           ClassificationList results = {}, NoFigureAttributes attributes = {})
      : FigureOf(std::move(uid), std::move(data), attributes), ClassifiedFigure(std::move(results)) {}

  const ostrel_common::PointCloudPolyline& polyline() const { return *data().polyline; }
  bool isValid() const override { return !polyline().points().empty(); }
  // What a submission compares: the polyline and the answers list (as an object).
  bool sameModificationData(const PointCloudPolylineFigure& other) const {
    return (data().polyline == other.data().polyline || polyline() == other.polyline()) &&
           classificationResults() == other.classificationResults();
  }

 protected:
  bool sameFields(const ValueObject& other) const override {
    return FigureOf::sameFields(other) && results() == sameClass<PointCloudPolylineFigure>(other).results();
  }
};

// ---- Multi-frame 3D polyline ----

struct FramePolylineData {
  ostrel_common::PointCloudPolyline::Ptr polyline;
  friend bool operator==(const FramePolylineData& a, const FramePolylineData& b) {
    return a.polyline == b.polyline || *a.polyline == *b.polyline;
  }
};

struct Polyline3dInstanceFigureData {
  FrameMap<FramePolylineData> frames;
  std::optional<AnnotationObject> annotationObject;
  // The tracking uid of the polyline of the first frame entry.
  std::optional<QUuid> trackingUid() const {
    if (frames.empty()) return std::nullopt;
    return frames.front().second.polyline->trackingUid();
  }
  friend bool operator==(const Polyline3dInstanceFigureData&, const Polyline3dInstanceFigureData&) = default;
};

class Polyline3dInstanceFigure : public FigureOf<Polyline3dInstanceFigureData, NoFigureAttributes>,
                                 public ClassifiedFigure,
                                 public FigureWithDownstreamClassifications {
 public:
  Polyline3dInstanceFigure(std::optional<std::string> uid, Polyline3dInstanceFigureData data,
                           ClassificationList results = {}, NoFigureAttributes attributes = {})
      : FigureOf(std::move(uid), std::move(data), attributes), ClassifiedFigure(std::move(results)) {}

  bool isValid() const override { return !data().frames.empty(); }
  bool sameModificationData(const Polyline3dInstanceFigure& other) const {
    return data() == other.data() && classificationResults() == other.classificationResults();
  }

 protected:
  bool sameFields(const ValueObject& other) const override {
    return FigureOf::sameFields(other) && results() == sameClass<Polyline3dInstanceFigure>(other).results();
  }
};

// ---- Cuboid track ----

// A track's data (its frames and key-frame queries) lives with the cuboid tool's models.
inline const ostrel_common::LidarFrameCuboidData* findFrame(const FramesToCuboids& frames, const LidarFrameKey& key) {
  return frames.find(key);
}

// Drawing attributes of a track; nothing of its own beyond the base flags.
using LidarCuboidInstanceFigureAttributes = NoFigureAttributes;

class LidarCuboidInstanceFigure
    : public FigureOf<LidarCuboidInstanceFigureData, LidarCuboidInstanceFigureAttributes>,
      public ClassifiedFigure,
      public FigureWithDownstreamClassifications {
 public:
  // Without a uid the figure gets a fresh one.
  LidarCuboidInstanceFigure(std::optional<std::string> uid, LidarCuboidInstanceFigureData data,
                            ClassificationList results = {}, LidarCuboidInstanceFigureAttributes attributes = {})
      : FigureOf(std::move(uid), std::move(data), attributes), ClassifiedFigure(std::move(results)) {}

  // A new track with no frames and no answers.
  static std::shared_ptr<const LidarCuboidInstanceFigure> empty(std::optional<AnnotationObject> annotationObject);

  bool isValid() const override { return !data().framesToCuboids.empty(); }
  std::shared_ptr<const LidarCuboidInstanceFigure> copyWith(
      std::optional<LidarCuboidInstanceFigureData> data, std::optional<ClassificationList> results = std::nullopt) const {
    return std::make_shared<const LidarCuboidInstanceFigure>(uid(), data ? std::move(*data) : this->data(),
                                                             results ? std::move(*results) : classificationResults(),
                                                             attributes());
  }
  std::shared_ptr<const LidarCuboidInstanceFigure> copyWithSameUid(LidarCuboidInstanceFigureData data) const {
    return copyWith(std::move(data));
  }
  // Another object with the same cuboids: one new tracking uid for every frame, no result uids,
  // answers cloned, and a fresh figure uid.
  std::shared_ptr<const LidarCuboidInstanceFigure> cloneWithNewUid() const;

 protected:
  bool sameFields(const ValueObject& other) const override {
    return FigureOf::sameFields(other) && results() == sameClass<LidarCuboidInstanceFigure>(other).results();
  }
};

}  // namespace annotation_editor
