// The shared GPU canvas end to end: a viewport's polyline lands in the viewport's rectangle of the
// texture, render requests of one turn give one frame, and WebGPU ends in the error view.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include "annotation_editor/src/shared_gpu_canvas/shared_gpu_canvas_view.h"
#include "annotation_editor/src/shared_gpu_canvas/webgl/webgl_backend.h"
#include "platform/async/fake_time.h"
#include "platform/testing/task_runner.h"
#include "platform/testing/qt_test_env.h"

namespace annotation_editor::shared_gpu_canvas {
namespace {

class LineClient final : public BaseViewportClient {
 public:
  std::string id() const override { return "line"; }
  Camera camera() const override { return camera_; }
  std::vector<std::shared_ptr<const RenderableDescriptor>> renderables() const override {
    // A horizontal line through the middle of the view, wider than it.
    static const auto points =
        std::make_shared<const std::vector<QVector3D>>(std::vector<QVector3D>{{-3, 0, 0}, {3, 0, 0}});
    return {std::make_shared<const PolylineDescriptor>(points, QColor(255, 0, 0))};
  }
  QColor clearColor() const override { return QColor(0, 0, 255, 255); }

 private:
  std::shared_ptr<OrthographicCamera> camera_ = std::make_shared<OrthographicCamera>(-10);
};

TEST(SharedGpuCanvasGlTest, AViewportDrawsIntoItsRectangleOnRequest) {
  auto* content = new QWidget;
  auto client = std::make_shared<LineClient>();
  auto* viewport = new SharedGpuViewportWidget(client, nullptr, "line", content);
  viewport->setGeometry(20, 10, 100, 50);
  SharedGpuCanvasView canvas(BackendPreference::automatic, content);
  canvas.resize(200, 100);
  canvas.show();
  ASSERT_TRUE(platform::testing::waitUntil([&] { return canvas.initialized() || canvas.error(); }));
  ASSERT_FALSE(canvas.error()) << *canvas.error();
  ASSERT_TRUE(platform::testing::waitUntil([&] { return viewport->registered() && canvas.framesRendered() > 0; }));
  const int frames = canvas.framesRendered();
  auto request = SharedGpuCanvasView::requestRenderOfOrNull(viewport);
  request();
  request();
  request();
  QCoreApplication::processEvents();
  EXPECT_EQ(canvas.framesRendered(), frames + 1);

  auto* controller = SharedGpuCanvasView::controllerOfOrNull(viewport);
  ASSERT_NE(controller, nullptr);
  const QImage* frame = controller->backend().frame();
  ASSERT_NE(frame, nullptr);
  const double ratio = canvas.devicePixelRatioF();
  const auto at = [&](double x, double y) { return frame->pixelColor(int(x * ratio), int(y * ratio)); };
  EXPECT_EQ(at(5, 5).alpha(), 0) << "outside every viewport the texture is clear";
  EXPECT_EQ(at(30, 20).alpha(), 255) << "the viewport is drawn (or obscured while no identity is known)";
}

TEST(SharedGpuCanvasGlTest, ALineLandsInItsViewportUnderATransparentWatermark) {
  platform::FakeClock clock;
  platform::FakeTimerService timers(clock);
  ostrel_common::ContentWatermarkRegistry registry;
  GpuContentProtectionDependencies deps;
  deps.registry = &registry;
  deps.timers = &timers;
  deps.tileBuilder = [](QString, int) -> QCoro::Task<ostrel_common::ContentWatermarkTileRgba> {
    co_return ostrel_common::ContentWatermarkTileRgba{QByteArray(16 * 16 * 4, '\0'), 16};
  };
  WebGLBackend backend(nullptr, deps);
  platform::testing::run(backend.initialize(200, 800, 1));
  int anchor = 0;
  registry.publish(&anchor, ostrel_common::ContentWatermarkIdentity{"ann@example.com", "s"},
                   [&clock] { return std::optional(clock.nowUtc()); });
  timers.flush();
  LineClient client;
  client.updateViewportFromLogicalRect(QRectF(0, 0, 200, 100), 1);
  backend.renderClients({&client});
  ASSERT_NE(backend.frame(), nullptr);
  const QImage& frame = *backend.frame();
  EXPECT_EQ(frame.pixelColor(10, 10), QColor(0, 0, 255)) << "the top 100 rows hold the viewport";
  EXPECT_EQ(frame.pixelColor(10, 300).alpha(), 0);
  bool lineFound = false;
  for (int y = 47; y <= 53; ++y) lineFound = lineFound || frame.pixelColor(100, y) == QColor(255, 0, 0);
  EXPECT_TRUE(lineFound);
  backend.dispose();
}

TEST(SharedGpuCanvasGlTest, ForcingWebGpuShowsTheErrorView) {
  SharedGpuCanvasView canvas(BackendPreference::forceWebGPU, new QWidget);
  canvas.resize(100, 100);
  canvas.show();
  ASSERT_TRUE(platform::testing::waitUntil([&] { return canvas.error().has_value(); }));
  EXPECT_EQ(*canvas.error(), "WebGPU is not supported in this browser");
  EXPECT_FALSE(canvas.initialized());
}

TEST(DrawAboveSharedGpuCanvasTest, ViewsInsideACanvasRegisterAndLeaveOnlyTheirOwnEntry) {
  QWidget outsideHost;
  auto* alone = new DrawAboveSharedGpuCanvas(new QWidget, &outsideHost);
  EXPECT_EQ(alone->child()->parentWidget(), alone) << "outside a canvas the child stays in place";

  auto* content = new QWidget;
  std::vector<DrawAboveSharedGpuCanvas*> views;
  for (int i = 0; i < 3; ++i) {
    views.push_back(new DrawAboveSharedGpuCanvas(new QWidget, content));
    views.back()->setGeometry(10 * i, 0, 20, 20);
  }
  SharedGpuCanvasView canvas(BackendPreference::forceWebGL, content);
  canvas.resize(100, 100);
  canvas.show();
  for (auto* v : views) v->show();
  ASSERT_TRUE(platform::testing::waitUntil([&] { return canvas.initialized(); }));
  platform::testing::pumpEvents();
  auto* registry = SharedGpuCanvasView::topLayerRegistryOf(views[0]);
  ASSERT_NE(registry, nullptr);
  ASSERT_EQ(registry->entries().size(), 3u);
  EXPECT_TRUE(views[0]->testAttribute(Qt::WA_TransparentForMouseEvents)) << "the placeholder takes no input";
  const auto firstId = registry->entries()[0]->id();
  const auto lastId = registry->entries()[2]->id();
  delete views[1];
  platform::testing::pumpEvents();
  ASSERT_EQ(registry->entries().size(), 2u);
  EXPECT_EQ(registry->entries()[0]->id(), firstId);
  EXPECT_EQ(registry->entries()[1]->id(), lastId);
}

}  // namespace
}  // namespace annotation_editor::shared_gpu_canvas
