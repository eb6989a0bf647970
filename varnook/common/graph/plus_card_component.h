#pragma once
// The add-block card of an empty production line, at the board origin.
#include <functional>

#include "varnook/common/board/board_component.h"

namespace varnook::common {

class PlusCardComponent : public BoardComponent, public ParticipatesInWrappingViewportComputation {
 public:
  explicit PlusCardComponent(std::function<void()> onPressed = nullptr) : onPressed_(std::move(onPressed)) {}

  // The size of one production-line block.
  QRectF rectForViewportComputation() const override { return QRectF(0, 0, 550, 500); }
  // The card has no fields of its own that can differ (no menu items, a fixed place).
  bool equals(const BoardComponent& other) const override;
  void paint(QPainter& painter) const override;
  // The design system's add-block card, without menu items, pressing calls the callback.
  QWidget* buildView(QWidget* parent) const override;

 private:
  std::function<void()> onPressed_;
};

}  // namespace varnook::common
