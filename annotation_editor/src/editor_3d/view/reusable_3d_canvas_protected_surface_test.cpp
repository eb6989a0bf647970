#include "annotation_editor/src/editor_3d/view/reusable_3d_canvas_protected_surface.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <limits>

#include "annotation_editor/src/editor_3d/view/counting_canvas_frames.h"
#include "annotation_editor/src/editor_3d/view/reusable_3d_canvas_view.h"

namespace annotation_editor {
namespace {

TEST(ProtectedScissorTest, OnlyTheUsablePartInsideTheCanvasIsWatermarked) {
  const auto identity = [](QPointF p) { return p; };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    QRectF global;
    std::optional<QRectF> window;
    double canvasW, canvasH;
    std::optional<QRectF> expected;  // GL space
  };
  for (const auto& c : std::vector<Case>{
           {{10, 10, 20, 20}, std::nullopt, 100, 100, QRectF(10, 70, 20, 20)},
           {{90, 0, 20, 10}, std::nullopt, 100, 100, QRectF(90, 90, 10, 10)},  // partly outside
           {{10, 10, 20, 20}, QRectF(0, 0, 20, 100), 100, 100, QRectF(10, 70, 10, 20)},
           {{nan, 10, 20, 20}, std::nullopt, 100, 100, std::nullopt},
           {{10, 10, 0, 20}, std::nullopt, 100, 100, std::nullopt},
           {{10, 10, 20, 20}, std::nullopt, 0, 100, std::nullopt},
           {{200, 10, 20, 20}, std::nullopt, 100, 100, std::nullopt}}) {
    EXPECT_EQ(reusable3dCanvasProtectedFlutterSurfaceScissorRect(identity, c.global, c.window, c.canvasH, c.canvasW),
              c.expected)
        << c.global.x() << "," << c.global.width();
  }
}

class ProtectedSurfaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_.setGeometry(0, 0, 300, 200);
    content_ = new QWidget;
    canvas_ = new Reusable3dCanvasView(content_, MissingContentWatermarkIdentityPolicy::notEnforced, &window_);
    canvas_->setGeometry(0, 0, 300, 200);
    surface_ = new Reusable3dCanvasProtectedFlutterSurface(
        [this](bool watermarked) {
          built_.push_back(watermarked);
          return new QWidget;
        },
        "panel", content_);
    surface_->setGeometry(10, 10, 100, 50);
    window_.show();
    QCoreApplication::processEvents();
    auto& notifier = canvas_->notifier();
    auto ready = counting_.makeReady(notifier.value()->sharedClients(), 300, 200);
    ready->bindNotifier(&notifier);
    notifier.set(ready);
  }
  // One turn of the event loop and one display tick.
  void frame() {
    QCoreApplication::processEvents();
    counting_.timers.flush();
    counting_.timers.advance(std::chrono::milliseconds(16));
  }

  CountingCanvasFrames counting_;
  QWidget window_;
  QWidget* content_ = nullptr;
  Reusable3dCanvasView* canvas_ = nullptr;
  Reusable3dCanvasProtectedFlutterSurface* surface_ = nullptr;
  std::vector<bool> built_;
};

TEST_F(ProtectedSurfaceTest, APresentedFrameHandsTheWatermarkToTheCanvas) {
  EXPECT_FALSE(surface_->canvasWatermarked());
  frame();
  EXPECT_TRUE(surface_->canvasWatermarked());
  EXPECT_EQ(built_, (std::vector<bool>{false, true}));
  EXPECT_EQ(canvas_->notifier().protectedFlutterRegions().size(), 1u);
  canvas_->notifier().addProtectedFlutterRegion(surface_->region());
  EXPECT_EQ(canvas_->notifier().protectedFlutterRegions().size(), 1u) << "registered once";
}

TEST_F(ProtectedSurfaceTest, AMoveDuringTheFrameIsAcknowledgedOnlyByTheNextFrame) {
  frame();
  ASSERT_TRUE(surface_->canvasWatermarked());
  counting_.duringFrame = [this] {
    counting_.duringFrame = nullptr;
    surface_->move(40, 40);
  };
  canvas_->notifier().invalidateProtectedFlutterRegionForLayout(surface_->region());
  EXPECT_FALSE(surface_->canvasWatermarked()) << "invalidated at once";
  const int frames = counting_.frames;
  QCoreApplication::processEvents();
  counting_.timers.flush();
  EXPECT_EQ(counting_.frames, frames + 1);
  EXPECT_FALSE(surface_->canvasWatermarked()) << "that frame watermarked the old rectangle";
  counting_.timers.advance(std::chrono::milliseconds(16));
  EXPECT_EQ(counting_.frames, frames + 2) << "the move asked for the next tick's frame";
  EXPECT_TRUE(surface_->canvasWatermarked());
}

TEST_F(ProtectedSurfaceTest, ACanvasTransitionFallsBackToTheViewsOwnWatermark) {
  frame();
  ASSERT_TRUE(surface_->canvasWatermarked());
  const int frames = counting_.frames;
  canvas_->notifier().beginProtectedCanvasTransition();
  EXPECT_FALSE(surface_->canvasWatermarked());
  frame();
  EXPECT_EQ(counting_.frames, frames) << "no frame while the canvas resizes";
  canvas_->notifier().endProtectedCanvasTransition();
  frame();
  EXPECT_EQ(counting_.frames, frames + 1);
  EXPECT_TRUE(surface_->canvasWatermarked());
}

TEST_F(ProtectedSurfaceTest, AHiddenRegionIsNeitherWatermarkedNorAcknowledged) {
  frame();
  surface_->hide();
  canvas_->notifier().updateProtectedFlutterRegionVisibility(surface_->region(), true);
  frame();
  EXPECT_FALSE(surface_->region()->acknowledged());
  surface_->show();
  canvas_->notifier().updateProtectedFlutterRegionVisibility(surface_->region(), false);
  frame();
  EXPECT_TRUE(surface_->region()->acknowledged());
}

}  // namespace
}  // namespace annotation_editor
