#pragma once
// A board component is one thing drawn on a 2D board: an image, a grid, a figure, a handle. The
// board view paints the components in layer order through the board matrix, so a component
// paints in board coordinates, and offers the pointer to them from the top-most layer down.
// Components are immutable values; the board view keeps the gesture state.
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <memory>
#include <optional>
#include <typeinfo>
#include <vector>

#include "board/src/board/transformations/board_transformation.h"

class QPainter;
class QWidget;

namespace platform {
class Registry;
}
namespace ostrel_common {
class CommonUser;
}

namespace board {

// What a component paints with: the view it is shown in, the transformation, the board's laid
// out size and the signed-in user.
struct BoardPaintContext {
  const QWidget* view = nullptr;
  const BoardTransformation* transformation = nullptr;
  QSizeF boardSize;
  const ostrel_common::CommonUser* user = nullptr;
};

// What a component's input handlers get: the services the board's owner put in reach.
struct BoardInputContext {
  QWidget* view = nullptr;
  platform::Registry* registry = nullptr;
  const BoardTransformation* transformation = nullptr;
  // Where the pointer went down, in board coordinates.
  QPointF pointerBoardPosition;
};

struct DragStartDetails {
  QPointF globalPosition;
  QPointF localPosition;
};

struct DragUpdateDetails {
  QPointF globalPosition;
  QPointF delta;  // screen pixels since the last update
};

// Mouse buttons as bit masks: 1 primary, 2 secondary, 4 middle.
constexpr int kPrimaryButton = 1;
constexpr int kSecondaryButton = 2;

class BoardComponent {
 public:
  virtual ~BoardComponent() = default;

  // Higher layers are painted above and hit first.
  virtual double layer() const = 0;
  // Paints in board coordinates (the painter carries the board matrix).
  virtual void paint(QPainter& painter, const BoardPaintContext& context) const = 0;

  // Whether a board point hits the component; a hit component ends the search for the pointer.
  virtual bool hits(QPointF /*boardPoint*/, const BoardTransformation&) const { return false; }
  virtual bool takesTap() const { return false; }
  // Whether a drag that starts with these buttons is the component's.
  virtual bool takesPan(int /*buttons*/) const { return false; }
  virtual void onTap(const BoardInputContext&) const {}
  virtual void onPanStart(const BoardInputContext&, const DragStartDetails&, int /*buttons*/) const {}
  virtual void onPanUpdate(const BoardInputContext&, const DragUpdateDetails&) const {}
  virtual void onPanEnd(const BoardInputContext&) const {}
  // The pointer came to rest over the component (it is the top-most hit) or left it.
  virtual void onHoverEnter(const BoardInputContext&) const {}
  virtual void onHoverExit(const BoardInputContext&) const {}
  // Whether a rebuilt component is still the thing under the pointer, so that replacing the
  // hovered component by its new value (after a highlight, say) neither exits nor re-enters.
  virtual bool sameHoverTarget(const BoardComponent& other) const { return equals(other); }
  // Cursor while hovering; none defers to the board's cursor.
  virtual std::optional<Qt::CursorShape> cursor() const { return std::nullopt; }
  // Text shown while the pointer rests over a board point of the component; none shows nothing.
  virtual std::optional<QString> tooltipAt(QPointF /*boardPoint*/, const BoardTransformation&) const {
    return std::nullopt;
  }

  // Value equality: the exact class and the layer, plus what subclasses add.
  bool equals(const BoardComponent& other) const {
    return this == &other || (typeid(*this) == typeid(other) && layer() == other.layer() && sameFields(other));
  }

 protected:
  // Called only with an object of the same exact class.
  virtual bool sameFields(const BoardComponent& /*other*/) const { return true; }
};

using BoardComponentPtr = std::shared_ptr<const BoardComponent>;
using BoardComponents = std::vector<BoardComponentPtr>;

// Element-wise value equality of two component lists.
bool sameComponents(const BoardComponents& a, const BoardComponents& b);

// Components whose rectangle counts for the board's first view.
class ParticipatesInWrappingViewportComputation {
 public:
  virtual ~ParticipatesInWrappingViewportComputation() = default;
  virtual QRectF rectForViewportComputation() const = 0;
};

struct PositionUtils {
  // (0, B): B the largest bottom of the participating components' rectangles, at least 0.
  static QPointF getMostBottomDyPoint(const BoardComponents& components);
};

}  // namespace board
