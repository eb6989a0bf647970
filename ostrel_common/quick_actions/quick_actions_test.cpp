#include "ostrel_common/quick_actions/quick_actions.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>

#include "ostrel_common/multi_windows/multi_window_view.h"
#include "ostrel_common/multi_windows/testing/multi_window_test_trees.h"

namespace ostrel_common {
namespace {

QuickAction action(const QString& label) { return {{QVariant(label)}, label, {}, {}, {}}; }

std::vector<QuickAction> offering(const QString& label) { return {action(label)}; }

QStringList labels(const std::vector<QuickAction>& actions) {
  QStringList out;
  for (const auto& a : actions) out << a.label;
  return out;
}

void drain() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

TEST(QuickActionTest, EveryWordMustBeFoundInTheLabelOrAKeyword) {
  const auto hide = action("Hide 3D cuboids");
  EXPECT_TRUE(hide.matches("hide  CUBOIDS"));
  EXPECT_TRUE(hide.matches("cuboids hide"));
  EXPECT_FALSE(hide.matches("hide polylines"));
  EXPECT_TRUE(hide.matches("   "));
  QuickAction tagged = action("Next frame");
  tagged.keywords = {"step"};
  EXPECT_TRUE(tagged.matches("step next"));
}

TEST(QuickActionsRegistryTest, TheMostRecentSourceOfAnIdWinsAndChangesAreCoalesced) {
  QuickActionsRegistry registry;
  int notifications = 0;
  registry.addListener([&] { ++notifications; });
  QWidget context;
  auto a = registry.registerSource([](QWidget*) { return offering("A"); }, [&] { return &context; }, "annotation_editor");
  auto b = registry.registerSource([](QWidget*) { return offering("B"); }, [&] { return &context; }, "annotation_editor");
  auto c = registry.registerSource([](QWidget*) { return offering("C"); }, [&] { return &context; });
  c->dispose();
  drain();
  EXPECT_EQ(notifications, 1);
  EXPECT_EQ(labels(registry.currentActions()), QStringList{"B"});
  a->markInteracted();
  EXPECT_EQ(labels(registry.currentActions()), QStringList{"A"});
  a->dispose();
  EXPECT_EQ(labels(registry.currentActions()), QStringList{"B"});
  b->setVisible(false);
  EXPECT_FALSE(registry.hasVisibleSources());
  EXPECT_TRUE(registry.currentActions().empty());
}

TEST(QuickActionsRegistryTest, WindowsHeldOffScreenOfferNothing) {
  QuickActionsRegistry registry;
  auto* content = new QWidget;
  auto* scope = new QuickActionsSourceScope(&registry, [](QWidget*) { return offering("Hide 3D cuboids"); }, std::nullopt,
                                            content);
  auto root = testing_trees::box(MultiWindowElementOrientation::horizontal, 1,
                                 {MultiWindowTreeNode::content("a", nullptr, content, 0.5),
                                  MultiWindowTreeNode::content("b", nullptr, new QWidget, 0.5)});
  MultiWindowLayoutControllerCubit controller(root);
  {
    MultiWindowView view({&controller});
    view.resize(400, 200);
    view.show();
    drain();
    EXPECT_TRUE(registry.hasVisibleSources());
    EXPECT_EQ(labels(registry.currentActions()), QStringList{"Hide 3D cuboids"});
    controller.enterFullScreen("b");
    drain();
    EXPECT_FALSE(registry.hasVisibleSources());
    controller.exitFullScreen();
    drain();
    EXPECT_TRUE(registry.hasVisibleSources());
    // A press inside the scope marks it as the most recently used source.
    const auto before = scope->registration()->stamp();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), scope->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::LeftButton, {});
    QCoreApplication::sendEvent(scope, &press);
    EXPECT_GT(scope->registration()->stamp(), before);
  }
  controller.state().elements->disposeRecursively();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(registry.hasVisibleSources());
}

}  // namespace
}  // namespace ostrel_common
