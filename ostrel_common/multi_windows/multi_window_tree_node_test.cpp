#include "ostrel_common/multi_windows/multi_window_tree_node.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWidget>

#include "ostrel_common/multi_windows/testing/multi_window_test_trees.h"

namespace ostrel_common {
namespace {

using O = MultiWindowElementOrientation;
using testing_trees::box;
using testing_trees::ids;
using testing_trees::rates;
using testing_trees::win;

TEST(MultiWindowElementSizeTest, FlexIsTheRateInThousandthsTruncated) {
  const struct {
    double rate;
    int flex;
  } cases[] = {{0.5, 500}, {0.3337, 333}, {0.6666, 666}, {0.001, 1}, {1, 1000}};
  for (const auto& c : cases) EXPECT_EQ(MultiWindowElementSize::fromRate(c.rate).flex, c.flex) << c.rate;
}

TEST(MultiWindowTreeNodeTest, BalancingRescalesOnlySumsOutsideTheTolerance) {
  auto root = box(O::horizontal, 1, {win("a", 0.33), win("b", 0.33), win("c", 0.33)});
  EXPECT_TRUE(root->balanceOwnChildren());
  for (double r : rates(root)) EXPECT_NEAR(r, 1.0 / 3, 1e-12);

  auto near = box(O::horizontal, 1, {win("a", 0.5), win("b", 0.50005)});
  EXPECT_FALSE(near->balanceOwnChildren());
  EXPECT_EQ(rates(near), (std::vector<double>{0.5, 0.50005}));

  // Rates that add up to nothing are shared equally instead of turning into NaN.
  auto zero = box(O::horizontal, 1, {win("a", 0), win("b", 0)});
  EXPECT_TRUE(zero->balanceOwnChildren());
  EXPECT_EQ(rates(zero), (std::vector<double>{0.5, 0.5}));

  auto nested = box(O::vertical, 1, {win("a", 1), box(O::horizontal, 1, {win("b", 2), win("c", 2)})});
  EXPECT_TRUE(nested->balanceRecursively());
  EXPECT_EQ(rates(nested), (std::vector<double>{0.5, 0.5}));
  EXPECT_EQ(rates(nested->children()[1]), (std::vector<double>{0.5, 0.5}));
  EXPECT_FALSE(nested->balanceRecursively());
}

TEST(MultiWindowTreeNodeTest, CleanUpCollapsesDegenerateContainers) {
  {  // a single-child container gives its child its own rate
    auto root = box(O::horizontal, 1, {win("A", 0.4), box(O::vertical, 0.6, {win("B", 1)})});
    root->cleanUpContainersRecursively();
    EXPECT_EQ(ids(root), (QStringList{"A", "B"}));
    EXPECT_EQ(rates(root), (std::vector<double>{0.4, 0.6}));
    EXPECT_EQ(root->children()[1]->parent(), root);
  }
  {  // a container of the same orientation is replaced by its children, scaled into its share
    auto root = box(O::horizontal, 1, {win("A", 0.5), box(O::horizontal, 0.5, {win("B", 0.25), win("C", 0.75)})});
    root->cleanUpContainersRecursively();
    EXPECT_EQ(ids(root), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(rates(root), (std::vector<double>{0.5, 0.125, 0.375}));
  }
  {  // an empty container goes, and nothing is rebalanced
    auto root = box(O::vertical, 1, {box(O::horizontal, 0.3, {}), win("A", 0.7)});
    root->cleanUpContainersRecursively();
    EXPECT_EQ(ids(root), (QStringList{"A"}));
    EXPECT_EQ(rates(root), (std::vector<double>{0.7}));
  }
  {  // Rule B lifts a same-orientation container, then Rule C dissolves it
    auto root = box(O::horizontal, 1,
                    {win("A", 0.5), box(O::vertical, 0.5, {box(O::horizontal, 1, {win("B", 0.5), win("C", 0.5)})})});
    root->cleanUpContainersRecursively();
    EXPECT_EQ(ids(root), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(rates(root), (std::vector<double>{0.5, 0.25, 0.25}));
    for (const auto& c : root->children()) EXPECT_EQ(c->parent(), root);
  }
  {  // the receiver itself stays, even with one child
    auto root = box(O::vertical, 1, {win("A", 1)});
    root->cleanUpContainersRecursively();
    EXPECT_EQ(ids(root), (QStringList{"A"}));
  }
}

TEST(MultiWindowTreeNodeTest, RemovingTheLastWindowOfANestedContainerPrunesItAndRebalances) {
  int removed = 0;
  auto lone = win("B", 1);
  lone->data()->onRemoved = [&] { ++removed; };
  auto root = box(O::horizontal, 1, {win("A", 0.25), box(O::vertical, 0.5, {lone}), win("C", 0.25)});
  EXPECT_TRUE(root->removeChild("B"));
  EXPECT_EQ(removed, 1);
  EXPECT_EQ(ids(root), (QStringList{"A", "C"}));
  EXPECT_EQ(rates(root), (std::vector<double>{0.5, 0.5}));
  EXPECT_FALSE(root->removeChild("missing"));
  EXPECT_EQ(ids(root), (QStringList{"A", "C"}));
}

struct ResizeCase {
  const char* name;
  std::vector<double> rates;
  std::vector<bool> minimized;
  int first, second;
  double extent, position;
  std::vector<double> expected;
};

TEST(MultiWindowTreeNodeTest, DividerResizeTable) {
  const ResizeCase cases[] = {
      {"plain move", {0.5, 0.5}, {false, false}, 0, 1, 1000, 0.3, {0.3, 0.7}},
      {"either order", {0.5, 0.5}, {false, false}, 1, 0, 1000, 0.3, {0.3, 0.7}},
      {"pinned at the minimum width", {0.5, 0.5}, {false, false}, 0, 1, 1000, 0.99, {0.96, 0.04}},
      {"pinned at the start", {0.5, 0.5}, {false, false}, 0, 1, 1000, 0.0, {0.04, 0.96}},
      {"before and after scale together", {0.25, 0.25, 0.5}, {false, false, false}, 1, 2, 1000, 0.75,
       {0.375, 0.375, 0.25}},
      {"minimized middle keeps adjacency and its rate", {0.4, 0.2, 0.4}, {false, true, false}, 0, 2, 1000, 0.3,
       {0.24, 0.2, 0.56}},
      {"not adjacent: no change", {0.3, 0.3, 0.4}, {false, false, false}, 0, 2, 1000, 0.5, {0.3, 0.3, 0.4}},
      {"one shown window: no change", {0.5, 0.5}, {false, true}, 0, 1, 1000, 0.2, {0.5, 0.5}},
  };
  for (const auto& c : cases) {
    std::vector<MultiWindowTreeNodePtr> children;
    for (std::size_t i = 0; i < c.rates.size(); ++i) {
      children.push_back(win(QString::number(i), c.rates[i], c.minimized[i]));
    }
    auto root = box(O::horizontal, 1, children);
    root->resizeChildren(*children[c.first], *children[c.second], c.extent, c.position);
    const auto got = rates(root);
    ASSERT_EQ(got.size(), c.expected.size()) << c.name;
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.expected[i], 1e-9) << c.name << " #" << i;
  }
}

TEST(MultiWindowTreeNodeTest, PinnedResizeSumsToOneAndUsesTheHeightForVerticalParents) {
  auto a = win("a", 0.5), b = win("b", 0.5);
  auto root = box(O::vertical, 1, {a, b});
  root->resizeChildren(*a, *b, 240, 1.0);
  EXPECT_NEAR(b->rate(), 24.0 / 240, 1e-12);
  EXPECT_NEAR(a->rate() + b->rate(), 1, 1e-12);
  EXPECT_EQ(a->def().size.flex, 900);
}

TEST(MultiWindowTreeNodeTest, AnEmptyContainerIsShownAndAllMinimizedContainersAreHidden) {
  EXPECT_FALSE(box(O::vertical, 1, {})->allContentNodesMinimized());
  EXPECT_TRUE(box(O::vertical, 1, {win("a", 1, true), win("b", 1, true)})->allContentNodesMinimized());
  EXPECT_FALSE(box(O::vertical, 1, {win("a", 1, true), win("b", 1)})->allContentNodesMinimized());
}

TEST(MultiWindowTreeNodeTest, CloneRecursivelyIsDeepWithSharedContentAndCorrectParents) {
  auto inner = box(O::vertical, 0.5, {win("b", 0.5), win("c", 0.5)});
  auto root = box(O::horizontal, 1, {win("a", 0.5), inner});
  auto copy = root->cloneRecursively();
  EXPECT_EQ(*copy, *root);
  EXPECT_NE(copy->children()[1].get(), inner.get());
  EXPECT_EQ(copy->children()[1]->children()[0]->parent(), copy->children()[1]);
  EXPECT_EQ(copy->children()[0]->def().contentNotifier, root->children()[0]->def().contentNotifier);
  copy->children()[0]->setRate(0.1);
  EXPECT_EQ(root->children()[0]->rate(), 0.5);
  EXPECT_FALSE(*copy == *root);
}

TEST(MultiWindowTreeNodeTest, ContentUpdatesAndDisposalGoThroughTheSharedHolder) {
  auto* first = new QWidget;
  QPointer<QWidget> firstAlive(first);
  auto node = MultiWindowTreeNode::content("a", nullptr, first, 1);
  auto copy = node->cloneRecursively();
  QWidget* seen = nullptr;
  auto sub = copy->def().contentNotifier->listen([&](QWidget* w) { seen = w; });
  auto* second = new QWidget;
  node->data()->updateContent(second);
  EXPECT_EQ(seen, second);
  EXPECT_EQ(copy->def().contentNotifier->view(), second);
  auto container = MultiWindowTreeNode::container(O::vertical, nullptr, 1);
  EXPECT_THROW(container->data()->updateContent(second), std::logic_error);
  QPointer<QWidget> secondAlive(second);
  node->disposeRecursively();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(secondAlive.isNull());
  EXPECT_TRUE(firstAlive.isNull());
}

TEST(MultiWindowTreeNodeTest, SearchesArePreOrderAndFirstWhereLooksAtDirectChildrenFirst) {
  auto root = box(O::horizontal, 1, {box(O::vertical, 0.5, {win("x", 0.5), win("deep", 0.5)}), win("x", 0.5)});
  auto found = root->firstWhereOrNull([](const MultiWindowTreeNode& n) { return n.def().elementId == "x"; });
  EXPECT_EQ(found, root->children()[1]);
  auto all = root->whereRecursively([](const MultiWindowTreeNode& n) { return n.isContentNode(); });
  QStringList order;
  for (const auto& n : all) order << n->def().elementId;
  EXPECT_EQ(order, (QStringList{"x", "deep", "x"}));
}

}  // namespace
}  // namespace ostrel_common
