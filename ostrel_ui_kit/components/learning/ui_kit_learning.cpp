#include "ostrel_ui_kit/components/learning/ui_kit_learning.h"

#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "ostrel_ui_kit/components/buttons/ui_kit_button_variants.h"
#include "ostrel_ui_kit/components/celebration/ui_kit_confetti.h"
#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/components/common/os_motion.h"
#include "ostrel_ui_kit/components/common/os_paint_text.h"
#include "ostrel_ui_kit/components/common/os_scroll_area.h"
#include "ostrel_ui_kit/components/common/os_route.h"
#include "ostrel_ui_kit/components/mobile_header/ui_kit_mobile_header.h"
#include "ostrel_ui_kit/components/scroll/ui_kit_scrollbar.h"
#include "ostrel_ui_kit/components/work_cards/ui_kit_work_cards.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"

namespace ostrel_ui_kit {

UIKitLessonCardSettings myLearningCardSettings(const MyContent& item) {
  return {!item.locked && static_cast<bool>(item.action), item.hasTrailing, item.hasTrailing ? 1.0 : 0.0};
}

MyLearningCardBuilder::MyLearningCardBuilder(std::vector<MyContent> items, QRgb accentColor, QWidget* parent)
    : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  for (const auto& item : items) {
    const auto settings = myLearningCardSettings(item);
    auto* card = new UIKitLessonCard({.title = item.title,
                                      .description = item.description,
                                      .minutesText = item.duration,
                                      .tag = item.tag,
                                      .accentColor = accentColor,
                                      .onTap = settings.hasAction ? item.action : std::function<void()>(),
                                      .completed = settings.completed,
                                      .progress = settings.progress});
    cards_.push_back(card);
    column->addWidget(card);
    column->addSpacing(16);  // after the last card too
  }
  column->addStretch(1);
}

std::vector<bool> uiKitProficiencyHighlights(const std::vector<std::shared_ptr<const Proficiency>>& tiers,
                                             int achievedIndex) {
  std::vector<bool> out;
  for (const auto& tier : tiers) {
    int index = -1;
    for (int i = 0; i < static_cast<int>(tiers.size()); ++i) {
      if (tiers[i] == tier) {
        index = i;
        break;
      }
    }
    out.push_back(index == achievedIndex);
  }
  return out;
}

UIKitProficiencyPage::UIKitProficiencyPage(QString title, QString description,
                                           std::vector<std::shared_ptr<const Proficiency>> tiers, int achievedIndex,
                                           QWidget* parent)
    : QWidget(parent) {
  osFollowTheme(this);
  auto* content = new QWidget;
  auto* page = new QVBoxLayout(content);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(0);
  back_ = new UIKitButtonTypeIcon(
      {.icon = new UIKitAppBarButton({.icon = UIKitIcon::fromCodePoint(61536, UIKitIconFamily::light),
                                      .backgroundColor = 0x00000000, .size = 40, .iconSize = 20}),
       .action =
           [this] {
             Q_EMIT closeRequested();
             osCloseRouteOf(this);
           },
       .width = 48,
       .height = 48});
  page->addWidget(new UIKitMobileHeader({.leading = back_, .backgroundColor = 0x00000000}));
  auto* scroll = osPlainScrollArea();
  auto* list = new QWidget;
  auto* v = new QVBoxLayout(list);
  v->setContentsMargins(16, 16, 16, 16);
  v->setSpacing(0);
  auto* heading = osMakeLabel(title, UIKitTheme::osHeading3(), UIKitColor::getTextColor(this));
  heading->setWordWrap(true);
  v->addWidget(heading);
  v->addSpacing(16);
  auto* text = osMakeLabel(description, UIKitTheme::osBodyRegular(), UIKitColor::getTextColor(this));
  text->setWordWrap(true);
  v->addWidget(text);
  v->addSpacing(16);
  const auto highlights = uiKitProficiencyHighlights(tiers, achievedIndex);
  for (std::size_t i = 0; i < tiers.size(); ++i) {
    auto* card = new UIKitProficiencyCard(*tiers[i], highlights[i]);
    cards_.push_back(card);
    v->addWidget(card);
  }
  v->addStretch(1);
  scroll->setWidget(list);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  page->addWidget(new UIKitScrollbar(scroll), 1);
  confetti_ = new UIKitConfetti(content, achievedIndex == 0, this);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(confetti_);
}

void UIKitProficiencyPage::paintEvent(QPaintEvent*) {
  QPainter(this).fillRect(rect(), QColor::fromRgba(UIKitColor::getAppCanvasColor(this)));
}

}  // namespace ostrel_ui_kit
