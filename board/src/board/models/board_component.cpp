#include "board/src/board/models/board_component.h"

#include <algorithm>

namespace board {

bool sameComponents(const BoardComponents& a, const BoardComponents& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] == b[i]) continue;
    if (!a[i] || !b[i] || !a[i]->equals(*b[i])) return false;
  }
  return true;
}

QPointF PositionUtils::getMostBottomDyPoint(const BoardComponents& components) {
  double bottom = 0;
  for (const auto& component : components) {
    if (const auto* p = dynamic_cast<const ParticipatesInWrappingViewportComputation*>(component.get())) {
      bottom = std::max(bottom, p->rectForViewportComputation().bottom());
    }
  }
  return {0, bottom};
}

}  // namespace board
