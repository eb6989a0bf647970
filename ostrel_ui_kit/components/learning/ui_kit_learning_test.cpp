#include "ostrel_ui_kit/components/learning/ui_kit_learning.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "ostrel_ui_kit/components/buttons/ui_kit_button_variants.h"
#include "ostrel_ui_kit/components/celebration/ui_kit_confetti.h"
#include "ostrel_ui_kit/components/common/os_theme_test.h"
#include "ostrel_ui_kit/components/work_cards/ui_kit_work_cards.h"

using namespace ostrel_ui_kit;

namespace {
using LearningTest = OsThemeTest<true>;

std::vector<std::shared_ptr<const Proficiency>> tiers(int n) {
  std::vector<std::shared_ptr<const Proficiency>> out;
  for (int i = 0; i < n; ++i) {
    out.push_back(std::make_shared<Proficiency>(Proficiency{.color = 0xFF50CC3D, .title = QString("Tier %1").arg(i)}));
  }
  return out;
}
}  // namespace

TEST(LearningRules, LockedItemsLoseTheirActionAndCompletedOnesAreFull) {
  const auto locked = myLearningCardSettings({.action = [] {}, .locked = true});
  EXPECT_FALSE(locked.hasAction);
  const auto done = myLearningCardSettings({.hasTrailing = true, .action = [] {}});
  EXPECT_TRUE(done.hasAction);
  EXPECT_TRUE(done.completed);
  EXPECT_EQ(done.progress, 1.0);
  EXPECT_EQ(myLearningCardSettings({.action = [] {}}).progress, 0.0);
}

TEST(LearningRules, HighlightsByIdentity) {
  const auto list = tiers(4);
  EXPECT_EQ(uiKitProficiencyHighlights(list, 3), (std::vector<bool>{false, false, false, true}));
  EXPECT_EQ(uiKitProficiencyHighlights(list, 7), (std::vector<bool>{false, false, false, false}));
  // The same tier twice: both take the first position.
  const std::vector<std::shared_ptr<const Proficiency>> twice{list[0], list[0]};
  EXPECT_EQ(uiKitProficiencyHighlights(twice, 0), (std::vector<bool>{true, true}));
}

TEST_F(LearningTest, CardListAndPage) {
  int opened = 0;
  MyLearningCardBuilder builder({{.title = "One", .duration = "5", .action = [&] { ++opened; }},
                                 {.title = "Two", .action = [&] { ++opened; }, .locked = true}});
  ASSERT_EQ(builder.cards().size(), 2u);
  EXPECT_FALSE(builder.cards()[0]->isLocked());
  EXPECT_TRUE(builder.cards()[1]->isLocked());
  EXPECT_EQ(builder.cards()[0]->config().accentColor, 0xFFFF5C00u);

  UIKitProficiencyPage top("Proficiency", "How tiers work", tiers(3), 0);
  EXPECT_TRUE(top.confetti()->isEnabled());
  EXPECT_TRUE(top.cards()[0]->isCurrent());
  UIKitProficiencyPage third("Proficiency", "How tiers work", tiers(4), 3);
  EXPECT_FALSE(third.confetti()->isEnabled());
  EXPECT_TRUE(third.cards()[3]->isCurrent());
  EXPECT_FALSE(third.cards()[0]->isCurrent());
  third.resize(400, 800);
  third.show();
  QSignalSpy closed(&third, &UIKitProficiencyPage::closeRequested);
  QTest::mouseClick(third.backButton(), Qt::LeftButton, {}, QPoint(24, 24));
  EXPECT_EQ(closed.count(), 1);
}
