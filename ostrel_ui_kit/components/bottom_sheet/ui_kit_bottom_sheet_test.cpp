#include "ostrel_ui_kit/components/bottom_sheet/ui_kit_bottom_sheet.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "ostrel_ui_kit/components/buttons/ui_kit_button_variants.h"
#include "ostrel_ui_kit/components/common/os_theme_test.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"

using namespace ostrel_ui_kit;

namespace {
using BottomSheetTest = OsThemeTest<true>;
}  // namespace

TEST_F(BottomSheetTest, TallContentScrollsWithTheHeader) {
  auto* tall = new QWidget;
  tall->setMinimumHeight(2000);
  UIKitBottomSheet sheet({std::nullopt, "Dimensions"}, tall);
  sheet.resize(400, 300);
  sheet.show();
  EXPECT_EQ(sheet.leadingSlot()->size(), QSize(48, 48));  // empty slot keeps the title centred
  QScrollBar* bar = sheet.scrollArea()->verticalScrollBar();
  EXPECT_GT(bar->maximum(), 0);
  // The header is inside the scrolled column, so it scrolls away with the content.
  EXPECT_TRUE(sheet.scrollArea()->widget()->isAncestorOf(sheet.closeButton()));
  EXPECT_EQ(sheet.titleFontSize(), UIKitTheme::osHeading4().fontSize);
  QSignalSpy closed(&sheet, &UIKitBottomSheet::closeRequested);
  QTest::mouseClick(sheet.closeButton(), Qt::LeftButton, {}, QPoint(24, 24));
  EXPECT_EQ(closed.count(), 1);
}

TEST_F(BottomSheetTest, LongTitleShrinksToTwelve) {
  UIKitBottomSheet sheet({std::nullopt, "A sheet title far too long to fit in the narrow header of this sheet"},
                         new QWidget);
  sheet.resize(260, 200);
  sheet.show();
  EXPECT_EQ(sheet.titleFontSize(), 12);
}
