#include "ostrel_ui_kit/components/platform_specific/web/rightpanel/ui_kit_web_block_editor.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include "ostrel_ui_kit/components/buttons/ui_kit_push_button.h"
#include "ostrel_ui_kit/components/common/os_theme_test.h"
#include "ostrel_ui_kit/components/platform_specific/web/tile/ui_section_tile.h"

using namespace ostrel_ui_kit;

namespace {

using BlockEditorTest = OsThemeTest<true>;

UIKitWebBlockEditorItem section() {
  return {[] { return std::vector<QWidget*>{new QLabel("Labels")}; }, "Labels", QString("3"),
          UIKitIcon::fromCodePoint(0xF02C, UIKitIconFamily::light), UIKitIcon::fromCodePoint(0xF02C, UIKitIconFamily::solid)};
}

TEST_F(BlockEditorTest, DeleteOnlyWithCallbackAndReadOnlyDisablesBoth) {
  UIKitWebBlockEditor saveOnly({.onSave = [] {}, .onClose = [] {}, .title = "Annotate", .items = {section()}});
  EXPECT_EQ(saveOnly.deleteButton(), nullptr);
  EXPECT_TRUE(static_cast<UIKitPushButton*>(saveOnly.saveButton())->hasAction());
  ASSERT_EQ(saveOnly.sections().size(), 1u);
  EXPECT_TRUE(saveOnly.sections()[0]->isExpanded());
  UIKitWebBlockEditor readOnly({.onSave = [] {}, .onDelete = [] {}, .onClose = [] {}, .title = "Annotate",
                                .items = {section()}, .isReadOnly = true});
  ASSERT_NE(readOnly.deleteButton(), nullptr);
  EXPECT_FALSE(static_cast<UIKitPushButton*>(readOnly.deleteButton())->hasAction());
  EXPECT_FALSE(static_cast<UIKitPushButton*>(readOnly.saveButton())->hasAction());
  EXPECT_TRUE(readOnly.sections()[0]->childViews()[0]->testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST_F(BlockEditorTest, ErrorShowsTheRedBadgeAndCloseCloses) {
  int closed = 0;
  UIKitWebBlockEditor editor({.onSave = [] {}, .onClose = [&] { ++closed; }, .title = "Broken", .hasError = true});
  EXPECT_EQ(editor.badge()->shape(), UIKitWebProjectBadgeType::triangle);
  QTest::mouseClick(editor.closeButton(), Qt::LeftButton);
  EXPECT_EQ(closed, 1);
}

}  // namespace
