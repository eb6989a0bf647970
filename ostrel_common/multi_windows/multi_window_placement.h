#pragma once
// Where every window of a layout goes on screen, which boundaries offer resize handles and,
// during a window drag, which drop zones exist: plain geometry, no widgets.
#include <QPolygonF>
#include <QRectF>
#include <optional>
#include <vector>

#include "ostrel_common/multi_windows/multi_window_layout_controller_cubit.h"

namespace ostrel_common {

struct MultiWindowSlot {
  MultiWindowTreeNodePtr node;
  QRectF rect;
  bool hidden = false;
  // An empty filler: the window is shown full screen or is being dragged.
  bool filler = false;
  // Laid out but not shown (hidden, or another window covers the area full screen).
  bool offscreen = false;
};

// A grab strip along one edge of `node`, moving its boundary with `neighbour`.
struct MultiWindowResizeHandle {
  MultiWindowTreeNodePtr node;
  MultiWindowTreeNodePtr neighbour;
  MultiWindowElementOrientation orientation;  // the parent's axis
  QRectF rect;
  QRectF parentRect;
};

enum class MultiWindowDropZoneKind { splitHalf, addToEdge, fullLength };

struct MultiWindowDropZone {
  MultiWindowDropZoneKind kind;
  WindowSide side;
  QString elementId;
  std::optional<QString> neighbourId;  // full-length zones facing another node
  QRectF rect;                         // the area the zone's polygon is drawn in
  QPolygonF polygon() const;           // in the view's coordinates
  QRectF highlight() const;            // in the view's coordinates
};

struct MultiWindowPlacement {
  std::vector<MultiWindowSlot> windowSlots;
  std::vector<MultiWindowResizeHandle> handles;
  // Bottom to top: the zones of every window, then the full-length zones.
  std::vector<MultiWindowDropZone> zones;
  bool empty = false;  // the root has no children: "Add windows"
};

// Shared by the full-length zones: the zone under the dragged pointer.
class FullLengthPatternZoneUnderCursorNotifier {
 public:
  void update(const QString& elementId, WindowSide side) { current_ = std::make_pair(elementId, side); }
  void reset() { current_.reset(); }
  const std::optional<std::pair<QString, WindowSide>>& current() const { return current_; }
  // Lit when it is the zone under the pointer, or the zone facing it across the boundary.
  bool highlights(const MultiWindowDropZone& zone) const;

 private:
  std::optional<std::pair<QString, WindowSide>> current_;
};

constexpr double kMultiWindowResizeHandleThickness = 6;

MultiWindowPlacement placeMultiWindowLayout(const MultiWindowLayoutControllerState& state, const QSizeF& size);

// Polygon and highlight of a zone of `kind` on `side`, for a zone area of `size` at the origin.
QPolygonF multiWindowZonePolygon(MultiWindowDropZoneKind kind, WindowSide side, const QSizeF& size);
QRectF multiWindowZoneHighlight(MultiWindowDropZoneKind kind, WindowSide side, const QSizeF& size);

// The topmost zone whose polygon holds `point`, or -1.
int multiWindowZoneAt(const std::vector<MultiWindowDropZone>& zones, const QPointF& point);

}  // namespace ostrel_common
