#pragma once
// A polyline, polygon or line network in a lidar point cloud: 3D points and undirected
// connections stored as flat index pairs (lower index first). The two lists are shared between
// a polyline and the polylines its edits return; after an edit only the returned object is valid.
#include <QUuid>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ostrel_api/generated/enums.h"
#include "ostrel_common/models/lidar_frame_key/lidar_frame_key.h"
#include "ostrel_common/models/point_cloud_cuboid/point_cloud_cuboid.h"
#include "ostrel_common/models/support/annotation_object.h"
#include "ostrel_common/models/support/three_math.h"

namespace ostrel_common {

class PointCloudPolylinePoint {
 public:
  // Without a uid the point gets a fresh random one.
  PointCloudPolylinePoint(std::int64_t pointIndexInPolyline, double x, double y, double z,
                          std::optional<QUuid> uid = std::nullopt);

  double x() const { return x_; }
  double y() const { return y_; }
  double z() const { return z_; }
  const QUuid& uid() const { return uid_; }
  std::int64_t pointIndexInPolyline() const { return pointIndexInPolyline_; }
  // The index the point will have once a pending deletion is applied.
  std::int64_t renumberedIndex() const { return renumberedIndex_; }
  void setRenumberedIndex(std::int64_t index) const { renumberedIndex_ = index; }

  struct CopyArgs {
    std::optional<std::int64_t> pointIndexInPolyline{};
    std::optional<double> x{}, y{}, z{};
  };
  PointCloudPolylinePoint copyWith(const CopyArgs& args) const;

  // The cached render vector (created on first use, never refreshed: coordinates never change).
  const three::Vec3& threePositionCached() const;
  three::Vec3& getThreePosition(three::Vec3& writeTo) const;
  double euclideanDistanceTo(const Eigen::Vector3d& position) const;
  // "\t<x> <y> <z>. Uuid: <uid>}, Index: <index>", coordinates with two decimals.
  std::string debugStructureLine() const;
  void debugPrintStructure() const;

  bool operator==(const PointCloudPolylinePoint& o) const {
    return uid_ == o.uid_ && x_ == o.x_ && y_ == o.y_ && z_ == o.z_ && pointIndexInPolyline_ == o.pointIndexInPolyline_;
  }

 private:
  double x_, y_, z_;
  QUuid uid_;
  std::int64_t pointIndexInPolyline_;
  mutable std::int64_t renumberedIndex_;
  mutable std::optional<three::Vec3> renderVector_;
};

enum class ResultQcStatus { inProgress, inReview, annotationComplete, ostrelAccepted, customerAccepted, openQcIssues };

struct ResultQcStatusSerializer {
  // Member by member; the API's catch-all member fails with "Invalid result qc status: <value>".
  static ResultQcStatus fromSequenceResultApiEnum(ostrel_api::DatasetSequenceItemSequenceResultQcStatus value);
  static ResultQcStatus fromResultApiEnum(ostrel_api::UpdateResultQcStatusQcStatus value);
};

struct OrientedHorizontalBox {
  Eigen::Vector3d center = Eigen::Vector3d::Zero();
  double length = 0;
  double width = 0;
  double height = 0;
  double heading = 0;  // radians, counter-clockwise about z from the x axis
  bool operator==(const OrientedHorizontalBox&) const = default;
};

enum class PointCloudPolylineDeleteMode { segment, branch };

// An unordered connection between two points, by uid, ordered by the uids' canonical texts.
struct PointUidEdge {
  QUuid from;
  QUuid to;
  bool operator==(const PointUidEdge&) const = default;
};

class PointCloudPolyline : public std::enable_shared_from_this<PointCloudPolyline> {
  struct Private {};

 public:
  using Ptr = std::shared_ptr<const PointCloudPolyline>;
  using Points = std::vector<PointCloudPolylinePoint>;
  using Connections = std::vector<std::int64_t>;

