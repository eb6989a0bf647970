#include "varnook/common/multi_filters/multi_filter_utils.h"

#include <gtest/gtest.h>

namespace varnook {
namespace {

QString text(const QString& s) { return s; }

TEST(MultiFilters, IntersectsInTheFirstSetsOrder) {
  const std::vector<int> all{1, 2, 3, 4, 5};
  EXPECT_EQ(getResultListFromFilteredSets<int>(all, {}), all);
  EXPECT_EQ(getResultListFromFilteredSets<int>(all, {{3, 1}}), (std::vector<int>{3, 1}));
  EXPECT_EQ(getResultListFromFilteredSets<int>(all, {{1, 2, 3}, {2, 3, 4}}), (std::vector<int>{2, 3}));
  EXPECT_EQ(getResultListFromFilteredSets<int>(all, {{3, 2, 1}, {1, 2}, {2, 3, 1}}), (std::vector<int>{2, 1}));
  EXPECT_TRUE(getResultListFromFilteredSets<int>(all, {{1}, {}}).empty());
}

TEST(MultiChoiceDropdown, TriggerTextAndToggling) {
  const std::vector<QString> options{"a", "b", "c"};
  using V = std::vector<QString>;
  EXPECT_EQ(multiChoiceDisplayValue(options, V{}, text), "");
  EXPECT_EQ(multiChoiceDisplayValue(options, V{"b"}, text), "b");
  EXPECT_EQ(multiChoiceDisplayValue(options, V{"a", "c"}, text), "2 selected");
  EXPECT_EQ(multiChoiceDisplayValue(options, V{"a", "b", "c"}, text), "All");
  // A value held twice counts twice, and one untick removes one occurrence.
  EXPECT_EQ(multiChoiceDisplayValue(options, V{"a", "a", "b"}, text), "All");
  EXPECT_EQ(multiChoiceToggled(V{"a", "b", "a"}, QString("a")), (V{"b", "a"}));
  EXPECT_EQ(multiChoiceToggled(V{"a"}, QString("c")), (V{"a", "c"}));
}

}  // namespace
}  // namespace varnook
