#pragma once
// The handles of the image tools: box corners and edges, polygon vertex, edge and curve
// selection, the side splitter, the movable grip and the two handles of a segmentation prompt;
// and the handle actions of polygon vertices.
#include <QPointF>
#include <QRectF>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "annotation_editor/src/common/models/handle.h"
#include "ostrel_common/models/polygon/polyline2d_types.h"

namespace annotation_editor {

// A handle with a plain value of fields besides the common ones.
template <typename Derived, typename Fields>
class HandleWith : public Handle {
 public:
  HandleWith(std::string uid, bool selected, Fields fields) : Handle(std::move(uid), selected), fields_(std::move(fields)) {}
  const Fields& fields() const { return fields_; }
  Value<Handle> copyWith(bool selected) const override { return makeValue<Derived>(uid(), selected, fields_); }

 protected:
  bool sameFields(const ValueObject& other) const override {
    return Handle::sameFields(other) && fields_ == sameClass<HandleWith>(other).fields_;
  }

 private:
  Fields fields_;
};

enum class BoxCorner { topLeft, topRight, bottomLeft, bottomRight };
enum class BoxEdge { top, bottom, left, right };

struct BoxCornerHandleFields {
  BoxCorner corner;
  QPointF position;
  bool isMoveMode = false;
  bool operator==(const BoxCornerHandleFields&) const = default;
};
class BoxCornerHandle : public HandleWith<BoxCornerHandle, BoxCornerHandleFields> {
 public:
  using HandleWith::HandleWith;
  int handleOrderInUi() const override { return 100; }
  // "box_corner_" + the corner's name; defined with the box tool, as are the creators.
  static std::string uidFor(BoxCorner corner);
  // The four corners of the rectangle: top left, top right, bottom left, bottom right.
  static std::vector<Value<Handle>> createAllCorners(const QRectF& rect, bool isMoveMode);
};

struct BoxEdgeHandleFields {
  BoxEdge edge;
  QRectF boxRect;
  bool isMoveMode = false;
  bool operator==(const BoxEdgeHandleFields&) const = default;
};
class BoxEdgeHandle : public HandleWith<BoxEdgeHandle, BoxEdgeHandleFields> {
 public:
  using HandleWith::HandleWith;
  static constexpr double kSize = 12;
  // "box_edge_" + the edge's name.
  static std::string uidFor(BoxEdge edge);
  // The four edges of the rectangle: top, bottom, left, right.
  static std::vector<Value<Handle>> createAllEdges(const QRectF& rect, bool isMoveMode);
};

struct Polyline2dVertexSelectionHandleFields {
  QPointF vertex;
  bool showFilled = false;
  bool operator==(const Polyline2dVertexSelectionHandleFields&) const = default;
};
class Polyline2dVertexSelectionHandle
    : public HandleWith<Polyline2dVertexSelectionHandle, Polyline2dVertexSelectionHandleFields> {
 public:
  using HandleWith::HandleWith;
};

enum class CurveSide { cp1, cp2 };

struct Polyline2dCurveHandleFields {
  QPointF edgeStart;
  QPointF edgeEnd;
  CurveSide side = CurveSide::cp1;
  QPointF controlPoint;
  // The side the control point belongs to, as stored in the polygon.
  ostrel_common::Polyline2dEdge edge{};
  bool operator==(const Polyline2dCurveHandleFields&) const = default;
};
class Polyline2dCurveHandle : public HandleWith<Polyline2dCurveHandle, Polyline2dCurveHandleFields> {
 public:
  using HandleWith::HandleWith;
  // The vertex the control point belongs to: the start for cp1, the end for cp2.
  QPointF anchor() const { return fields().side == CurveSide::cp1 ? fields().edgeStart : fields().edgeEnd; }
};

struct Polyline2dEdgeSelectionHandleFields {
  QPointF start;
  QPointF end;
  std::optional<ostrel_common::Polyline2dEdgeCurve> curve;
  // Set for the handles of the edge selection mode; the board draws them differently.
  bool selectable = false;
  ostrel_common::Polyline2dEdge edge{};
  bool operator==(const Polyline2dEdgeSelectionHandleFields&) const = default;
};
class Polyline2dEdgeSelectionHandle
    : public HandleWith<Polyline2dEdgeSelectionHandle, Polyline2dEdgeSelectionHandleFields> {
 public:
  using HandleWith::HandleWith;
};

// The handle in the middle of a polygon side; a tap inserts a vertex there.
struct SplitSideHandleFields {
  QPointF start;
  int startIndex = 0;
  QPointF end;
  int endIndex = 0;
  std::optional<ostrel_common::Polyline2dEdgeCurve> curve;
  bool operator==(const SplitSideHandleFields&) const = default;
};
class SplitSideHandle : public HandleWith<SplitSideHandle, SplitSideHandleFields> {
 public:
  // Without a uid the handle gets a fresh one; it is never selected.
  explicit SplitSideHandle(SplitSideHandleFields fields, std::optional<std::string> uid = std::nullopt);
  SplitSideHandle(std::string uid, bool selected, SplitSideHandleFields fields);
  // The side's midpoint (on the curve at t = 0.5 for a curved side).
  QPointF position() const;
};

struct MovableHandleFields {
  QPointF position;
  bool operator==(const MovableHandleFields&) const = default;
};
class MovableHandle : public HandleWith<MovableHandle, MovableHandleFields> {
 public:
  using HandleWith::HandleWith;
  // The grip of a polygon vertex being moved: "MovableHandle for vertex " + the vertex uid.
  static Value<MovableHandle> forPolylineVertex(const ostrel_common::Polyline2dVertex& vertex);
};

enum class SegmentationPointType { include, exclude };

struct SegmentationPointHandleFields {
  QPointF position;
  SegmentationPointType type = SegmentationPointType::include;
  bool operator==(const SegmentationPointHandleFields&) const = default;
};
class SegmentationPointHandle : public HandleWith<SegmentationPointHandle, SegmentationPointHandleFields> {
 public:
  using HandleWith::HandleWith;
};

struct SegmentationRectCornerHandleFields {
  BoxCorner corner;
  QPointF position;
  bool operator==(const SegmentationRectCornerHandleFields&) const = default;
};
class SegmentationRectCornerHandle
    : public HandleWith<SegmentationRectCornerHandle, SegmentationRectCornerHandleFields> {
 public:
  using HandleWith::HandleWith;
};

// Handle actions of polygon vertices.
class MoveHandleAction : public HandleAction {};
class DeleteHandleAction : public HandleAction {};
class AddMoreVerticesToPolylineWithNoBranchesHandleAction : public HandleAction {};
class DeleteBranchHandleAction : public HandleAction {
 public:
  explicit DeleteBranchHandleAction(QPointF branchVertex) : branchVertex_(branchVertex) {}
  QPointF branchVertex() const { return branchVertex_; }

 protected:
  bool sameFields(const ValueObject& other) const override {
    return branchVertex_ == sameClass<DeleteBranchHandleAction>(other).branchVertex_;
  }

 private:
  QPointF branchVertex_;
};

}  // namespace annotation_editor