  static Ptr create(std::shared_ptr<Connections> connections, std::int64_t modelVersion,
                    std::optional<AnnotationObject> object, std::shared_ptr<Points> points, QUuid sequenceUid,
                    QUuid trackingUid, ResultQcStatus qcStatus = ResultQcStatus::inProgress,
                    std::optional<std::int64_t> frameIndex = std::nullopt);
  static Ptr empty(std::optional<AnnotationObject> object, QUuid sequenceUid, QUuid trackingUid);

  PointCloudPolyline(Private, std::shared_ptr<Connections> connections, std::int64_t modelVersion,
                     std::optional<AnnotationObject> object, std::shared_ptr<Points> points, QUuid sequenceUid,
                     QUuid trackingUid, ResultQcStatus qcStatus, std::optional<std::int64_t> frameIndex);

  const Points& points() const { return *points_; }
  const Connections& connections() const { return *connections_; }
  const std::shared_ptr<Points>& pointsList() const { return points_; }
  const std::shared_ptr<Connections>& connectionsList() const { return connections_; }
  std::int64_t modelVersion() const { return modelVersion_; }
  const QUuid& trackingUid() const { return trackingUid_; }
  const QUuid& sequenceUid() const { return sequenceUid_; }
  const std::optional<AnnotationObject>& object() const { return object_; }
  ResultQcStatus qcStatus() const { return qcStatus_; }
  const std::optional<std::int64_t>& frameIndex() const { return frameIndex_; }

  struct CopyArgs {
    std::shared_ptr<Connections> connections{};
    std::optional<std::int64_t> modelVersion{};
    std::optional<AnnotationObject> object{};
    std::shared_ptr<Points> points{};
  };
  // Shares the lists it does not receive; the copy's QC status is inProgress.
  Ptr copyWith(const CopyArgs& args) const;
  Ptr withFrameIndex(std::optional<std::int64_t> frameIndex) const;
  Ptr deepCopy(std::optional<QUuid> sequenceUid = std::nullopt, std::optional<QUuid> trackingUid = std::nullopt) const;
  Ptr cloneAsNewAnnotation() const;

  void forEachPoint(const std::function<void(const PointCloudPolylinePoint&)>& f) const;
  void forEachEdge(const std::function<void(const PointCloudPolylinePoint&, const PointCloudPolylinePoint&)>& f) const;
  const PointCloudPolylinePoint& getPointByUid(const QUuid& uid) const;
  std::string debugStructureText() const;
  void debugPrintStructure() const;

  // ---- Edits: change the shared lists in place and return the new polyline (version + 1). ----
  std::pair<PointCloudPolylinePoint, Ptr> addPoint(const PointCloudPolylinePoint* connectTo, double x, double y,
                                                   double z, std::optional<QUuid> newPointUid = std::nullopt) const;
  Ptr connectPoints(const PointCloudPolylinePoint& first, const PointCloudPolylinePoint& second, bool force) const;
  Ptr disconnectPoints(const PointCloudPolylinePoint& first, const PointCloudPolylinePoint& second) const;
  std::pair<PointCloudPolylinePoint, Ptr> insertPointBetweenOthers(const PointCloudPolylinePoint& first,
                                                                   const three::Vec3& position,
                                                                   const PointCloudPolylinePoint& second,
                                                                   std::optional<QUuid> insertedPointUid = std::nullopt) const;
  std::pair<Ptr, PointCloudPolylinePoint> updatePointPosition(const PointCloudPolylinePoint& point,
                                                              std::optional<double> x, std::optional<double> y,
                                                              std::optional<double> z) const;
  Ptr updatePointPositionsBulk(const std::vector<PointCloudPolylinePoint>& moved) const;
  std::pair<Ptr, std::vector<PointCloudPolylinePoint>> deletePoint(bool removeOrphanedNeighbours, const QUuid& uid) const;

