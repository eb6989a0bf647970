#include "ostrel_ui_kit/components/work_cards/ui_kit_proficiency.h"

#include <QTest>
#include <gtest/gtest.h>

#include "ostrel_ui_kit/components/buttons/ui_kit_button_variants.h"
#include "ostrel_ui_kit/components/buttons/ui_kit_push_button.h"
#include "ostrel_ui_kit/components/common/os_motion.h"
#include "ostrel_ui_kit/components/common/os_theme_test.h"
#include "ostrel_ui_kit/components/work_cards/ui_kit_primary_cards.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"

using namespace ostrel_ui_kit;

namespace {
using ProficiencyTest = OsThemeTest<false>;

Proficiency tier(int stats) {
  Proficiency p{.color = 0xFF50CC3D, .title = "Expert", .description = "Top of the class",
                .icon = UIKitIconFromString::get(QString("lightStar"))};
  for (int i = 0; i < stats; ++i) p.stats.push_back({UIKitIconFromString::get(QString("lightCheck")), ">95%", "approval"});
  return p;
}
}  // namespace

TEST(MultiSelectRules, SingleAndMultipleChoice) {
  std::vector<bool> one{true, false, false};
  uiKitMultiSelectToggle(one, 2, false);
  EXPECT_EQ(one, (std::vector<bool>{false, false, true}));
  uiKitMultiSelectToggle(one, 2, false);
  EXPECT_EQ(one, (std::vector<bool>{false, false, false}));
  std::vector<bool> many{true, false, false};
  uiKitMultiSelectToggle(many, 2, true);
  EXPECT_EQ(many, (std::vector<bool>{true, false, true}));
  uiKitMultiSelectToggle(many, 0, true);
  EXPECT_EQ(many, (std::vector<bool>{false, false, true}));
}

TEST_F(ProficiencyTest, MultiSelectReportsTheNewFlags) {
  std::vector<std::pair<std::vector<bool>, int>> calls;
  UIKitMultiSelectButtons buttons({QString("A"), QString("B"), QString("C")}, {true, false, false},
                                  [&](const std::vector<bool>& f, int i) { calls.emplace_back(f, i); }, false);
  buttons.show();
  ASSERT_EQ(buttons.toggles().size(), 3u);
  EXPECT_EQ(buttons.width(), 500);
  QTest::mouseClick(buttons.toggles()[2], Qt::LeftButton, {}, QPoint(10, 10));
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].first, (std::vector<bool>{false, false, true}));
  EXPECT_EQ(calls[0].second, 2);
}

TEST_F(ProficiencyTest, CurrentTierHasBorderAndChipInItsColour) {
  QWidget window;
  window.resize(664, 800);
  auto* current = new UIKitProficiencyCard(tier(2), true, &window);
  auto* other = new UIKitProficiencyCard(tier(3), false, &window);
  current->resize(600, 216);
  other->resize(600, 216);
  window.show();
  EXPECT_EQ(current->height(), 216);
  EXPECT_EQ(current->borderColor(), 0xFF50CC3Du);
  ASSERT_NE(current->chip(), nullptr);
  EXPECT_EQ(current->chip()->accessibleName(), "YOU'RE HERE");
  EXPECT_EQ(other->borderColor(), UIKitColor::getWebBorderColor(other));
  EXPECT_EQ(other->chip(), nullptr);
  // (664 - 64) / 3 = 200 per box, whatever the number of statistics, less 8 on each side.
  EXPECT_DOUBLE_EQ(uiKitProficiencyStatWidth(664), 200);
  for (const auto* card : {current, other}) {
    for (QWidget* box : card->statBoxes()) EXPECT_EQ(box->width(), 184);
  }
}

TEST_F(ProficiencyTest, AppBarButtonFillsWithItsChildWithoutAnIcon) {
  auto* picture = new QWidget;
  UIKitAppBarButton button({.child = picture, .size = 72});
  EXPECT_EQ(button.size(), QSize(72, 72));
  EXPECT_EQ(picture->parentWidget(), &button);
  EXPECT_EQ(picture->geometry(), button.rect());
  EXPECT_EQ(button.fillColor(), UIKitColor::getAppCardColor(&button));
  UIKitAppBarButton tinted({.icon = UIKitIconFromString::get(QString("lightArrowLeft")), .backgroundColor = 0});
  EXPECT_EQ(tinted.fillColor(), 0u);
  EXPECT_EQ(tinted.iconColor(), UIKitColor::getTextColor(&tinted));
}

