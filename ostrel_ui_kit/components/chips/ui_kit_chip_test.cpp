#include "ostrel_ui_kit/components/chips/ui_kit_chip.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/components/common/os_text_line.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"
#include "ostrel_ui_kit/components/common/os_theme_test.h"
#include "platform/testing/qt_test_env.h"

using namespace ostrel_ui_kit;
using platform::testing::pumpEvents;

namespace {

using ChipTest = OsThemeTest<false>;

}  // namespace

TEST_F(ChipTest, LabelChipColourRules) {
  UIKitChip outlined({.label = "Done", .color = 0xFF227016, .outlined = true, .bordered = true});
  EXPECT_EQ(outlined.contentColor(), 0xFF227016u);
  EXPECT_EQ(outlined.fillColor(), osWithAlpha(UIKitColor::getAppCardColor(&outlined), 0.5));
  EXPECT_EQ(outlined.shownBorderColor(), 0xFF227016u);

  UIKitChip plain({.label = "Tag", .bordered = true});
  EXPECT_EQ(plain.shownBorderColor(), UIKitColor::getTextColor(&plain));
  EXPECT_EQ(plain.contentColor(), UIKitColor::getTextColor(&plain));

  UIKitChip filled({.label = "New", .color = 0xFF141821, .bordered = true});
  EXPECT_EQ(filled.fillColor(), 0xFF141821u);
  EXPECT_EQ(filled.shownBorderColor(), 0u);  // bordered, filled, not outlined: transparent
  EXPECT_EQ(filled.contentColor(), OstrelTokenTheme::of(&filled).foregroundForFilledControl(0xFF141821));
  UIKitChip unbordered({.label = "x", .borderColor = 0xFF123456});
  EXPECT_EQ(unbordered.shownBorderColor(), 0u);
}

TEST_F(ChipTest, LabelChipTapAndWidthLimit) {
  int taps = 0;
  UIKitChip chip({.label = "A very long label that will not fit", .onTap = [&] { ++taps; }, .maxWidth = 80});
  chip.show();
  EXPECT_LE(chip.width(), 80);
  QTest::mouseClick(&chip, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(taps, 1);
  auto* line = chip.findChild<OsTextLine*>();
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(line->shownText().endsWith(QChar(0x2026)));
}

TEST_F(ChipTest, AnnotationChipInkFollowsLuminance) {
  EXPECT_EQ(UIKitChipAnnotation({.label = "Car", .color = 0xFFFFFFFF}).contentColor(), 0xFF000000u);
  EXPECT_EQ(UIKitChipAnnotation({.label = "Car", .color = 0xFF808080}).contentColor(), 0xFFFFFFFFu);
  UIKitChipAnnotation lower({.label = "Pedestrian", .lowercase = true});
  EXPECT_EQ(lower.shownLabel(), "pedestrian");
  EXPECT_EQ(lower.textStyle().fontWeight, 700);
}

TEST_F(ChipTest, StatusChipDefaultsOnlyForMissingValues) {
  UIKitStatusChip active(UIKitStatusChipType::active);
  EXPECT_EQ(active.shownLabel(), "Active");
  EXPECT_EQ(active.shownDotColor(), 0xFF50CC3Du);
  UIKitStatusChip empty(UIKitStatusChipType::error, QString(""));
  EXPECT_EQ(empty.shownLabel(), "");
  EXPECT_EQ(empty.shownDotColor(), 0xFFD93636u);
  EXPECT_EQ(UIKitStatusChip(UIKitStatusChipType::info, std::nullopt, 0xFF000001).shownDotColor(), 0xFF000001u);
  EXPECT_EQ(active.backgroundColor(), 0xFFE6E8EDu);
}

TEST_F(ChipTest, FilterChipReportsTheWishAndKeepsItsState) {
  std::vector<bool> calls;
  OsFilterChip chip("Mine", true, [&](bool v) { calls.push_back(v); });
  const auto tokens = OstrelTokenTheme::of(&chip);
  EXPECT_EQ(chip.fillColor(), tokens.brandContainer);
  EXPECT_EQ(chip.borderColor(), osWithAlpha(tokens.brand, 0.65));
  chip.show();
  QTest::mouseClick(&chip, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(calls, std::vector<bool>{false});
  EXPECT_EQ(chip.fillColor(), tokens.brandContainer);  // until the caller rebuilds it

  OsFilterChip off("All", false, nullptr);
  EXPECT_EQ(off.fillColor(), 0u);
  EXPECT_EQ(off.borderColor(), 0xFFD2D4D9u);
  EXPECT_EQ(off.textColor(), UIKitColor::getTextColorL600D400(&off));
  EXPECT_TRUE(OsDataFormat{".mcap"} == OsDataFormat{".mcap"});
  EXPECT_FALSE(OsDataFormat{".mcap"} == OsDataFormat{"rosbag"});
}

TEST_F(ChipTest, ChipTextsFollowAThemeChange) {
  UIKitChip plain({.label = "Tag", .icon = UIKitIconFromString::get(QString("lightEye"))});
  UIKitChip wrapped({.label = "Long tag", .wrap = true});
  UIKitStatusChip status(UIKitStatusChipType::active);
  const QRgb lightText = UIKitColor::getTextColor(&plain);
  ASSERT_EQ(plain.findChild<OsTextLine*>()->color(), lightText);
  applyOstrelAppTheme(true);
  const QRgb darkText = UIKitColor::getTextColor(&plain);
  ASSERT_NE(darkText, lightText);
  EXPECT_EQ(plain.findChild<OsTextLine*>()->color(), darkText);
  EXPECT_EQ(plain.findChild<OsIconView*>()->color(), darkText);
  EXPECT_EQ(wrapped.findChild<QLabel*>()->palette().color(QPalette::WindowText).rgba(), darkText);
  EXPECT_EQ(status.findChild<OsTextLine*>()->color(), darkText);
}
