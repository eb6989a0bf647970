#include "ostrel_common/multi_windows/multi_window_layout_definition.h"

#include <gtest/gtest.h>

#include "ostrel_common/multi_windows/testing/multi_window_test_trees.h"

namespace ostrel_common {
namespace {

using O = MultiWindowElementOrientation;
using Element = MultiWindowLayoutDefinitionElement<QString>;
using Window = MultiWindowLayoutDefinitionWindow<QString>;
using Container = MultiWindowLayoutDefinitionContainer<QString>;

Element::Ptr window(const QString& content, double rate, bool expanded = false) {
  return std::make_shared<Window>(rate, content, expanded);
}
Element::Ptr container(O o, double rate, std::vector<Element::Ptr> children) {
  return std::make_shared<Container>(rate, std::move(children), o);
}

// Keeps every window but "skip".
MultiWindowTreeNodePtr builder(const MultiWindowTreeNodePtr& parent, const Window& w) {
  if (w.content == "skip") return nullptr;
  return MultiWindowTreeNode::content(w.content, parent, nullptr, w.rate, w.minimized);
}

TEST(MultiWindowLayoutMaterializerTest, DropsRefusedWindowsAndEmptyContainersKeepingRates) {
  auto def = container(O::vertical, 1,
                       {container(O::horizontal, 0.3, {window("skip", 1)}), window("a", 0.7, true), window("b", 0.3, true)});
  auto result = MultiWindowLayoutMaterializer::walk<QString>(builder, *def);
  ASSERT_TRUE(result);
  EXPECT_EQ(testing_trees::ids(result->root), (QStringList{"a", "b"}));
  EXPECT_EQ(testing_trees::rates(result->root), (std::vector<double>{0.7, 0.3}));
  EXPECT_EQ(result->root->children()[0]->parent(), result->root);
  ASSERT_EQ(result->expandedNodes.size(), 2u);
  EXPECT_EQ(result->expandedNode()->def().elementId, "a");

  auto refused = container(O::vertical, 1, {window("skip", 0.5), container(O::horizontal, 0.5, {window("skip", 1)})});
  EXPECT_FALSE(MultiWindowLayoutMaterializer::walk<QString>(builder, *refused));
}

TEST(MultiWindowLayoutMaterializerTest, DefinitionsCompareByValue) {
  EXPECT_EQ(*container(O::vertical, 1, {window("a", 0.5)}), *container(O::vertical, 1, {window("a", 0.5)}));
  EXPECT_FALSE(*container(O::vertical, 1, {window("a", 0.5)}) == *container(O::horizontal, 1, {window("a", 0.5)}));
  EXPECT_FALSE(*window("a", 0.5) == *window("a", 0.5, true));
}

TEST(MultiWindowLayoutMaterializerTest, AppendingToAWindowRootWrapsItInAVerticalContainer) {
  auto root = MultiWindowTreeNode::content("a", nullptr, nullptr, 1);
  auto out = MultiWindowLayoutMaterializer::appendTrailingNodes(
      root, {[](const MultiWindowTreeNodePtr& p) { return MultiWindowTreeNode::content("b", p, nullptr, 0.5); }});
  EXPECT_TRUE(out->isContainerNode());
  EXPECT_EQ(out->def().orientation, O::vertical);
  EXPECT_EQ(out->rate(), 1);
  EXPECT_EQ(testing_trees::ids(out), (QStringList{"a", "b"}));
  EXPECT_EQ(out->children()[0]->parent(), out);
  EXPECT_EQ(MultiWindowLayoutMaterializer::appendTrailingNodes(root, {}), root);
  EXPECT_THROW(MultiWindowLayoutMaterializer::appendTrailingNodes(
                   out, {[](const MultiWindowTreeNodePtr&) { return MultiWindowTreeNodePtr(); }}),
               std::invalid_argument);
}

TEST(MultiWindowGridColumnsTest, ColumnsAndRowsTable) {
  const struct {
    int count;
    double aspect;
    int columns;
    std::vector<int> rows;
  } cases[] = {
      {1, 16.0 / 9, 1, {1}},     {2, 16.0 / 9, 2, {2}},        {3, 1, 2, {2, 1}},        {4, 16.0 / 9, 2, {2, 2}},
      {5, 16.0 / 9, 3, {3, 2}},  {6, 16.0 / 9, 3, {3, 3}},     {7, 16.0 / 9, 3, {3, 3, 1}}, {9, 16.0 / 9, 3, {3, 3, 3}},
      {10, 16.0 / 9, 4, {4, 4, 2}}, {5, 1, 2, {2, 2, 1}},     {9, 1, 3, {3, 3, 3}},     {4, 3, 4, {4}},
      {9, 3, 5, {5, 4}},         {4, 0.5, 1, {1, 1, 1, 1}},   {4, 0, 2, {2, 2}},        {10, 0, 4, {4, 4, 2}},
  };
  for (const auto& c : cases) {
    const int columns = MultiWindowGridColumns::columnsFor(c.count, c.aspect);
    EXPECT_EQ(columns, c.columns) << c.count << " at " << c.aspect;
    EXPECT_EQ(MultiWindowGridColumns::rowLengths(columns, c.count), c.rows) << c.count << " at " << c.aspect;
  }
  EXPECT_EQ(MultiWindowGridColumns::columnsFor(5, std::nan("")), 2);
  EXPECT_EQ(MultiWindowGridColumns::rowLengths(0, 5), (std::vector<int>{5}));
  EXPECT_TRUE(MultiWindowGridColumns::rowLengths(3, 0).empty());
}

}  // namespace
}  // namespace ostrel_common
