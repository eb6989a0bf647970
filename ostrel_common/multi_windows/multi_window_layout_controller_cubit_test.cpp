#include "ostrel_common/multi_windows/multi_window_layout_controller_cubit.h"

#include <gtest/gtest.h>

#include "ostrel_common/multi_windows/testing/multi_window_test_trees.h"

namespace ostrel_common {
namespace {

using O = MultiWindowElementOrientation;
using testing_trees::box;
using testing_trees::ids;
using testing_trees::rates;
using testing_trees::win;

MultiWindowElementDefinitionPtr contentDef(const QString& id, double rate) {
  return MultiWindowElementDefinition::content(id, false, MultiWindowElementSize::fromRate(rate), nullptr);
}

struct Counted {
  explicit Counted(MultiWindowLayoutControllerCubit& c) : sub(c.listen([this](const auto&) { ++count; })) {}
  int count = 0;
  platform::Subscription sub;
};

TEST(MultiWindowLayoutControllerTest, ConstructionBalancesAndCollectsTheTray) {
  auto root = box(O::horizontal, 1, {win("a", 1), win("b", 1, true), box(O::vertical, 2, {win("c", 1, true)})});
  MultiWindowLayoutControllerCubit cubit(root);
  EXPECT_EQ(rates(cubit.state().elements)[0], 0.25);
  ASSERT_EQ(cubit.state().tray.size(), 2u);
  EXPECT_EQ(cubit.state().tray[0]->def().elementId, "b");
  EXPECT_EQ(cubit.state().tray[1]->def().elementId, "c");
  // The initial tree is not cleaned up.
  EXPECT_EQ(cubit.state().elements->children().size(), 3u);
}

TEST(MultiWindowLayoutControllerTest, AddWindowCases) {
  {
    MultiWindowLayoutControllerCubit cubit(box(O::horizontal, 1, {win("a", 0.5), win("b", 0.5)}));
    const auto before = cubit.state().elements;
    cubit.addWindow(contentDef("n", 0.25));
    EXPECT_EQ(ids(cubit.state().elements), (QStringList{"a", "b", "n"}));
    EXPECT_EQ(rates(cubit.state().elements), (std::vector<double>{0.375, 0.375, 0.25}));
    EXPECT_EQ(rates(before), (std::vector<double>{0.5, 0.5})) << "the published tree is never changed";
  }
  {
    MultiWindowLayoutControllerCubit cubit(box(O::vertical, 1, {win("a", 0.5), win("b", 0.5)}));
    cubit.addWindow(contentDef("n", 0.25));
    const auto& root = cubit.state().elements;
    EXPECT_EQ(root->def().orientation, O::horizontal);
    ASSERT_EQ(root->children().size(), 2u);
    EXPECT_EQ(root->children()[0]->def().orientation, O::vertical);
    EXPECT_EQ(rates(root), (std::vector<double>{0.75, 0.25}));
  }
  {
    MultiWindowLayoutControllerCubit cubit(box(O::vertical, 1, {}));
    cubit.addWindow(contentDef("n", 0.25));
    EXPECT_EQ(cubit.state().elements->def().orientation, O::horizontal);
    EXPECT_EQ(rates(cubit.state().elements), (std::vector<double>{1}));
  }
  MultiWindowLayoutControllerCubit cubit(box(O::vertical, 1, {}));
  auto state = cubit.state();
  EXPECT_THROW(cubit.addWindow(MultiWindowElementDefinition::container(O::vertical, {1, 1000})), std::invalid_argument);
  EXPECT_EQ(cubit.state(), state);
}

TEST(MultiWindowLayoutControllerTest, EqualizingSharesTheSpaceOfTheMatchingWindowsOnce) {
  MultiWindowLayoutControllerCubit cubit(box(O::horizontal, 1, {win("A", 0.2), win("B", 0.4), win("C", 0.4)}));
  Counted counted(cubit);
  cubit.equalizeRatesAmong({"A", "B"});
  const auto r = rates(cubit.state().elements);
  EXPECT_NEAR(r[0], 0.3, 1e-12);
  EXPECT_NEAR(r[1], 0.3, 1e-12);
  EXPECT_EQ(r[2], 0.4);
  cubit.equalizeRatesAmong({"A", "B"});
  cubit.equalizeRatesAmong({});
  EXPECT_EQ(counted.count, 1);
}

TEST(MultiWindowLayoutControllerTest, TrayRoundTripRestoresPlaceRateAndTray) {
  MultiWindowLayoutControllerCubit cubit(box(O::horizontal, 1, {win("a", 0.3), win("b", 0.7)}));
  const auto original = cubit.state();
  cubit.moveToTrayByElementId("b");
  EXPECT_TRUE(cubit.state().elements->children()[1]->def().minimized);
  ASSERT_EQ(cubit.state().tray.size(), 1u);
  cubit.removeFromTrayByElementId("b");
  EXPECT_EQ(cubit.state(), original);
  EXPECT_EQ(rates(cubit.state().elements), (std::vector<double>{0.3, 0.7}));
  cubit.moveToTrayByElementId("missing");
  cubit.removeFromTrayByElementId("missing");
  EXPECT_EQ(cubit.state(), original);
}

TEST(MultiWindowLayoutControllerTest, FullScreenSurvivesOtherOperations) {
  MultiWindowLayoutControllerCubit cubit(box(O::horizontal, 1, {win("a", 0.5), win("b", 0.5)}));
  cubit.enterFullScreen("a");
  const QUuid uid = cubit.state().fullScreenNode->uid();
  const auto& children = cubit.state().elements->children();
  cubit.resize(*children[0], *children[1], 1000, 0.3);
  cubit.equalizeRatesAmong({"a", "b"});
  cubit.addWindow(contentDef("c", 0.2));
  cubit.moveToTrayByElementId("a");
  ASSERT_TRUE(cubit.state().fullScreenNode);
  EXPECT_EQ(cubit.state().fullScreenNode->uid(), uid);
  cubit.exitFullScreen();
  EXPECT_FALSE(cubit.state().fullScreenNode);
  EXPECT_THROW(cubit.enterFullScreen("missing"), std::invalid_argument);
}

TEST(MultiWindowLayoutControllerTest, DragOfANestedOnlyChildAndItsCancellation) {
  int removed = 0;
  auto lone = win("B", 1);
  lone->data()->onRemoved = [&] { ++removed; };
  MultiWindowLayoutControllerCubit cubit(
      box(O::horizontal, 1, {win("A", 0.3), box(O::vertical, 0.3, {lone}), win("C", 0.4)}));
  const auto original = cubit.state();
  cubit.onWindowDragStarted("B");
  ASSERT_TRUE(cubit.state().dragInfo);
  EXPECT_EQ(ids(cubit.state().elements), (QStringList{"A", "C"}));
  EXPECT_EQ(rates(cubit.state().elements), (std::vector<double>{0.3, 0.4}));
  EXPECT_EQ(cubit.state().dragInfo->draggedNode->def().elementId, "B");
  EXPECT_EQ(removed, 1);
  cubit.onWindowDragCancelled();
  EXPECT_EQ(cubit.state(), original);
  cubit.onWindowDragCancelled();
  EXPECT_EQ(cubit.state(), original);
  // The root and unknown windows cannot be dragged.
  cubit.onWindowDragStarted("missing");
  cubit.onWindowDragStarted(cubit.state().elements->def().elementId);
  EXPECT_EQ(cubit.state(), original);
}

MultiWindowTreeNodePtr child(const MultiWindowLayoutControllerCubit& c, std::initializer_list<int> path) {
  auto node = c.state().elements;
  for (int i : path) node = node->children()[static_cast<std::size_t>(i)];
  return node;
}

TEST(MultiWindowLayoutControllerTest, DropPatterns) {
  {  // split half along the parent's axis: the target's share is halved
    MultiWindowLayoutControllerCubit cubit(box(O::horizontal, 1, {win("T", 0.6), win("X", 0.3), win("D", 0.1)}));
    cubit.onWindowDragStarted("D");
    cubit.onWindowDragCompletedWithSplitHalfPattern("D", WindowSide::right, "T");
    EXPECT_EQ(ids(cubit.state().elements), (QStringList{"T", "D", "X"}));
    const auto r = rates(cubit.state().elements);
    EXPECT_NEAR(r[0], r[1], 1e-12);
    EXPECT_NEAR(r[0] + r[1] + r[2], 1, 1e-12);
    EXPECT_FALSE(cubit.state().dragInfo);
  }
  {  // across the parent's axis the target is wrapped and keeps its old share
    MultiWindowLayoutControllerCubit cubit(box(O::horizontal, 1, {win("T", 0.5), win("X", 0.25), win("D", 0.25)}));
    cubit.onWindowDragStarted("D");
    const double targetRate = child(cubit, {0})->rate();
    cubit.onWindowDragCompletedWithAddToEdgePattern("D", WindowSide::top, "T");
    auto wrapper = child(cubit, {0});
    EXPECT_EQ(wrapper->def().orientation, O::vertical);
    EXPECT_EQ(wrapper->rate(), targetRate);
    EXPECT_EQ(ids(wrapper), (QStringList{"D", "T"}));
    EXPECT_EQ(rates(wrapper), (std::vector<double>{0.5, 0.5}));
    EXPECT_EQ(wrapper->children()[0]->parent(), wrapper);
  }
  {  // add to edge along the axis: everyone shares equally
    MultiWindowLayoutControllerCubit cubit(box(O::horizontal, 1, {win("T", 0.6), win("X", 0.2), win("D", 0.2)}));
    cubit.onWindowDragStarted("D");
    cubit.onWindowDragCompletedWithAddToEdgePattern("D", WindowSide::left, "T");
    EXPECT_EQ(ids(cubit.state().elements), (QStringList{"D", "T", "X"}));
    for (double r : rates(cubit.state().elements)) EXPECT_NEAR(r, 1.0 / 3, 1e-12);
  }
  {  // full length on the left of a vertical root makes a new horizontal root
    MultiWindowLayoutControllerCubit cubit(box(O::vertical, 1, {win("A", 0.4), win("B", 0.3), win("D", 0.3)}));
    const QString rootId = cubit.state().elements->def().elementId;
    cubit.onWindowDragStarted("D");
    cubit.onWindowDragCompletedWithFullLengthPattern("D", WindowSide::left, rootId);
    const auto& root = cubit.state().elements;
    EXPECT_EQ(root->def().orientation, O::horizontal);
    ASSERT_EQ(root->children().size(), 2u);
    EXPECT_EQ(root->children()[0]->def().elementId, "D");
    EXPECT_EQ(root->children()[1]->def().elementId, rootId);
    EXPECT_EQ(rates(root), (std::vector<double>{0.5, 0.5}));
  }
  {  // full length beside a nested node inserts next to it in its parent
    MultiWindowLayoutControllerCubit cubit(
        box(O::horizontal, 1, {win("A", 0.5), box(O::vertical, 0.3, {win("B", 0.5), win("C", 0.5)}), win("D", 0.2)}));
    cubit.onWindowDragStarted("D");
    cubit.onWindowDragCompletedWithFullLengthPattern("D", WindowSide::bottom, "B");
    EXPECT_EQ(ids(child(cubit, {1})), (QStringList{"B", "D", "C"}));
    for (double r : rates(child(cubit, {1}))) EXPECT_NEAR(r, 1.0 / 3, 1e-12);
  }
  MultiWindowLayoutControllerCubit idle(box(O::horizontal, 1, {win("A", 0.5), win("B", 0.5)}));
  EXPECT_THROW(idle.onWindowDragCompletedWithSplitHalfPattern("A", WindowSide::left, "B"), std::logic_error);
  idle.onWindowDragStarted("A");
  const auto dragging = idle.state();
  EXPECT_THROW(idle.onWindowDragCompletedWithFullLengthPattern("A", WindowSide::left, "missing"), std::invalid_argument);
  EXPECT_EQ(idle.state(), dragging);
}

TEST(MultiWindowLayoutControllerTest, ResizeGoesThroughACopyAndReplaceLayoutClearsTheDrag) {
  MultiWindowLayoutControllerCubit cubit(box(O::horizontal, 1, {win("a", 0.5), win("b", 0.5)}));
  const auto before = cubit.state().elements;
  cubit.resize(*before->children()[0], *before->children()[1], 1000, 0.25);
  EXPECT_EQ(rates(cubit.state().elements), (std::vector<double>{0.25, 0.75}));
  EXPECT_EQ(rates(before), (std::vector<double>{0.5, 0.5}));
  EXPECT_THROW(cubit.resize(*win("x", 1), *win("y", 1), 1000, 0.5), std::invalid_argument);
  cubit.onWindowDragStarted("a");
  cubit.replaceLayout(box(O::vertical, 1, {win("p", 2), win("q", 2, true)}));
  EXPECT_FALSE(cubit.state().dragInfo);
  EXPECT_EQ(rates(cubit.state().elements), (std::vector<double>{0.5, 0.5}));
  ASSERT_EQ(cubit.state().tray.size(), 1u);
}

}  // namespace
}  // namespace ostrel_common
