#include "ostrel_common/views/page_number_selector.h"

#include <gtest/gtest.h>

#include <QPushButton>

namespace ostrel_common {
namespace {

using namespace page_number_detail;

TEST(PageNumberSelectorTest, PageRowsKeepTheEndsReachable) {
  EXPECT_EQ(pageRow(10, 1, 5), (std::vector<int>{1, 2, 3, 4, 5, 0, 10}));
  EXPECT_EQ(pageRow(10, 5, 5), (std::vector<int>{1, 0, 3, 4, 5, 6, 7, 0, 10}));
  EXPECT_EQ(pageRow(10, 9, 5), (std::vector<int>{1, 0, 6, 7, 8, 9, 10}));
  EXPECT_EQ(pageRow(4, 2, 5), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(pageRow(10, 3, 3), (std::vector<int>{1, 2, 3, 4, 0, 10}));
  EXPECT_EQ(pageWindow(10, 4, 5), (std::pair{2, 6}));
}

TEST(PageNumberSelectorTest, GoToAcceptsOnlyOtherExistingPages) {
  const std::pair<const char*, std::optional<int>> cases[] = {
      {"", std::nullopt}, {"x", std::nullopt}, {"0", std::nullopt}, {"11", std::nullopt}, {"3", std::nullopt}, {" 7 ", 7}};
  for (const auto& [text, page] : cases) EXPECT_EQ(goToTarget(text, 10, 3), page) << text;

  std::vector<int> asked;
  PageNumberSelector selector({.countPerPage = 20, .pageCount = 10, .currentPage = 3,
                               .onGoToPage = [&](int p) { asked.push_back(p); }});
  selector.resize(1200, 55);
  selector.show();
  EXPECT_EQ(selector.form(), PageNumberSelectorForm::expanded);
  selector.submitGoTo("7");
  selector.submitGoTo("12");
  auto* page5 = selector.findChild<QPushButton*>("jx-page-5");
  ASSERT_NE(page5, nullptr);
  page5->click();
  EXPECT_EQ(asked, (std::vector<int>{7, 5}));
  selector.setConfig({.pageCount = 10, .currentPage = 3, .onGoToPage = [&](int p) { asked.push_back(p); }, .disabled = true});
  selector.goToPage(4);
  EXPECT_EQ(asked.size(), 2u);

  selector.resize(700, 55);
  EXPECT_EQ(selector.form(), PageNumberSelectorForm::medium);
  selector.resize(400, 55);
  EXPECT_EQ(selector.form(), PageNumberSelectorForm::compact);
  selector.resize(900, 55);
  EXPECT_EQ(selector.form(), PageNumberSelectorForm::expanded);
  // A long count label makes the full form wider than the room it has.
  selector.setConfig({.countPerPage = 20, .pageCount = 10, .currentPage = 3, .itemsPerPageLabelBuilder = [](int n) {
                        return QStringLiteral("%1 results shown on every single page of this long list").arg(n);
                      }});
  selector.resize(901, 55);
  EXPECT_GT(selector.fullFormWidth(), 901);
  EXPECT_EQ(selector.form(), PageNumberSelectorForm::medium);
}

}  // namespace
}  // namespace ostrel_common
