#include "annotation_editor/src/editor_3d/view/reusable_3d_canvas.h"

#include <gtest/gtest.h>

#include <QVBoxLayout>

#include <stdexcept>

#include "annotation_editor/src/editor_3d/view/counting_canvas_frames.h"

namespace annotation_editor {
namespace {

using std::chrono::milliseconds;

std::shared_ptr<Reusable3dCanvasClient> client(int priority) {
  auto c = std::make_shared<Reusable3dCanvasClient>();
  c->priority = priority;
  return c;
}

// A ready state whose frames are counted instead of drawn.
class CanvasSchedulingTest : public ::testing::Test {
 protected:
  std::shared_ptr<ReadyToUseReusable3dCanvasControllerState> makeReady(
      std::shared_ptr<Reusable3dCanvasClients> clients = nullptr) {
    return canvas_.makeReady(std::move(clients), 100, 50);
  }

  CountingCanvasFrames canvas_;
  platform::FakeTimerService& timers_ = canvas_.timers;
  int& frames_ = canvas_.frames;
  std::function<void()>& duringFrame_ = canvas_.duringFrame;
};

TEST_F(CanvasSchedulingTest, RequestsInOneTurnGiveOneFrameAndRequestsDuringAFrameOneMore) {
  auto ready = makeReady();  // the constructor asks for the first frame
  for (int i = 0; i < 10; ++i) ready->render();
  EXPECT_EQ(frames_, 0) << "frames are drawn on the next turn, not inside render()";
  timers_.flush();
  EXPECT_EQ(frames_, 1);

  duringFrame_ = [&] {
    duringFrame_ = nullptr;
    for (int i = 0; i < 3; ++i) ready->render();
  };
  ready->render();
  timers_.flush();
  EXPECT_EQ(frames_, 2);
  timers_.advance(milliseconds(16));
  EXPECT_EQ(frames_, 3) << "the requests made during the frame give one frame at the next tick";
  timers_.advance(milliseconds(100));
  EXPECT_EQ(frames_, 3);
  EXPECT_FALSE(ready->isRendering());
}

TEST_F(CanvasSchedulingTest, AFailedFrameIsDroppedAndTheNextRequestDrawsAgain) {
  auto ready = makeReady();
  duringFrame_ = [&] { throw std::runtime_error("lost context"); };
  timers_.flush();
  EXPECT_EQ(frames_, 1);
  EXPECT_FALSE(ready->isRendering()) << "a failed frame must not leave the canvas stuck mid-frame";
  duringFrame_ = nullptr;
  ready->render();
  timers_.flush();
  EXPECT_EQ(frames_, 2);
}

TEST_F(CanvasSchedulingTest, OpenTransitionHoldsFramesBackUntilItEnds) {
  Reusable3dCanvasControllerStateNotifier notifier;
  std::shared_ptr<Reusable3dCanvasControllerState> ready = makeReady(notifier.value()->sharedClients());
  auto* readyState = static_cast<ReadyToUseReusable3dCanvasControllerState*>(ready.get());
  notifier.beginProtectedCanvasTransition();
  readyState->bindNotifier(&notifier);
  notifier.set(ready);
  timers_.flush();
  readyState->render();
  timers_.advance(milliseconds(50));
  EXPECT_EQ(frames_, 0);
  notifier.endProtectedCanvasTransition();
  timers_.flush();
  EXPECT_EQ(frames_, 1);
  EXPECT_EQ(notifier.ready(), readyState);

  readyState->dispose();
  readyState->render();
  readyState->requestNextTickRender();
  timers_.advance(milliseconds(50));
  EXPECT_EQ(frames_, 1) << "nothing is drawn after disposal";
}

TEST_F(CanvasSchedulingTest, ClientsKeepPriorityOrderAndMoveIntoTheReadyState) {
  Reusable3dCanvasControllerStateNotifier notifier;
  const auto a = client(5), b = client(0), c = client(5), d = client(-1);
  notifier.value()->addClients({a, b});
  notifier.value()->addClient(c);
  notifier.value()->addClient(d);
  EXPECT_EQ(notifier.value()->clients(), (Reusable3dCanvasClients{d, b, a, c}))
      << "ascending priority, equal priorities in the order they were added";
  EXPECT_EQ(frames_, 0);

  auto ready = makeReady(notifier.value()->sharedClients());
  EXPECT_EQ(ready->clients(), (Reusable3dCanvasClients{d, b, a, c}));
  timers_.flush();
  ASSERT_EQ(frames_, 1);

  ready->addClient(client(1));
  timers_.flush();
  EXPECT_EQ(frames_, 1) << "adding does not render";

  ready->removeClient(a);
  ready->removeClients({b, nullptr, client(9)});
  ready->removeClient(nullptr);
  EXPECT_EQ(ready->clients().size(), 3u);
  timers_.flush();
  EXPECT_EQ(frames_, 2) << "removals in one turn re-render once";
}

TEST(CanvasGeometryTest, GlobalToLocalKeepsTheGlobalSizeWithinRounding) {
  const auto shift = [](QPointF p) { return p - QPointF(10, 20); };
  EXPECT_EQ(globalRectToLocal(shift, QRectF(15, 25, 30, 40)), QRectF(5, 5, 30, 40));
  const auto wobble = [](QPointF p) { return QPointF(p.x() * (1 + 1e-9), p.y()); };
  EXPECT_EQ(globalRectToLocal(wobble, QRectF(100, 0, 30, 40)).width(), 30.0);
  const auto scale = [](QPointF p) { return p * 2; };
  EXPECT_EQ(globalRectToLocal(scale, QRectF(1, 1, 30, 40)), QRectF(2, 2, 60, 80));
}

TEST(CanvasGeometryTest, OffstageWhenAnyEnclosingWidgetIsHidden) {
  QWidget window;
  auto* outer = new QWidget(&window);
  auto* inner = new QWidget(outer);
  auto* view = new QWidget(inner);
  EXPECT_FALSE(isEffectivelyOffstage(view));
  inner->hide();
  EXPECT_TRUE(isEffectivelyOffstage(view));
  outer->hide();
  inner->show();
  EXPECT_TRUE(isEffectivelyOffstage(view));
  outer->show();
  EXPECT_FALSE(isEffectivelyOffstage(view));
}

TEST(CanvasGeometryTest, WindowLimitsAreTheIntersectionOfEnclosingMarkers) {
  QWidget window;
  window.setGeometry(0, 0, 400, 300);
  auto* outer = new ReusableCanvasClientWindowClipMarkerView(nullptr, &window);
  outer->setGeometry(10, 10, 200, 100);
  auto* inner = new ReusableCanvasClientWindowClipMarkerView(nullptr, outer);
  inner->setGeometry(150, 50, 100, 100);  // sticks out of the outer marker
  auto* view = new QWidget(inner);
  const QPointF origin = window.mapToGlobal(QPointF(0, 0));
  ASSERT_EQ(ReusableCanvasClientWindowClipMarkerView::nearest(view), inner);
  EXPECT_EQ(inner->computeWindowLimits(), QRectF(origin + QPointF(160, 60), QSizeF(50, 50)));
  inner->move(300, 50);  // no overlap with the outer marker any more
  EXPECT_EQ(inner->computeWindowLimits(), std::nullopt);
}

}  // namespace
}  // namespace annotation_editor
