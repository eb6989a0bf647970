#include "ostrel_ui_kit/components/platform_specific/web/cards/os_project_card.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <gtest/gtest.h>

#include "ostrel_ui_kit/components/common/os_theme_test.h"
#include "ostrel_ui_kit/components/platform_specific/web/cards/os_card.h"
#include "ostrel_ui_kit/components/platform_specific/web/cards/os_grid_card.h"
#include "ostrel_ui_kit/components/platform_specific/web/toolbar_button/ui_kit_web_text_button.h"
#include "ostrel_ui_kit/foundation/layout/os_card_grid.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "platform/testing/qt_test_env.h"

using namespace ostrel_ui_kit;
using platform::testing::pumpEvents;

namespace {

using ProjectCardTest = OsThemeTest<true>;

TEST_F(ProjectCardTest, HeightsWithAndWithoutAdaptiveCards) {
  for (double scale : {1.0, 2.0}) {
    OsProjectCard fixed({.name = "P", .textScale = scale});
    EXPECT_EQ(fixed.bodyHeight(), 104);
    EXPECT_EQ(fixed.footerHeight(), 40);
    EXPECT_EQ(fixed.title()->config().maxLines, 1);
    EXPECT_FALSE(fixed.title()->config().tooltip.has_value());
    OsProjectCard adaptive({.name = "P", .adaptiveCards = true, .summary = true, .textScale = scale});
    const OsProjectCardGeometry g{scale};
    EXPECT_EQ(adaptive.bodyHeight(), g.bodyHeight());
    EXPECT_EQ(adaptive.footerHeight(), g.summaryFooterHeight());
    EXPECT_EQ(adaptive.title()->config().maxLines, 2);
    EXPECT_EQ(adaptive.gridCard()->heroRegion(), nullptr);  // summary form has no hero
  }
}

TEST_F(ProjectCardTest, DescriptionWinsOverTaskType) {
  OsProjectCard both({.name = "P", .description = QString("Boxes around cars"), .taskTypeLabel = QString("Cuboids")});
  EXPECT_TRUE(both.showsDescription());
  EXPECT_FALSE(both.showsTaskType());
  OsProjectCard task({.name = "P", .description = QString(), .taskTypeLabel = QString("Cuboids")});
  EXPECT_TRUE(task.showsTaskType());
}

TEST_F(ProjectCardTest, StatusAndVisibilityPlacement) {
  OsProjectCard none({.name = "P", .adaptiveCards = true, .summary = true});
  EXPECT_TRUE(none.findChildren<OsStatusDotLabel*>().isEmpty());
  ASSERT_NE(none.gridCard()->footerBar(), nullptr);  // the empty taller footer stays
  OsProjectCard summary({.name = "P", .status = UIKitStatus::active, .visibilityLabel = "Private",
                         .adaptiveCards = true, .summary = true});
  const auto dots = summary.findChildren<OsStatusDotLabel*>();
  ASSERT_EQ(dots.size(), 1);
  EXPECT_EQ(dots[0]->text(), "live");
  EXPECT_NE(summary.findChild<QWidget*>("os-project-card-visibility"), nullptr);
  EXPECT_EQ(summary.gridCard()->labelChip(), nullptr);
  OsProjectCard full({.name = "P", .status = UIKitStatus::paused, .visibilityLabel = "Private"});
  EXPECT_NE(full.gridCard()->labelChip(), nullptr);
  EXPECT_EQ(full.findChild<QWidget*>("os-project-card-visibility"), nullptr);
}

TEST_F(ProjectCardTest, SummaryNeedsAdaptiveCards) {
  OsProjectCard card({.name = "P", .summary = true});
  EXPECT_NE(card.gridCard()->heroRegion(), nullptr);
  EXPECT_EQ(card.bodyHeight(), 104);
}

TEST_F(ProjectCardTest, TitlePressOpensTheProject) {
  int opened = 0;
  OsProjectCard card({.name = "Open me", .onTap = [&] { ++opened; }});
  card.resize(320, 360);
  card.show();
  pumpEvents(0);
  QTest::mouseClick(card.title(), Qt::LeftButton, {}, QPoint(5, 5));
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(card.title(), &enter);
  EXPECT_EQ(opened, 2);
}

TEST(OsWrapTextTest, CutsTheLastAllowedLine) {
  const QFont font = UIKitTheme::bodySm().toFont();
  const QString text = "one two three four five six seven eight nine ten eleven twelve";
  const QStringList one = osWrapText(text, font, 80, 1);
  ASSERT_EQ(one.size(), 1);
  EXPECT_TRUE(one[0].endsWith(QChar(0x2026)));
  const QStringList two = osWrapText(text, font, 80, 2);
  ASSERT_EQ(two.size(), 2);
  EXPECT_FALSE(two[0].endsWith(QChar(0x2026)));
  EXPECT_TRUE(osWrapText(QString(), font, 80, 2).isEmpty());
  EXPECT_EQ(osWrapText("short", font, 400, 3), QStringList{"short"});
}

TEST_F(ProjectCardTest, TextButtonFollowsHoverAndFocus) {
  UIKitWebTextButton disabled({.label = "Off", .textStyle = UIKitTheme::bodySm(), .underlineOnHover = true});
  EXPECT_EQ(disabled.focusPolicy(), Qt::NoFocus);
  UIKitWebTextButton button({.label = "Link", .textStyle = UIKitTheme::bodySm().withColor(0xFF808080),
                             .onPressed = [] {}, .underlineOnHover = true, .hoverColor = 0xFF00FF00});
  EXPECT_EQ(button.labelColor(), 0xFF808080u);
  QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
  QApplication::sendEvent(&button, &enter);
  EXPECT_EQ(button.labelColor(), 0xFF00FF00u);
  EXPECT_TRUE(button.underlined());
  QApplication::sendEvent(&disabled, &enter);
  EXPECT_FALSE(disabled.underlined());
}

}  // namespace
