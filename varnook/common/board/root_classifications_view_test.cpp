#include "varnook/common/board/root_classifications_view.h"

#include <gtest/gtest.h>

#include <QImage>

namespace varnook::common {
namespace {

std::vector<std::string> texts(const std::vector<LabelRenderingInfo>& labels) {
  std::vector<std::string> out;
  for (const auto& l : labels) out.push_back(l.text);
  return out;
}

TEST(RootClassificationsView, SortsByCodeUnitsAndKeepsTheSortForEqualLabels) {
  RootClassificationsView view({{"weather: rain", 0xFF336699, nullptr}, {"Scene: city", 0xFFEEEEEE, nullptr},
                                {"area", 0xFF000000, nullptr}},
                               300);
  EXPECT_EQ(texts(view.sortedLabels()), (std::vector<std::string>{"Scene: city", "area", "weather: rain"}));
  const auto* before = view.sortedLabels().data();
  view.setLabels({{"weather: rain", 0xFF336699, nullptr}, {"Scene: city", 0xFFEEEEEE, nullptr}, {"area", 0xFF000000, nullptr}});
  EXPECT_EQ(view.sortedLabels().data(), before) << "an equal label list is not sorted again";
  view.setLabels({});
  EXPECT_TRUE(view.sortedLabels().empty());
  view.resize(view.sizeHint());
  EXPECT_FALSE(view.grab().toImage().isNull());
}

TEST(RootClassificationsView, SplitsAtTheFirstColonAndPicksReadableInk) {
  using Split = RootClassificationsView::SplitLabel;
  EXPECT_EQ(RootClassificationsView::splitLabel(" time : 12:30:01 "), (Split{"time", "12:30:01"}));
  EXPECT_EQ(RootClassificationsView::splitLabel(" sunny "), (Split{"sunny", std::nullopt}));
  EXPECT_EQ(RootClassificationsView::splitLabel("empty:"), (Split{"empty", ""}));
  EXPECT_EQ(RootClassificationsView::chipTextColor(0xFFFFFFFF), qRgba(0, 0, 0, 222));
  EXPECT_EQ(RootClassificationsView::chipTextColor(0xFF202020), qRgba(255, 255, 255, 255));
}

}  // namespace
}  // namespace varnook::common
