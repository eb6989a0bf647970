#include "ostrel_ui_kit/components/platform_specific/web/input/os_form_inputs.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "ostrel_ui_kit/components/common/os_theme_test.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "platform/testing/qt_test_env.h"

using namespace ostrel_ui_kit;
using platform::testing::pumpEvents;

namespace {

using FormInputsTest = OsThemeTest<false>;

TEST(OsFieldTest, StatesInOrderOfPrecedence) {
  EXPECT_EQ(osFieldState(false, true, true, true), OsFieldState::disabled);
  EXPECT_EQ(osFieldState(true, true, true, true), OsFieldState::error);
  EXPECT_EQ(osFieldState(true, false, true, true), OsFieldState::focused);
  EXPECT_EQ(osFieldState(true, false, false, true), OsFieldState::readOnly);
  EXPECT_EQ(osFieldState(true, false, false, false), OsFieldState::normal);
  EXPECT_EQ(osFieldColors(OsFieldState::disabled, false).fill, 0xFFF7F9FCu);
  EXPECT_EQ(osFieldColors(OsFieldState::error, true).border, 0xFFD93636u);
  EXPECT_EQ(osFieldColors(OsFieldState::normal, true).border, 0xFF41454Du);
  const double heights[] = {48, 40, 35, 28};
  const OsTextFieldSize sizes[] = {OsTextFieldSize::lg, OsTextFieldSize::md, OsTextFieldSize::sm, OsTextFieldSize::xs};
  for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(osFieldSizeMetrics(sizes[i]).height, heights[i]);
  EXPECT_DOUBLE_EQ(osFieldSizeMetrics(OsTextFieldSize::xs).chevronSize, 10);
}

TEST_F(FormInputsTest, ErrorWinsOverFocusAndHidesHelper) {
  OsTextField field({.errorText = QString("Required"), .helperText = QString("Letters only")});
  field.show();
  field.editor()->setFocus();
  pumpEvents(0);
  EXPECT_EQ(field.state(), OsFieldState::error);
  EXPECT_EQ(field.borderWidth(), 2);
  ASSERT_NE(field.messageLabel(), nullptr);
  EXPECT_EQ(field.messageLabel()->text(), "Required");
}

TEST_F(FormInputsTest, DisabledAndReadOnlyTakeNoFocus) {
  OsTextField disabled({.enabled = false});
  EXPECT_FALSE(disabled.editor()->isEnabled());
  EXPECT_NE(disabled.graphicsEffect(), nullptr);  // drawn at 60 %
  EXPECT_EQ(disabled.colors().fill, 0xFFF7F9FCu);
  OsTextField readOnly({.readOnly = true});
  EXPECT_FALSE(readOnly.editor()->isEnabled());
  EXPECT_EQ(readOnly.graphicsEffect(), nullptr);
  EXPECT_EQ(readOnly.state(), OsFieldState::readOnly);
}

TEST_F(FormInputsTest, HeightByLabelAndGrow) {
  OsTextField sm({.size = OsTextFieldSize::sm});
  sm.resize(300, 100);
  sm.show();
  pumpEvents(0);
  EXPECT_EQ(sm.findChild<QWidget*>("os-text-field-box")->height(), 35);
  OsTextField grows({.grow = true, .size = OsTextFieldSize::sm});
  EXPECT_GT(grows.findChild<QWidget*>("os-text-field-box")->maximumHeight(), 35);
  OsTextField labelled({.label = QString("Name"), .size = OsTextFieldSize::sm});
  EXPECT_EQ(labelled.findChild<QWidget*>("os-text-field-box")->minimumHeight(), 0);
}

TEST_F(FormInputsTest, NewInitialTextReplacesTheText) {
  OsTextField field({.initialText = QString("old")});
  field.setInitialText(QString("new"));
  EXPECT_EQ(field.editor()->text(), "new");
  field.setInitialText(std::nullopt);
  EXPECT_EQ(field.editor()->text(), "");
}

TEST_F(FormInputsTest, ToggleInProgressIsInert) {
  std::vector<bool> requests;
  OsToggle toggle({.value = false, .onChanged = [&](bool v) { requests.push_back(v); }});
  EXPECT_EQ(toggle.size(), QSize(48, 48));
  QTest::keyClick(&toggle, Qt::Key_Space);
  QTest::mouseClick(&toggle, Qt::LeftButton);
  EXPECT_EQ(requests, (std::vector<bool>{true, true}));
  toggle.setInProgress(true);
  QTest::keyClick(&toggle, Qt::Key_Space);
  EXPECT_EQ(requests.size(), 2u);
  EXPECT_EQ(toggle.cursor().shape(), Qt::ForbiddenCursor);
  EXPECT_NE(toggle.thumbColor(), 0xFFFFFFFFu);
}

TEST_F(FormInputsTest, CheckboxColours) {
  UIKitCheckbox disabledChecked({.value = true, .activeColor = 0xFF336699, .disabled = true});
  EXPECT_EQ(disabledChecked.shownBorderColor(), 0xFF336699u);
  EXPECT_EQ(disabledChecked.fillColor(), UIKitColor::lighten(0xFF336699, 50));
  std::vector<bool> changes;
  UIKitCheckbox box({.value = false, .onChanged = [&](bool v) { changes.push_back(v); }, .borderColor = 0xFF999999});
  EXPECT_EQ(box.shownBorderColor(), 0xFF999999u);
  QTest::mouseClick(&box, Qt::LeftButton);
  EXPECT_EQ(changes, (std::vector<bool>{true}));
}

TEST_F(FormInputsTest, CompactDropdownHeightAndChoice) {
  std::vector<QString> chosen;
  OsDropdown<QString> dropdown({.size = OsDropdownSize::xs}, QString("b"), {{"a", "Alpha"}, {"b", "Beta"}},
                               [&](const QString& v) { chosen.push_back(v); });
  EXPECT_EQ(dropdown.fieldHeight(), 28);
  EXPECT_EQ(dropdown.combo()->currentIndex(), 1);
  dropdown.combo()->activated(0);
  EXPECT_EQ(chosen, (std::vector<QString>{"a"}));
  OsDropdown<QString> unmatched({.hint = QString("Pick one")}, QString("zzz"), {{"a", "Alpha"}}, nullptr);
  EXPECT_EQ(unmatched.combo()->currentIndex(), -1);
}

}  // namespace
