#pragma once
// A component placed on a zoomable 2D board, in board coordinates. Components are immutable
// values: the board rebuilds a component's view only when the new value differs from the old.
#include <memory>

class QPainter;

namespace varnook::common {

class BoardComponent {
 public:
  virtual ~BoardComponent() = default;
  // Components of higher layers are drawn above lower ones.
  virtual int layer() const { return 0; }
  virtual bool equals(const BoardComponent& other) const = 0;
  // Draws the component in board coordinates.
  virtual void paint(QPainter& painter) const = 0;
};
using BoardComponentPtr = std::shared_ptr<const BoardComponent>;

}  // namespace varnook::common
