#pragma once
// The input handlers of the polygon tool, one per state class, and the drag logic they share.
#include <QPointF>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "annotation_editor/src/tools/polygon/cubit/polygon_tool_cubit.h"

namespace annotation_editor {

// What every polygon handler gets from its tool.
struct PolygonHandlerContext {
  EditorCubit* editor = nullptr;
  PolygonEditorConfig config;
  std::function<QPointF(QPointF)> coordinates;
  std::function<PolygonPointPlacementMode()> placementMode;
  PolygonToolCubit::ModifiersReader modifiers;
  BoardTransformationReader boardTransformation;

  std::vector<Value<PolygonFigure>> allPolygonFigures() const { return PolygonToolCubit::getAllPolygonFigures(*editor); }
  double snapDistanceSquared() const;
  // The first vertex of the editor's other polygons within the snapping distance, in list order;
  // none while Control is held.
  std::optional<ostrel_common::Offset> otherPolygonVertexNear(ostrel_common::Offset point) const;
};

// Moves a dragged vertex, drags along the vertices of other polygons that sat at the same spot,
// and snaps the vertex to a nearby vertex of another polygon when the drag ends.
class HandleMoveProcessor {
 public:
  struct Moved {
    Value<PolygonFigure> figure;
    ostrel_common::Polyline2dVertex vertex;
    std::optional<MoveGestureDetails> moveGestureDetails;
  };
  using StatesFactory = std::function<Value<ToolCubitState>(const Moved&)>;

  void bind(const PolygonHandlerContext& context) { context_ = context; }
  Value<ToolCubitState> onHandleMoved(const StatesFactory& factory, QPointF handlePosition,
                                      const PolygonToolCubitState& state, QPointF displacement);
  Value<ToolCubitState> onHandleMoveFinished(const StatesFactory& factory, QPointF handlePosition,
                                             const PolygonToolCubitState& state);

 private:
  PolygonHandlerContext context_;
  std::map<std::string, std::vector<ostrel_common::Polyline2dVertex>> gluedVertices_;
};

// The tool operations the adding handler calls.
struct PolygonToolOperations {
  std::function<void()> togglePointPlacementMode;
  std::function<void()> toggleMagneticMode;
  std::function<void()> toggleMagneticSnapMode;
  std::function<void()> cycleMagneticFilter;
  std::function<void()> requestMagneticPreview;
  std::function<bool()> magneticModeEnabled;
  std::function<std::optional<std::vector<ostrel_common::Offset>>(ostrel_common::Offset, ostrel_common::Offset)>
      magneticTrace;
  std::function<void(const std::string&, int)> reportBurst;
};

EditorCallbacksHandlers createPolygonToolHandlers(const PolygonHandlerContext& context,
                                                  std::shared_ptr<HandleMoveProcessor> processor,
                                                  const PolygonToolOperations& operations);

}  // namespace annotation_editor
