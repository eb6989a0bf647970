#include "varnook/common/graph/plus_card_component.h"

#include <QPainter>
#include <memory>

#include "ostrel_ui_kit/components/platform_specific/web/board/ui_kit_web_project_block.h"

namespace varnook::common {

bool PlusCardComponent::equals(const BoardComponent& other) const {
  return dynamic_cast<const PlusCardComponent*>(&other) && other.layer() == layer();
}

QWidget* PlusCardComponent::buildView(QWidget* parent) const {
  auto* card = new ostrel_ui_kit::UIKitWebProjectAddBlock({}, onPressed_, parent);
  card->move(0, 0);
  return card;
}

void PlusCardComponent::paint(QPainter& painter) const {
  // Boards that only draw get a picture of the same card.
  std::unique_ptr<QWidget> card(buildView(nullptr));
  card->ensurePolished();
  card->render(&painter, QPoint(0, 0), QRegion(), QWidget::DrawChildren);
}

}  // namespace varnook::common
