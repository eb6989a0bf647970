#pragma once
// The annotation data of 2D polygons, polylines and polyline graphs: vertices joined by directed
// edges that may be cubic Bezier curves and may carry edge classifications. Immutable: every
// edit returns a new instance; derived facts are computed once per instance, on first use.
#include <QHash>
#include <QPainterPath>
#include <QUuid>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>
#include <vector>

#include "ostrel_common/models/annotation_data.h"
#include "ostrel_common/models/polygon/polyline2d_types.h"
#include "ostrel_common/models/support/annotation_object.h"
#include "ostrel_common/models/support/nullable.h"

namespace ostrel_common {

struct Polyline2dMetrics {
  std::vector<int> neighboursCount;  // per vertex index: outgoing plus incoming stored edges
  int totalConnectionsCount = 0;     // number of stored edges
  std::vector<Polyline2dVertex> verticesWithNoConnections;
  std::optional<std::vector<double>> verticesWithNoConnectionsZ;
};

struct Polyline2dOptions {
  std::optional<int> axes{};
  std::optional<std::vector<Polyline2dEdgeClassificationBy>> classificationPipeline{};
  std::optional<AnnotationObject> object{};
  std::optional<QUuid> sequenceUid{};
  std::optional<QUuid> trackingUid{};
  std::optional<std::vector<double>> zValues{};
};

class Polyline2d : public AnnotationDataWithRect, public std::enable_shared_from_this<Polyline2d> {
  struct Private {};

 public:
  using Ptr = std::shared_ptr<const Polyline2d>;
  using ClassificationPipeline = std::vector<Polyline2dEdgeClassificationBy>;

  using Options = Polyline2dOptions;

  // Builds the adjacency list from the edges, merging repeated edges. Throws ArgumentError when
  // an edge starts at a vertex that is not among `vertices`.
  static Ptr create(const std::vector<Polyline2dEdge>& edges, Polyline2dType type,
                    std::vector<Polyline2dVertex> vertices, Options options = {});
  // Uses the map unchanged.
  static Ptr withAdjacencyList(Polyline2dAdjacencyList adjacencyList, Polyline2dType type,
                               std::vector<Polyline2dVertex> vertices, Options options = {});
  // A single line through the points, with fresh vertex uids.
  static Ptr fromVerticesPositionsList(bool closed, const std::vector<Offset>& points,
                                       std::optional<QUuid> trackingUid = std::nullopt);

  struct CopyArgs {
    std::optional<Polyline2dAdjacencyList> adjacencyList{};
    std::optional<Nullable<ClassificationPipeline>> classificationPipeline{};
    std::optional<QUuid> trackingUid{};
    std::optional<std::vector<Polyline2dVertex>> vertices{};
  };
  // Keeps type, sequence uid and object; drops axes and zValues.
  Ptr copyWith(const CopyArgs& args) const;

  Polyline2d(Private, Polyline2dAdjacencyList adjacencyList, Polyline2dType type,
             std::vector<Polyline2dVertex> vertices, Options options);

  // Fields.
  const std::vector<Polyline2dVertex>& vertices() const { return vertices_; }
  Polyline2dType type() const { return type_; }
  const std::optional<int>& axes() const { return o_.axes; }
  const std::optional<std::vector<double>>& zValues() const { return o_.zValues; }
  const std::optional<AnnotationObject>& object() const { return o_.object; }
  const std::optional<QUuid>& sequenceUid() const { return o_.sequenceUid; }
  const std::optional<QUuid>& trackingUid() const { return o_.trackingUid; }
  const std::optional<ClassificationPipeline>& classificationPipeline() const { return o_.classificationPipeline; }
  const Polyline2dAdjacencyList& adjacencyList() const { return adjacency_; }
  const Options& options() const { return o_; }

  // Neighbourhood and counts.
  std::vector<Polyline2dVertex> getNeighbors(const Polyline2dVertex& vertex) const;
  int getVertexTotalConnectionsCount(const Polyline2dVertex& vertex) const;
  const std::vector<Polyline2dVertex>& verticesWithNoConnections() const { return metrics().verticesWithNoConnections; }
  int totalConnectionsCount() const { return metrics().totalConnectionsCount; }
  const Polyline2dMetrics& metrics() const;
  bool hasEdgeClassifications() const;
  bool hasEnoughVertices() const;

  // Vertex access.
  Offset vertexAt(std::size_t index) const;
  int vertexIndexOf(Offset position) const;
  std::vector<Offset> getAllVertices() const;
  bool everyVertex(const std::function<bool(Offset)>& test) const;

  // Single line or ring.
  const std::optional<std::vector<Polyline2dVertex>>& singleLineVertices() const;
  std::optional<std::vector<Offset>> getVerticesIfSingleLineWithNoBranches() const;
  std::optional<std::vector<std::optional<Polyline2dEdgeCurve>>> getEdgesCurvesIfSingleLineWithNoBranches() const;
  int getFirstVertexIndexOfSinglePolyline() const;
  int getLastVertexIndexOfSinglePolyline() const;

