#include "board/src/board/view/zoomable_media_canvas.h"

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QWheelEvent>

#include "platform/testing/qt_test_env.h"

namespace board {
namespace {

using platform::testing::pumpEvents;
using platform::testing::waitUntil;

TEST(MediaCanvasViewport, TextForm) {
  EXPECT_EQ((MediaCanvasViewport{1.5, -12.34, 40}).serialize(), "1.50,-12.3,40.0");
  EXPECT_EQ((MediaCanvasViewport{2, 0.05, 0}).serialize(), "2.00,0.1,0.0");
  EXPECT_EQ(MediaCanvasViewport::tryParse("1.50,-12.3,40.0"), (MediaCanvasViewport{1.5, -12.3, 40}));
  EXPECT_EQ(MediaCanvasViewport::tryParse("2 , 3 , 4"), (MediaCanvasViewport{2, 3, 4}));
  EXPECT_EQ(MediaCanvasViewport::tryParse("1e1,-.5,+2"), (MediaCanvasViewport{10, -0.5, 2}));
  for (const char* bad : {"", "1,2", "1,2,3,4", "a,1,2", "0,1,2", "-1,1,2", "NaN,1,2", "1,Infinity,2", "0x10,1,2", "1,,2"}) {
    EXPECT_FALSE(MediaCanvasViewport::tryParse(bad)) << bad;
  }
}

TEST(ZoomableMediaCanvas, FitGeometry) {
  const auto fit = ZoomableMediaCanvas::centredFit(QSizeF(1000, 500), QSizeF(800, 800));
  ASSERT_TRUE(fit);
  EXPECT_EQ(*fit, QRectF(0, -250, 1000, 1000));
  EXPECT_DOUBLE_EQ(BoardBloc::fitMatrix(*fit, QSizeF(800, 800)).maxScaleOnAxis(), 0.792);
  EXPECT_FALSE(ZoomableMediaCanvas::centredFit(QSizeF(0, 500), QSizeF(800, 800)));
  EXPECT_FALSE(ZoomableMediaCanvas::centredFit(QSizeF(10, 10), QSizeF(0, 800)));
  // A stored view fits back exactly.
  const MediaCanvasViewport stored{2, 10, 20};
  const Matrix4 m = BoardBloc::fitMatrix(ZoomableMediaCanvas::viewFromStored(stored, QSizeF(640, 480)), QSizeF(640, 480));
  EXPECT_NEAR(m.maxScaleOnAxis(), 2, 1e-12);
  EXPECT_NEAR(m.translationX(), 10, 1e-9);
  EXPECT_NEAR(m.translationY(), 20, 1e-9);
  // Limits: a tenth to ten times the fitted area.
  const ScaleConfig limits = ZoomableMediaCanvas::scaleLimits(QSizeF(1000, 500), QSizeF(800, 800), 10, 0.1);
  EXPECT_DOUBLE_EQ(limits.minSize.width(), 100);
  EXPECT_DOUBLE_EQ(limits.maxSize.height(), 10000);
}

class ZoomableMediaCanvasTest : public platform::testing::QtTest {
 protected:
  std::unique_ptr<ZoomableMediaCanvas> make(std::optional<MediaCanvasViewport> initial) {
    ZoomableMediaCanvas::Config config;
    config.mediaSize = QSizeF(1000, 500);
    config.child = [](QPainter&, QSizeF) {};
    config.contentKey = &contentKey_;
    config.initialViewport = initial;
    config.onViewportChanged = [this](MediaCanvasViewport v) { reported_.push_back(v); };
    config.onContentChanged = [this](const void*) { ++contentChanges_; };
    auto canvas = std::make_unique<ZoomableMediaCanvas>(config);
    canvas->resize(800, 800);
    canvas->show();
    settle(*canvas);
    return canvas;
  }
  void settle(ZoomableMediaCanvas& canvas) {
    waitUntil([&] { return std::holds_alternative<BoardReady>(canvas.bloc().state()); });
    pumpEvents(30);
  }
  static const BoardTransformation& view(const ZoomableMediaCanvas& canvas) {
    return std::get<BoardReady>(canvas.bloc().state()).transformation;
  }
  int contentKey_ = 0;
  std::vector<MediaCanvasViewport> reported_;
  int contentChanges_ = 0;
};

TEST_F(ZoomableMediaCanvasTest, StartsFittedAndFollowsResizesUntilTheUserZooms) {
  auto canvas = make(MediaCanvasViewport::fit());
  EXPECT_NEAR(view(*canvas).canvasScale(), 0.792, 1e-12);
  EXPECT_TRUE(canvas->fitMode());
  EXPECT_TRUE(reported_.empty());
  canvas->resize(400, 800);
  settle(*canvas);
  EXPECT_NEAR(view(*canvas).canvasScale(), 0.396, 1e-12);
  EXPECT_TRUE(reported_.empty());

  canvas->bloc().onPointerScroll(canvas->board().mapToGlobal(QPointF(100, 100)), QPointF(0, -100));
  pumpEvents(10);
  EXPECT_FALSE(canvas->fitMode());
  ASSERT_EQ(reported_.size(), 1u);
  const double zoomed = view(*canvas).canvasScale();
  canvas->resize(600, 800);
  settle(*canvas);
  EXPECT_DOUBLE_EQ(view(*canvas).canvasScale(), zoomed);

  // A double tap goes back to the fit and reports it once.
  reported_.clear();
  QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(5, 5), canvas->board().mapToGlobal(QPointF(5, 5)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&canvas->board(), &twice);
  pumpEvents(30);
  ASSERT_EQ(reported_.size(), 1u);
  EXPECT_EQ(reported_[0], MediaCanvasViewport::fit());
  EXPECT_TRUE(canvas->fitMode());
  EXPECT_NEAR(view(*canvas).canvasScale(), 0.99 * 0.6, 1e-12);
  EXPECT_EQ(contentChanges_, 1);
}

TEST_F(ZoomableMediaCanvasTest, StoredViewIsRestoredAndKeptOnResize) {
  auto canvas = make(MediaCanvasViewport{2, 10, 20});
  EXPECT_NEAR(view(*canvas).canvasScale(), 2, 1e-12);
  EXPECT_NEAR(view(*canvas).matrix().translationX(), 10, 1e-9);
  EXPECT_NEAR(view(*canvas).matrix().translationY(), 20, 1e-9);
  EXPECT_FALSE(canvas->fitMode());
  canvas->resize(500, 700);
  settle(*canvas);
  EXPECT_NEAR(view(*canvas).canvasScale(), 2, 1e-12);
  EXPECT_NEAR(view(*canvas).matrix().translationX(), 10, 1e-9);
  EXPECT_TRUE(reported_.empty());
}

}  // namespace
}  // namespace board
