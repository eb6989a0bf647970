#pragma once
// A component placed on a zoomable 2D board, in board coordinates. Components are immutable
// values: the board rebuilds a component's view only when the new value differs from the old.
#include <QRectF>
#include <memory>

class QPainter;
class QWidget;

namespace varnook::common {

class BoardComponent {
 public:
  virtual ~BoardComponent() = default;
  // Components of higher layers are drawn above lower ones.
  virtual int layer() const { return 0; }
  virtual bool equals(const BoardComponent& other) const = 0;
  // Draws the component in board coordinates.
  virtual void paint(QPainter& painter) const = 0;
  // Components the user acts on build a view, placed by the board at its board position; the
  // others draw only.
  virtual QWidget* buildView(QWidget* parent) const {
    (void)parent;
    return nullptr;
  }
};
using BoardComponentPtr = std::shared_ptr<const BoardComponent>;

// A component whose rectangle the board fits into view.
class ParticipatesInWrappingViewportComputation {
 public:
  virtual ~ParticipatesInWrappingViewportComputation() = default;
  virtual QRectF rectForViewportComputation() const = 0;
};

}  // namespace varnook::common
