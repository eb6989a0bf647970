#include "ostrel_ui_kit/components/work_cards/ui_kit_work_cards.h"

#include <QGraphicsOpacityEffect>
#include <QTest>
#include <gtest/gtest.h>

#include "ostrel_ui_kit/components/buttons/ui_kit_push_button.h"
#include "ostrel_ui_kit/components/common/os_motion.h"
#include "ostrel_ui_kit/components/common/os_theme_test.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"

using namespace ostrel_ui_kit;

namespace {
using WorkCardTest = OsThemeTest<true>;
}  // namespace

TEST(WorkCardRules, TaskCardGradientAndKey) {
  const auto tokens = OstrelTokens::resolve(false, true, OstrelDensity::compact, OstrelBrandPalette::product());
  EXPECT_EQ(uiHomeTaskCardGradient(std::nullopt, tokens),
            (OsGradientEnds{osWithAlpha(tokens.brand, 0.35), osWithAlpha(tokens.brandPressed, 0.25)}));
  EXPECT_EQ(uiHomeTaskCardGradient(0xFF112233, tokens), (OsGradientEnds{0x59112233, 0x40112233}));
  EXPECT_EQ(uiHomeTaskCardActionKey(QString("abc")), "ui-home-task-card-action-abc");
  EXPECT_EQ(uiHomeTaskCardActionKey(QString("")), "");
  EXPECT_EQ(uiHomeTaskCardActionKey(std::nullopt), "");
}

TEST(WorkCardRules, LessonButtonAndToolSquares) {
  using L = UIKitLessonButtonLook;
  EXPECT_EQ(uiKitLessonButtonLook(true, true), (L{L::canvas, 0xF023}));  // locked wins
  EXPECT_EQ(uiKitLessonButtonLook(false, true), (L{L::transparent, 0xF00C}));
  EXPECT_EQ(uiKitLessonButtonLook(false, false), (L{L::accent, 0xF061}));
  const QRgb expected[] = {0xFFFF8D4D, 0xFFFF5C00, 0xFFB34000, 0xFF662500, 0xFFFF8D4D};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(uiKitToolSquareColor(0xFFFF5C00, i), expected[i]) << i;
  EXPECT_EQ(UIKitColor::lighten(0xFFFF5C00, 70), 0xFFFFCEB3u);
  EXPECT_EQ(uiKitToolShapeAsset("assets/shapes/wave-medium.svg"), "assets/shapes/wave-small.svg");
}

TEST_F(WorkCardTest, TaskCardTapsAndKeysItsButton) {
  int taps = 0;
  UiHomeTaskCard card({.title = "Label the lidar sweep", .icon = UIKitIconFromString::get(QString("lightBook")),
                       .tag = "Lesson", .actionText = "Start", .onTap = [&] { ++taps; }, .actionId = "abc"});
  card.show();
  EXPECT_EQ(card.size(), QSize(300, 350));
  EXPECT_EQ(card.actionButton()->objectName(), "ui-home-task-card-action-abc");
  EXPECT_EQ(card.accent(), OstrelTokenTheme::of(&card).brand);
  QTest::mouseClick(&card, Qt::LeftButton, {}, QPoint(150, 150));
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(card.actionButton()->geometry().bottom() + 1, 350 - 20);
  EXPECT_EQ(card.actionButton()->width(), 260);
}

TEST_F(WorkCardTest, LockedLessonIsDimmedAndIgnoresTaps) {
  OsMotion::instance().setReduced(true);
  UIKitLessonCard locked({.title = "Cuboids"});
  locked.resize(400, 200);
  locked.show();
  EXPECT_TRUE(locked.isLocked());
  EXPECT_NE(qobject_cast<QGraphicsOpacityEffect*>(locked.graphicsEffect()), nullptr);
  QTest::mousePress(locked.child(), Qt::LeftButton, {}, QPoint(50, 50));
  EXPECT_EQ(locked.scale(), 1.0);
  EXPECT_EQ(locked.button()->options().fillColor, UIKitColor::getAppCanvasColor(&locked));

  int taps = 0;
  UIKitLessonCard open({.title = "Polygons", .onTap = [&] { ++taps; }, .completed = true, .progress = 1});
  open.resize(400, 200);
  open.show();
  EXPECT_EQ(open.graphicsEffect(), nullptr);
  EXPECT_EQ(qAlpha(open.button()->options().fillColor), 0);
  EXPECT_TRUE(open.button()->testAttribute(Qt::WA_TransparentForMouseEvents));
  QTest::mouseClick(open.child(), Qt::LeftButton, {}, QPoint(380, 180));  // over the button
  EXPECT_EQ(taps, 1);
  OsMotion::instance().setReduced(false);
}

TEST_F(WorkCardTest, StatRowShrinksToOneLineAndNeverReacts) {
  auto* row = UIKitStatRow::sized(UIKitIconFromString::get(QString("lightStopwatch")), "approval rate per week",
                                  "1234567890123");
  std::unique_ptr<UIKitStatRow> owner(row);
  row->show();
  EXPECT_EQ(row->size(), QSize(93, 62));
  EXPECT_FALSE(row->hasAction());
  EXPECT_LT(row->valueFontSize(), 16);
  EXPECT_GE(row->valueFontSize(), 8);
  EXPECT_LT(row->captionFontSize(), 10);
  EXPECT_GE(row->captionFontSize(), 6);
  UIKitStatRow roomy({.value = "5", .caption = "ok", .icon = UIKitIconFromString::get(QString("lightStopwatch"))});
  roomy.resize(300, 62);
  EXPECT_EQ(roomy.valueFontSize(), 16);
  EXPECT_EQ(roomy.captionFontSize(), 10);
}

TEST_F(WorkCardTest, StatCardAndToolCardTakeTheirTaps) {
  int taps = 0;
  UIKitStatCard stat({.onTap = [&] { ++taps; }, .value = "98%", .label = "approval", .borderColor = 0xFF333333,
                      .textColor = 0xFFFFFFFF, .backgroundColor = 0xFF111111});
  stat.resize(200, 90);
  stat.show();
  EXPECT_EQ(stat.height(), 90);
  QTest::mouseClick(stat.child(), Qt::LeftButton, {}, QPoint(20, 20));
  UIKitToolCard tool({.onTap = [&] { ++taps; }, .icon = UIKitIconFromString::get(QString("lightBook")),
                      .title = "Segmentation", .tag = "Module", .shapeAsset = "assets/shapes/wave-medium.svg",
                      .squareCount = 5});
  tool.resize(240, 300);
  tool.show();
  QTest::mouseClick(tool.child(), Qt::LeftButton, {}, QPoint(20, 250));
  EXPECT_EQ(taps, 2);
}
