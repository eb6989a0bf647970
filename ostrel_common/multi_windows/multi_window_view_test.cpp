#include "ostrel_common/multi_windows/multi_window_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>

#include "ostrel_common/multi_windows/testing/multi_window_test_trees.h"
#include "ostrel_common/multi_windows/window_with_content_frame.h"

namespace ostrel_common {
namespace {

using O = MultiWindowElementOrientation;

MultiWindowTreeNodePtr framed(const QString& id, double rate, WindowWithContentFrameConfig config = {}) {
  config.elementId = id;
  config.titleConfig.title = "Window " + id;
  config.child = new WireframeView;
  return MultiWindowTreeNode::content(id, nullptr, new WindowWithContentFrame(config), rate);
}

struct ViewFixture : ::testing::Test {
  void make(MultiWindowTreeNodePtr root) {
    tree = root;
    controller = std::make_unique<MultiWindowLayoutControllerCubit>(root);
    view = std::make_unique<MultiWindowView>(MultiWindowViewLayoutParams{controller.get()});
    view->resize(800, 400);
    view->show();
  }
  void TearDown() override {
    view.reset();
    if (controller) controller->state().elements->disposeRecursively();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  QWidget* contentOf(const QString& id) {
    return controller->state().elements->findByElementId(id)->def().contentNotifier->view();
  }
  MultiWindowTreeNodePtr tree;
  std::unique_ptr<MultiWindowLayoutControllerCubit> controller;
  std::unique_ptr<MultiWindowView> view;
};

TEST_F(ViewFixture, WindowsArePlacedAndFollowTheLayout) {
  make(testing_trees::box(O::horizontal, 1, {framed("a", 0.25), framed("b", 0.75)}));
  EXPECT_EQ(contentOf("a")->geometry(), QRect(0, 0, 200, 400));
  EXPECT_EQ(contentOf("b")->geometry(), QRect(200, 0, 600, 400));
  controller->enterFullScreen("b");
  EXPECT_EQ(contentOf("b")->geometry(), QRect(0, 0, 800, 400));
  EXPECT_FALSE(contentOf("a")->isVisible());
  controller->exitFullScreen();
  controller->moveToTrayByElementId("a");
  EXPECT_FALSE(contentOf("a")->isVisible());
  EXPECT_EQ(contentOf("b")->geometry(), QRect(0, 0, 800, 400));
}

TEST_F(ViewFixture, AnEmptyLayoutAsksForWindows) {
  make(testing_trees::box(O::vertical, 1, {}));
  auto labels = view->findChildren<QLabel*>();
  bool shown = false;
  for (auto* l : labels) shown |= l->text() == "Add windows" && l->isVisible();
  EXPECT_TRUE(shown);
}

TEST_F(ViewFixture, DraggingAHandleToTheFarEndStopsAtTheMinimumWidth) {
  make(testing_trees::box(O::horizontal, 1, {framed("a", 0.5), framed("b", 0.5)}));
  ASSERT_EQ(view->placement().handles.size(), 2u);
  QWidget* handle = nullptr;
  for (auto* w : view->findChildren<QWidget*>()) {
    if (w->cursor().shape() == Qt::SizeHorCursor && w->isVisible()) handle = w;
  }
  ASSERT_NE(handle, nullptr);
  const QPointF local(2, 10);
  QMouseEvent press(QEvent::MouseButtonPress, local, handle->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton, {});
  QApplication::sendEvent(handle, &press);
  const QPointF far = view->mapToGlobal(QPointF(799, 10));
  QMouseEvent move(QEvent::MouseMove, handle->mapFromGlobal(far), far, Qt::NoButton, Qt::LeftButton, {});
  QApplication::sendEvent(handle, &move);
  const auto& root = controller->state().elements;
  EXPECT_NEAR(root->children()[1]->rate(), 40.0 / 800, 1e-9);
  EXPECT_EQ(contentOf("b")->width(), 40);
}

TEST_F(ViewFixture, DropsOnZonesCallTheControllerAndMissesCancel) {
  make(testing_trees::box(O::horizontal, 1, {framed("a", 0.5), framed("b", 0.5)}));
  const auto original = controller->state();
  view->startWindowDrag("b", "Window b");
  ASSERT_TRUE(controller->state().dragInfo);
  EXPECT_TRUE(view->isDragging());
  // Over the top half of a: the split-half zone lights up.
  view->dragMoveTo({400, 60});
  ASSERT_EQ(view->highlightedZones().size(), 1u);
  EXPECT_EQ(view->placement().zones[view->highlightedZones()[0]].side, WindowSide::top);
  view->dropAt({400, 60});
  // a, alone in the root while b was away, is wrapped with b in a vertical container.
  const auto& root = controller->state().elements;
  EXPECT_FALSE(controller->state().dragInfo);
  ASSERT_EQ(root->children().size(), 1u);
  EXPECT_EQ(root->children()[0]->def().orientation, O::vertical);
  EXPECT_EQ(testing_trees::ids(root->children()[0]), (QStringList{"b", "a"}));
  EXPECT_EQ(contentOf("b")->geometry(), QRect(0, 0, 800, 200));

  view->startWindowDrag("b", "Window b");
  const auto dragging = controller->state();
  view->dropAt({-50, -50});
  EXPECT_FALSE(controller->state().dragInfo);
  EXPECT_EQ(*controller->state().elements, *dragging.dragInfo->elementsBeforeDrag);
  (void)original;
}

TEST_F(ViewFixture, FrameRailMenuAndFullScreenToggle) {
  bool closed = false;
  make(testing_trees::box(O::horizontal, 1,
                          {framed("a", 0.5), framed("b", 0.5, {.showMinimize = false, .showMenuButton = false}),
                           framed("c", 0.5, {.onClose = [&] { closed = true; }})}));
  auto* frameB = static_cast<WindowWithContentFrame*>(contentOf("b"));
  EXPECT_EQ(frameB->findChild<QWidget*>("multi-window-b-minimize"), nullptr);
  EXPECT_EQ(frameB->findChild<QWidget*>("multi-window-b-close"), nullptr);
  EXPECT_EQ(frameB->findChild<QWidget*>("multi-window-b-menu"), nullptr);
  EXPECT_NE(frameB->findChild<QWidget*>("multi-window-b-fullscreen"), nullptr);
  auto* frameC = static_cast<WindowWithContentFrame*>(contentOf("c"));
  ASSERT_NE(frameC->findChild<QWidget*>("multi-window-c-close"), nullptr);

  auto* frameA = static_cast<WindowWithContentFrame*>(contentOf("a"));
  QMenu* menu = frameA->buildMenu();
  ASSERT_EQ(menu->actions().size(), 2);
  menu->actions()[0]->trigger();
  EXPECT_TRUE(frameA->isInFullScreen());
  // Double-clicking the title leaves full screen; a drag cannot start meanwhile.
  auto* title = frameA->findChild<QLabel*>("multi-window-a-title");
  view->startWindowDrag("a", "Window a");
  EXPECT_FALSE(controller->state().dragInfo);
  QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(2, 2), title->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                  Qt::LeftButton, {});
  QApplication::sendEvent(title, &dbl);
  EXPECT_FALSE(frameA->isInFullScreen());
  menu->actions()[1]->trigger();
  EXPECT_TRUE(controller->state().elements->findByElementId("a")->def().minimized);
  delete menu;
  EXPECT_FALSE(closed);
}

TEST(WindowWithContentFrameTest, ATinyFrameGivesTheHeaderAllButOnePixel) {
  WindowWithContentFrame frame({.titleConfig = {"T"}, .elementId = "t", .child = new WireframeView});
  frame.resize(100, 20);
  frame.show();
  EXPECT_EQ(frame.headerHeight(), 19);
  EXPECT_EQ(frame.child()->height(), 0);
  frame.resize(100, 200);
  EXPECT_EQ(frame.headerHeight(), 24);
  EXPECT_EQ(frame.child()->geometry(), QRect(1, 24, 99, 175));
}

}  // namespace
}  // namespace ostrel_common
