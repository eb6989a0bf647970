#include "ostrel_ui_kit/components/filters/os_filter_pill.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/components/common/os_theme_test.h"
#include "ostrel_ui_kit/components/common/os_text_line.h"
#include "ostrel_ui_kit/components/menu/popup_menu.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"
#include "platform/testing/qt_test_env.h"

using namespace ostrel_ui_kit;
using platform::testing::pumpEvents;

namespace {

using FilterPillTest = OsThemeTest<false>;

std::vector<OsFilterPillOption<int>> statusOptions() {
  return {{1, "Todo", 4, "row-todo", "count-todo"}, {2, "Done", std::nullopt, "row-done"}, {3, "Failed"}};
}

// Shows `pill` in a window big enough for its menu and opens the menu.
struct OpenMenu {
  QWidget window;
  OsFilterPillView* view;
  explicit OpenMenu(const OsFilterPill<int>& pill) {
    window.resize(400, 500);
    view = pill.build(&window);
    view->move(10, 10);
    window.show();
    pumpEvents(0);
    view->menuController()->showMenu();
    pumpEvents(0);
  }
  std::vector<QWidget*> rows() const {
    std::vector<QWidget*> out;
    if (auto* menu = view->openMenu()) {
      for (auto* w : menu->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) out.push_back(w);
    }
    return out;
  }
};

}  // namespace

TEST_F(FilterPillTest, PillTextFollowsModeAndChoice) {
  const auto summary = [](int n) { return std::optional<QString>(QString("%1 chosen").arg(n)); };
  struct Case {
    const char* name;
    OsFilterPill<int> pill;
    QString text;
  } cases[] = {
      {"toggle", {.label = "Mine", .onTap = [] {}, .toggle = true}, "Mine"},
      {"single match", {.label = "Status", .options = statusOptions(), .value = 2}, "Done"},
      {"single no match", {.label = "Status", .options = statusOptions(), .value = 9}, "Status"},
      {"single missing", {.label = "Status", .options = statusOptions()}, "Status"},
      {"multi none", {.label = "Status", .options = statusOptions(), .values = std::vector<int>{}, .multiSelect = true},
       "Status"},
      {"multi one", {.label = "Status", .options = statusOptions(), .values = std::vector<int>{3}, .multiSelect = true},
       "Failed"},
      {"multi one unmatched",
       {.label = "Status", .options = statusOptions(), .values = std::vector<int>{7}, .multiSelect = true}, "Status"},
      {"multi three no summary",
       {.label = "Status", .options = statusOptions(), .values = std::vector<int>{1, 2, 3}, .multiSelect = true},
       "Status"},
      {"multi three summary",
       {.label = "Status", .options = statusOptions(), .values = std::vector<int>{1, 2, 3},
        .selectionSummary = summary, .multiSelect = true},
       "3 chosen"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<OsFilterPillView> view(c.pill.build());
    EXPECT_EQ(view->pillText(), c.text);
    EXPECT_EQ(view->hasChevron(), !c.pill.toggle);
  }
}

TEST_F(FilterPillTest, AccessibleLabelJoinsLabelAndChoice) {
  std::unique_ptr<OsFilterPillView> done(OsFilterPill<int>{.label = "Status", .options = statusOptions(), .value = 2}.build());
  EXPECT_EQ(done->face()->accessibleName(), "Status: Done");
  std::unique_ptr<OsFilterPillView> none(OsFilterPill<int>{.label = "Status", .options = statusOptions()}.build());
  EXPECT_EQ(none->face()->accessibleName(), "Status");
  std::unique_ptr<OsFilterPillView> named(
      OsFilterPill<int>{.label = "Status", .options = statusOptions(), .value = 2, .semanticLabel = QString("State")}.build());
  EXPECT_EQ(named->face()->accessibleName(), "State");
}

TEST_F(FilterPillTest, LookFollowsActiveHoverAndFocus) {
  int taps = 0;
  QWidget window;
  auto* view = OsFilterPill<int>{.label = "Mine", .onTap = [&] { ++taps; }, .toggle = true}.build(&window);
  window.show();
  pumpEvents(0);
  // Start from neither hovered nor focused, whatever the window did on show.
  view->face()->clearFocus();
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(view->face(), &leave);
  EXPECT_EQ(view->fillColor(), 0u);
  EXPECT_EQ(view->borderColor(), UIKitColor::getWebBorderColor(view));
  EXPECT_EQ(view->contentColor(), UIKitColor::getTextColorL600D400(view));
  EXPECT_EQ(view->face()->height(), 32);
  EXPECT_EQ(qAlpha(view->ringColor()), 0);

  QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
  QApplication::sendEvent(view->face(), &enter);
  EXPECT_TRUE(view->isHovered());
  EXPECT_EQ(view->fillColor(), 0xFFF0F2F7u);
  EXPECT_EQ(view->borderColor(), 0xFFD2D4D9u);
  EXPECT_EQ(view->contentColor(), UIKitColor::getTextColor(view));

  view->face()->setFocus(Qt::TabFocusReason);
  pumpEvents(0);
  EXPECT_TRUE(view->isFocusedPill());
  EXPECT_EQ(view->ringColor(), OstrelTokenTheme::of(view).brand);
  QTest::keyClick(view->face(), Qt::Key_Space);
  EXPECT_EQ(taps, 1);
  QTest::keyClick(view->face(), Qt::Key_Return);
  QTest::mouseClick(view->face(), Qt::LeftButton);
  EXPECT_EQ(taps, 3);
  EXPECT_EQ(view->menuController(), nullptr);  // a toggle has no menu

  std::unique_ptr<OsFilterPillView> active(OsFilterPill<int>{.label = "Mine", .onTap = [] {}, .isActive = true, .toggle = true}.build());
  const QRgb brand = OstrelTokenTheme::of(active.get()).brand;
  EXPECT_EQ(active->fillColor(), osWithAlpha(brand, 0.10));
  EXPECT_EQ(active->borderColor(), osWithAlpha(brand, 0.5));
  EXPECT_EQ(active->contentColor(), OstrelTokenTheme::of(active.get()).brandText);
  applyOstrelAppTheme(true);
  EXPECT_EQ(active->fillColor(), osWithAlpha(OstrelTokenTheme::of(active.get()).brand, 0.16));
}

TEST_F(FilterPillTest, SingleChoiceMenuChecksRowsAndReportsPicks) {
  std::vector<int> picked;
  int clears = 0;
  OsFilterPill<int> pill{.label = "Status", .options = statusOptions(), .value = 9,
                         .onChanged = [&](int v) { picked.push_back(v); }, .onClear = [&] { ++clears; },
                         .clearLabel = QString("Any")};
  {
    OpenMenu m(pill);
    ASSERT_NE(m.view->openMenu(), nullptr);
    // A value matching no option checks nothing, not even the clear row.
    EXPECT_EQ(m.view->menuRowChecks(), (std::vector<bool>{false, false, false, false}));
    const auto rows = m.rows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1]->objectName(), "row-todo");
    EXPECT_EQ(rows[1]->height(), 48);
    EXPECT_NE(rows[1]->findChild<OsTextLine*>("count-todo"), nullptr);
    QTest::mouseClick(rows[2], Qt::LeftButton);
    pumpEvents(0);
    EXPECT_EQ(picked, std::vector<int>{2});
    EXPECT_FALSE(m.view->menuController()->menuIsShowing());
  }
  pill.value.reset();
  {
    OpenMenu m(pill);
    EXPECT_EQ(m.view->menuRowChecks(), (std::vector<bool>{true, false, false, false}));
    QTest::mouseClick(m.rows()[0], Qt::LeftButton);
    EXPECT_EQ(clears, 1);
  }
  // Either half of the clear row missing drops it.
  for (bool withLabel : {false, true}) {
    OsFilterPill<int> p = pill;
    if (withLabel) p.onClear = nullptr;
    else p.clearLabel.reset();
    OpenMenu m(p);
    EXPECT_EQ(m.view->menuRowChecks().size(), 3u);
  }
}

