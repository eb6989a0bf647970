#include "annotation_editor/src/editor_3d/view/draw_above_reusable_3d_canvas_view.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>

#include "annotation_editor/src/editor_3d/view/reusable_3d_canvas_view.h"
#include "platform/testing/qt_test_env.h"

namespace annotation_editor {
namespace {

std::shared_ptr<TopLayerWidgetParams> entry(std::uintptr_t id, int order) {
  return std::make_shared<TopLayerWidgetParams>(id, order, nullptr, std::nullopt, QRectF(0, 0, 10, 10), false,
                                                QSizeF(10, 10), 1);
}

TEST(TopLayerRegistryTest, EntriesStackByOrderThenByArrival) {
  struct Case {
    std::vector<std::pair<std::uintptr_t, int>> added;
    std::vector<std::uintptr_t> expected;
  };
  const std::vector<Case> cases = {
      {{{1, 0}, {2, 0}}, {1, 2}},                // equal orders: the later one above
      {{{1, 0}, {2, -100}}, {2, 1}},             // a painter under controls, whatever came first
      {{{1, -100}, {2, 0}, {3, -100}}, {1, 3, 2}},
  };
  for (const auto& c : cases) {
    TopLayerWidgetsRegistry registry;
    for (const auto& [id, order] : c.added) registry.add(entry(id, order));
    std::vector<std::uintptr_t> ids;
    for (const auto& e : registry.entries()) ids.push_back(e->id());
    EXPECT_EQ(ids, c.expected);
  }
  EXPECT_EQ(topLayerInsertionIndex({}, 5), 0u);
  EXPECT_EQ(topLayerInsertionIndex({-100, 0, 0, 10}, 0), 3u);
}

TEST(TopLayerRegistryTest, RemovingAnUnknownIdDoesNotNotify) {
  TopLayerWidgetsRegistry registry;
  int notified = 0;
  auto sub = registry.listen([&] { ++notified; });
  registry.add(entry(1, 0));
  registry.add(entry(2, 0));
  registry.remove(7);
  EXPECT_EQ(notified, 2);
  registry.remove(1);
  EXPECT_EQ(notified, 3);
  ASSERT_EQ(registry.entries().size(), 1u);
  EXPECT_EQ(registry.entries()[0]->id(), 2u);
}

TEST(TopLayerParamsTest, OnlyAPureMoveWithSetLimitsSkipsTheRebuild) {
  auto params = std::make_shared<TopLayerWidgetParams>(1, 0, nullptr, QRectF(0, 0, 100, 100), QRectF(0, 0, 10, 10),
                                                       false, QSizeF(10, 10), 1);
  int rebuilds = 0, moves = 0;
  auto a = params->listen([&] { ++rebuilds; });
  auto b = params->listenMoves([&] { ++moves; });
  params->updateRects(QRectF(5, 5, 10, 10), QSizeF(10, 10), QRectF(0, 0, 100, 100), 1);
  EXPECT_EQ(std::pair(rebuilds, moves), std::pair(0, 1));
  params->updateRects(QRectF(5, 5, 12, 10), QSizeF(12, 10), QRectF(0, 0, 100, 100), 1);  // resized
  params->updateRects(QRectF(6, 5, 12, 10), QSizeF(12, 10), std::nullopt, 1);            // no window
  params->updateRects(QRectF(7, 5, 12, 10), QSizeF(12, 10), std::nullopt, 1);            // still none
  EXPECT_EQ(std::pair(rebuilds, moves), std::pair(3, 1));
  params->updateWindowLimits(std::nullopt);  // unchanged
  EXPECT_EQ(rebuilds, 3);
  params->updateOffstageState(std::nullopt);
  EXPECT_FALSE(params->offstage());
  EXPECT_EQ(rebuilds, 4);
}

class DrawAboveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_.setGeometry(0, 0, 400, 300);
    content_ = new QWidget;
    canvas_ = new Reusable3dCanvasView(content_, MissingContentWatermarkIdentityPolicy::notEnforced, &window_);
    canvas_->setGeometry(0, 0, 400, 300);
    window_.show();
    settle();
  }
  static void settle() {
    for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
  }
  QRect containerGeometry(DrawAboveReusable3dCanvasView* view) {
    auto* container = canvas_->topLayer().containerOf(reinterpret_cast<std::uintptr_t>(view));
    return container && container->isVisible() ? container->geometry() : QRect();
  }

  QWidget window_;
  QWidget* content_ = nullptr;
  Reusable3dCanvasView* canvas_ = nullptr;
};