  // Rings.
  const std::vector<Polyline2dPolygon>& polygons() const;
  int getFirstVertexIndexOfClosedPolygon() const;
  int getLastVertexIndexOfClosedPolygon() const;
  bool isFirstVertexOfClosedPolygon(int index) const;
  bool isLastVertexOfClosedPolygon(int index) const;

  // Sides and geometry.
  const std::vector<Polyline2dEdge>& sidesList() const;
  using SideCallback = std::function<void(Offset start, int startIndex, Offset end, int endIndex,
                                          const Polyline2dClassifications& classifications,
                                          std::optional<double> startZ, std::optional<double> endZ)>;
  void forEachSide(const SideCallback& callback) const;
  // The curve of the side between a and b, oriented from a to b (either stored direction).
  std::optional<Polyline2dEdgeCurve> findEdgeCurveBetween(const Polyline2dVertex& a, const Polyline2dVertex& b) const;
  Rect rect() const override;
  Rect labelRect() const;
  const std::vector<QPainterPath>& getInflatedContour(double distance) const;
  // Positions that have a duplicate (within 1e-4 on both axes) later in the vertex list.
  const std::vector<Offset>& duplicatedPoints() const;

  // JSON form: the line form for single-line types, the graph form for complex.
  nlohmann::ordered_json toJson() const;

  // Topology edits.
  Ptr deleteVertex(Offset position) const;
  Ptr deleteBranch(const Polyline2dVertex& branchVertex, const Polyline2dVertex& keptVertex) const;
  Ptr mergeDuplicatingPoints() const;
  std::pair<Ptr, int> addNewVertex(std::optional<int> firstConnectionIndex, Offset position, bool splitCurves,
                                   std::optional<int> secondConnectionIndex) const;
  Ptr connectVertices(std::optional<int> firstConnectionIndex, bool splitCurves,
                      std::optional<int> secondConnectionIndex, int vertexIndex) const;

  // Edge attribute and geometry edits.
  Ptr toggleEdgesCurve(const std::vector<Polyline2dEdge>& edges) const;
  Ptr setEdgesCurves(const std::vector<std::pair<Polyline2dEdge, std::optional<Polyline2dEdgeCurve>>>& curves) const;
  Ptr toggleEdgesDirection(const std::vector<Polyline2dEdge>& edges) const;
  Ptr applyClassification(const Polyline2dEdgeClassificationBy& by, const std::vector<Polyline2dEdge>& edges,
                          const std::string& className) const;
  std::pair<Ptr, Polyline2dVertex> replaceVertexPosition(Offset newPosition, Offset currentPosition) const;
  Ptr translate(Offset offset) const;
  Ptr cloneWithNewVertexUids() const;

  bool equals(const AnnotationData& other) const override;
  bool operator==(const Polyline2d& other) const;

 private:
  Ptr self() const { return shared_from_this(); }
  Ptr connectNewVertex(std::vector<Polyline2dVertex> vertices, const Polyline2dVertex& n,
                       std::optional<int> firstIndex, bool splitCurves, std::optional<int> secondIndex) const;
  int indexOfValue(const Polyline2dVertex& v) const;

  Polyline2dAdjacencyList adjacency_;
  Polyline2dType type_;
  std::vector<Polyline2dVertex> vertices_;
  Options o_;

  mutable std::optional<std::vector<Polyline2dPolygon>> polygons_;
  mutable std::optional<std::vector<Polyline2dEdge>> sides_;
  mutable std::optional<Rect> rect_;
  mutable bool singleLineComputed_ = false;
  mutable std::optional<std::vector<Polyline2dVertex>> singleLine_;
  mutable std::map<double, std::vector<QPainterPath>> inflated_;
  mutable std::optional<std::vector<QPainterPath>> inflatedNaN_;
  mutable std::optional<Polyline2dMetrics> metrics_;
  mutable std::optional<std::vector<Offset>> duplicated_;
};

// Reads the JSON form (line form when the map has "vertices", else the graph form).
// `objectUid`, when given, is the tracking uid; the classification pipeline is the caller's.
Polyline2d::Ptr polyline2dFromJson(const nlohmann::ordered_json& json,
                                   std::optional<QUuid> objectUid = std::nullopt,
                                   std::optional<Polyline2d::ClassificationPipeline> classificationPipeline = std::nullopt);

// One closed band per straight side (moved by ±distance/2 along its normal) and per 1/16 piece
// of a curved side; used for hit testing sides.
std::vector<QPainterPath> inflatePolygonContour(const Polyline2d& polyline, double distance);

// The neighbours (as getNeighbors lists them) of every vertex with an entry or an incoming edge,
// in one pass over the edges; the traversals use it.
QHash<QUuid, std::vector<Polyline2dVertex>> polyline2dNeighbourTable(const Polyline2dAdjacencyList& adjacency);

// True when both indices are given, except for a closed single line of fewer than 3 vertices.
bool isSplittingPolylineSide(std::optional<int> firstConnectionIndex, const Polyline2d& polyline,
                             std::optional<int> secondConnectionIndex);

}  // namespace ostrel_common