TEST_F(FilterPillTest, MultipleChoiceMenuStaysOpenAndTracksItsWorkingSet) {
  std::vector<int> toggled;
  int clears = 0;
  OsFilterPill<int> pill{.label = "Status", .options = statusOptions(), .onClear = [&] { ++clears; },
                         .clearLabel = QString("Any"), .values = std::vector<int>{2},
                         .onToggle = [&](int v) { toggled.push_back(v); }, .multiSelect = true};
  OpenMenu m(pill);
  EXPECT_EQ(m.view->menuRowChecks(), (std::vector<bool>{false, false, true, false}));
  const auto rows = m.rows();
  ASSERT_EQ(rows.size(), 4u);
  QTest::mouseClick(rows[1], Qt::LeftButton);
  QTest::mouseClick(rows[2], Qt::LeftButton);
  QTest::mouseClick(rows[3], Qt::LeftButton);
  pumpEvents(0);
  EXPECT_EQ(toggled, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(m.view->menuController()->menuIsShowing());
  EXPECT_EQ(m.view->menuRowChecks(), (std::vector<bool>{false, true, false, true}));
  QTest::mouseClick(rows[0], Qt::LeftButton);
  EXPECT_EQ(clears, 1);
  EXPECT_EQ(m.view->menuRowChecks(), (std::vector<bool>{true, false, false, false}));
  // The next opening starts again from the caller's values.
  m.view->menuController()->hideMenu();
  pumpEvents(0);
  m.view->menuController()->showMenu();
  pumpEvents(0);
  EXPECT_EQ(m.view->menuRowChecks(), (std::vector<bool>{false, false, true, false}));
}

TEST_F(FilterPillTest, AccessibleLayoutGrowsInsteadOfCutting) {
  const QString label = "A filter with a long name that needs more than one line of text";
  QWidget window;
  auto* view = OsFilterPill<int>{.label = label, .onTap = [] {}, .accessibleLayout = true, .toggle = true}.build(&window);
  view->setFixedWidth(160);
  window.resize(200, 300);
  window.show();
  pumpEvents(0);
  auto* text = view->face()->findChild<QLabel*>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(), label);
  EXPECT_GT(view->face()->height(), 48);
  std::unique_ptr<OsFilterPillView> shortPill(
      OsFilterPill<int>{.label = "Mine", .onTap = [] {}, .accessibleLayout = true, .toggle = true}.build());
  shortPill->show();
  pumpEvents(0);
  EXPECT_GE(shortPill->face()->height(), 48);
}