TEST_F(DrawAboveTest, TheChildIsShownOverThePlaceholderAndFollowsItsMoves) {
  auto* label = new QLabel("Rear");
  auto* view = new DrawAboveReusable3dCanvasView(label, "label", 0, content_);
  view->setGeometry(20, 30, 80, 40);
  view->show();
  settle();
  ASSERT_TRUE(view->isRegistered());
  EXPECT_TRUE(view->testAttribute(Qt::WA_TransparentForMouseEvents)) << "the placeholder takes no input";
  EXPECT_EQ(containerGeometry(view), QRect(20, 30, 80, 40));
  EXPECT_EQ(label->mapTo(canvas_, QPoint(0, 0)), QPoint(20, 30));
  EXPECT_TRUE(label->isVisible());
  EXPECT_FALSE(DrawAboveSourceCopy::isSourceCopy(label)) << "the shown child is the live one";

  const int builds = canvas_->topLayer().buildCount(reinterpret_cast<std::uintptr_t>(view));
  view->move(50, 60);
  settle();
  EXPECT_EQ(label->mapTo(canvas_, QPoint(0, 0)), QPoint(50, 60));
  EXPECT_EQ(canvas_->topLayer().buildCount(reinterpret_cast<std::uintptr_t>(view)), builds + 1)
      << "without a window a move is followed by a rebuild";

  delete view;
  settle();
  EXPECT_TRUE(canvas_->topLayer().registry().entries().empty());
}

TEST_F(DrawAboveTest, InsideAWindowTheChildIsCutToItAndPureMovesAreOnlyFollowed) {
  auto* marker = new ReusableCanvasClientWindowClipMarkerView(nullptr, content_);
  marker->setGeometry(100, 100, 100, 100);
  marker->show();
  auto* view = new DrawAboveReusable3dCanvasView(new QWidget, "half out", 0, marker);
  view->setGeometry(50, 20, 100, 30);  // the right half lies outside the window
  view->show();
  settle();
  EXPECT_EQ(containerGeometry(view), QRect(150, 120, 50, 30));
  const auto id = reinterpret_cast<std::uintptr_t>(view);
  const int builds = canvas_->topLayer().buildCount(id);
  view->move(10, 20);
  settle();
  EXPECT_EQ(canvas_->topLayer().buildCount(id), builds) << "a pure move is followed, not rebuilt";
  EXPECT_EQ(containerGeometry(view), QRect(110, 120, 90, 30));
}

TEST_F(DrawAboveTest, AHiddenWindowTakesTheEntryOutOfTheTopLayer) {
  auto* tab = new QWidget(content_);
  tab->setGeometry(0, 0, 200, 200);
  tab->show();
  auto* child = new QWidget;
  auto* view = new DrawAboveReusable3dCanvasView(child, "tab", 0, tab);
  view->setGeometry(10, 10, 30, 30);
  view->show();
  settle();
  ASSERT_FALSE(containerGeometry(view).isEmpty());
  tab->hide();
  settle();
  EXPECT_TRUE(view->params()->offstage());
  EXPECT_TRUE(containerGeometry(view).isEmpty());
  tab->show();
  settle();
  EXPECT_EQ(containerGeometry(view), QRect(10, 10, 30, 30));
  view->hide();  // the view itself
  settle();
  EXPECT_TRUE(containerGeometry(view).isEmpty());
  view->show();
  settle();
  EXPECT_EQ(containerGeometry(view), QRect(10, 10, 30, 30));
}

TEST_F(DrawAboveTest, EntriesOfHigherOrderAreRaisedAbove) {
  auto* painter = new DrawAboveReusable3dCanvasView(new QWidget, "painter", -100, content_);
  auto* controls = new DrawAboveReusable3dCanvasView(new QWidget, "controls", 0, content_);
  auto* later = new DrawAboveReusable3dCanvasView(new QWidget, "painter 2", -100, content_);
  for (auto* v : {painter, controls, later}) {
    v->setGeometry(0, 0, 50, 50);
    v->show();
  }
  settle();
  const auto& children = canvas_->children();
  const auto indexOf = [&](DrawAboveReusable3dCanvasView* v) {
    return children.indexOf(canvas_->topLayer().containerOf(reinterpret_cast<std::uintptr_t>(v)));
  };
  EXPECT_LT(indexOf(painter), indexOf(later));
  EXPECT_LT(indexOf(later), indexOf(controls)) << "controls stay above every painter";
}

TEST(DrawAboveOutsideCanvasTest, TheChildIsShownInPlace) {
  QWidget window;
  window.resize(100, 100);
  auto* child = new QWidget;
  auto* view = new DrawAboveReusable3dCanvasView(child, "alone", 0, &window);
  view->setGeometry(5, 5, 40, 40);
  window.show();
  QCoreApplication::processEvents();
  EXPECT_FALSE(view->isRegistered());
  EXPECT_EQ(child->parentWidget(), view);
  EXPECT_EQ(child->geometry(), QRect(0, 0, 40, 40));
  EXPECT_FALSE(view->testAttribute(Qt::WA_TransparentForMouseEvents));
  EXPECT_EQ(view->params(), nullptr);
}

}  // namespace
}  // namespace annotation_editor