  // ---- Graph queries ----
  std::vector<PointCloudPolylinePoint> neighborsOf(const PointCloudPolylinePoint& point) const;
  std::vector<std::vector<PointCloudPolylinePoint>> allSimplePathsBetween(const PointCloudPolylinePoint& start,
                                                                          const PointCloudPolylinePoint& end) const;
  std::vector<PointUidEdge> edgesOnSimplePathsBetween(const PointCloudPolylinePoint& a,
                                                      const PointCloudPolylinePoint& b) const;
  bool isGraphReachable(const PointCloudPolylinePoint& a, const PointCloudPolylinePoint& b) const;
  std::vector<std::int64_t> getConnectedPointIndices(const PointCloudPolylinePoint& point) const;

  // ---- Closed contours and fill (cached per object, absent results too) ----
  const std::optional<std::vector<std::vector<std::int64_t>>>& getAllClosedContourOrderedIndices() const;
  const std::optional<std::vector<std::int64_t>>& getClosedAreaFillTriangleIndices() const;

  // ---- Oriented box, cuboid and crop ----
  const std::optional<OrientedHorizontalBox>& orientedHorizontalBoundingBox() const;
  std::optional<PointCloudCuboid> toPointCloudCuboid(std::optional<QUuid> objectId = std::nullopt) const;
  Ptr distanceCrop(const Eigen::Vector3d& position) const;

  // Lists compare by identity: constant time, as figures are compared on every state change.
  bool operator==(const PointCloudPolyline& o) const;

 private:
  Ptr edited() const;  // copyWith with version + 1
  const PointCloudPolylinePoint& pointAt(std::int64_t index) const;

  std::shared_ptr<Points> points_;
  std::int64_t modelVersion_;
  QUuid trackingUid_;
  QUuid sequenceUid_;
  std::optional<AnnotationObject> object_;
  std::shared_ptr<Connections> connections_;
  ResultQcStatus qcStatus_;
  std::optional<std::int64_t> frameIndex_;

  mutable bool boxComputed_ = false;
  mutable std::optional<OrientedHorizontalBox> box_;
  mutable bool contoursComputed_ = false;
  mutable std::optional<std::vector<std::vector<std::int64_t>>> contours_;
  mutable bool fillComputed_ = false;
  mutable std::optional<std::vector<std::int64_t>> fill_;
};

struct PointCloudPolylineSerializer {
  // Reads a polyline. `qcStatus` is the loader's status of the sequence result (none:
  // inProgress); the JSON itself must not carry "qc_status". Fails on any missing or mistyped
  // key, on lists of the wrong length and on connections to points that do not exist.
  static PointCloudPolyline::Ptr fromJson(
      const nlohmann::ordered_json& json,
      std::optional<ostrel_api::DatasetSequenceItemSequenceResultQcStatus> qcStatus = std::nullopt);
  // Fails without an object and on coordinates that are not finite.
  static nlohmann::ordered_json toDataJson(const PointCloudPolyline& polyline);
};

struct PointCloudPolylineRenderingSettingsWallConfig {
  bool enabled = false;
  double height = 0;
  double opacity = 1;
  bool closeAreaFillEnabled = false;
  bool hidePointsUnderPolylines = false;

  struct CopyArgs {
    std::optional<bool> enabled{};
    std::optional<double> height{};
    std::optional<double> opacity{};
    std::optional<bool> closeAreaFillEnabled{};
    std::optional<bool> hidePointsUnderPolylines{};
  };
  PointCloudPolylineRenderingSettingsWallConfig copyWith(const CopyArgs& a) const {
    return {a.enabled.value_or(enabled), a.height.value_or(height), a.opacity.value_or(opacity),
            a.closeAreaFillEnabled.value_or(closeAreaFillEnabled),
            a.hidePointsUnderPolylines.value_or(hidePointsUnderPolylines)};
  }
  bool operator==(const PointCloudPolylineRenderingSettingsWallConfig&) const = default;
};

}  // namespace ostrel_common