TEST(PrimaryCardRules, HeroAndShapeColours) {
  EXPECT_EQ(uiKitPrimaryHeroColor(0xFFFF5C00, true), 0xFFFFCEB3u);
  EXPECT_EQ(uiKitPrimaryHeroColor(0xFFFF5C00, false), 0xFFFF5C00u);
  EXPECT_EQ(uiKitPrimaryShapeColor(0xFFFF5C00, true, true), 0xFFFF5C00u);
  EXPECT_EQ(uiKitPrimaryShapeColor(0xFFFF5C00, false, true), 0xFF141821u);
  EXPECT_EQ(uiKitPrimaryShapeColor(0xFFFF5C00, false, false), 0xFFFFFFFFu);
  UIKitLargePrimaryCard::Config c{.durationValue = "2h", .durationSuffix = "left"};
  EXPECT_EQ(UIKitLargePrimaryCard::stats(c).size(), 1u);
  c.sessionCountValue = "4";
  const auto stats = UIKitLargePrimaryCard::stats(c);
  ASSERT_EQ(stats.size(), 2u);
  EXPECT_EQ(stats[1].suffix, "");  // a missing suffix shows empty
  EXPECT_EQ(stats[1].icon.codePoint, 0xF5FDu);
  EXPECT_FALSE(UIKitPrimaryCardButtonConfig{}.hasButton());
  EXPECT_EQ((UIKitPrimaryCardButtonConfig{.iconOnly = true}).width(), 48);
  EXPECT_EQ((UIKitPrimaryCardButtonConfig{.label = "Go", .iconOnly = false}).width(), 96);
}

TEST_F(ProficiencyTest, LargeCardLayoutsAndOneTapThroughTheButton) {
  OsMotion::instance().setReduced(true);
  int taps = 0;
  UIKitLargePrimaryCard flexible({.onTap = [&] { ++taps; }, .icon = UIKitIconFromString::get(QString("lightBook")),
                                  .title = "Warehouse", .primaryLabel = "Daily", .secondaryLabel = "Open",
                                  .durationValue = "2h", .button = {.iconOnly = true}});
  flexible.resize(320, 400);
  flexible.show();
  EXPECT_FALSE(flexible.isFixed());
  EXPECT_DOUBLE_EQ(flexible.heroHeight(), 200);
  ASSERT_NE(flexible.button(), nullptr);
  const QPoint onButton = flexible.button()->geometry().center();
  QTest::mouseClick(flexible.child(), Qt::LeftButton, {}, onButton);
  EXPECT_EQ(taps, 1);

  UIKitLargePrimaryCard fixed({.title = "Warehouse", .primaryLabel = "A label long enough to wrap onto a second line",
                               .secondaryLabel = "Open", .durationValue = "2h", .heroHeight = 120.0});
  fixed.resize(240, 10);
  fixed.show();
  EXPECT_TRUE(fixed.isFixed());
  EXPECT_DOUBLE_EQ(fixed.heroHeight(), 120);
  EXPECT_GT(fixed.height(), 120 + 16 + 40);
  EXPECT_EQ(fixed.button(), nullptr);
  OsMotion::instance().setReduced(false);
}

TEST_F(ProficiencyTest, PrimaryCardTitleShrinksToOneLine) {
  EXPECT_EQ(UIKitPrimaryCardTitle::fittedSize("Short", 400), UIKitPrimaryCardTitle::style().fontSize);
  const double shrunk = UIKitPrimaryCardTitle::fittedSize("A considerably longer card title", 200);
  EXPECT_LT(shrunk, UIKitPrimaryCardTitle::style().fontSize);
  EXPECT_GE(shrunk, 12);
  EXPECT_EQ(UIKitPrimaryCardTitle::fittedSize("Unbreakablewordthatwillneverfitinsuchanarrowbox", 60), 12);
}
