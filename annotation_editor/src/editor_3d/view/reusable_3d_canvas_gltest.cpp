// Two clients of one shared canvas, each drawing large points of its own colour right up to the
// edges of its view, must land in their own rectangles and nowhere else; a client inside a
// window marker is cut to the window.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QTest>
#include <QWidget>

#include "annotation_editor/src/editor_3d/view/reusable_3d_canvas.h"
#include "annotation_editor/src/editor_3d/view/reusable_3d_canvas_view.h"
#include "platform/async/fake_time.h"
#include "platform/scene3d/gl_renderer.h"
#include "platform/scene3d/material.h"
#include "platform/scene3d/objects.h"
#include "platform/testing/gl/offscreen_gl_context.h"

namespace annotation_editor {
namespace {

using namespace platform::scene3d;
constexpr int kW = 100, kH = 60;

class NoBridge final : public Reusable3dCanvasGlBridge {
 public:
  void activate() override {}
  QCoro::Task<> present() override {
    ++presented;
    co_return;
  }
  int presented = 0;
};

// A 5 x 5 grid of 12-pixel points spanning the camera's whole view, edges included: without
// clipping, the edge points would spill out of the client's rectangle.
std::shared_ptr<Scene> pointsScene(const Vec3& color) {
  std::vector<float> positions;
  for (int i = 0; i <= 4; ++i)
    for (int j = 0; j <= 4; ++j) positions.insert(positions.end(), {i * 0.5f - 1, j * 0.5f - 1, 0});
  auto geometry = std::make_shared<BufferGeometry>();
  geometry->setAttribute("position", std::make_shared<BufferAttribute>(positions, 3));
  auto material = std::make_shared<PointsMaterial>();
  material->size = 12;
  material->sizeAttenuation = false;
  material->color = color;
  auto scene = std::make_shared<Scene>();
  scene->add(std::make_shared<Points>(geometry, material));
  return scene;
}

class SharedCanvasGlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(gl_.makeCurrent()) << "no GL 3.3 core context";
    ASSERT_TRUE(renderer_.initialize());
    target_ = std::make_unique<RenderTarget>(kW, kH);
  }
  void TearDown() override {
    // The state's watermark frees its GL objects on disposal, while the context is current.
    if (ready_) ready_->dispose();
    renderer_.releaseResources();
    target_.reset();
    gl_.doneCurrent();
  }

  std::shared_ptr<Reusable3dCanvasClient> addClient(QWidget* context, QRectF rect, const Vec3& color, int priority = 0) {
    auto camera = std::make_shared<OrthographicCamera>(-1, 1, 1, -1, 0.1, 10);
    camera->position = Vec3(0, 0, 5);
    auto viewport = std::make_shared<ScreenSpaceViewportInfo>();
    viewport->updateFromPointAndSize(rect.left(), rect.top(), rect.width(), rect.height());
    auto client = std::make_shared<Reusable3dCanvasClient>();
    client->priority = priority;
    client->scene = pointsScene(color);
    client->cameraRenderingInfo = std::make_shared<CameraRenderingInfo>(viewport, camera);
    client->contextGetter = [context] { return context; };
    notifier_.value()->addClient(client);
    return client;
  }

  // Builds the ready state over the registered clients and draws its first frame.
  QImage drawFrame(std::function<QPointF(QPointF)> toLocal = nullptr,
                   MissingContentWatermarkIdentityPolicy policy = MissingContentWatermarkIdentityPolicy::notEnforced) {
    ReadyToUseReusable3dCanvasDependencies deps;
    deps.timers = &timers_;
    deps.registry = &registry_;
    ready_ = std::make_shared<ReadyToUseReusable3dCanvasControllerState>(
        notifier_.value()->sharedClients(), std::move(toLocal), kW, kH, policy, Reusable3dCanvasGpu{&renderer_, target_.get(), &bridge_, 1},
        deps);
    ready_->bindNotifier(&notifier_);
    notifier_.set(ready_);
    timers_.flush();
    return renderer_.readPixels(*target_).convertToFormat(QImage::Format_RGBA8888);
  }

  platform::testing::OffscreenGlContext gl_;
  GlRenderer renderer_;
  std::unique_ptr<RenderTarget> target_;
  platform::FakeClock clock_;
  platform::FakeTimerService timers_{clock_};
  ostrel_common::ContentWatermarkRegistry registry_;
  Reusable3dCanvasControllerStateNotifier notifier_;
  NoBridge bridge_;
  std::shared_ptr<ReadyToUseReusable3dCanvasControllerState> ready_;
};

enum class Ink { none, red, green, black, other };
Ink inkAt(const QImage& image, int x, int y) {
  const QColor c = image.pixelColor(x, y);
  if (c.alpha() == 0) return Ink::none;
  if (c.red() > 200 && c.green() < 50 && c.blue() < 50) return Ink::red;
  if (c.green() > 200 && c.red() < 50 && c.blue() < 50) return Ink::green;
  if (c.alpha() == 255 && c.red() == 0 && c.green() == 0 && c.blue() == 0) return Ink::black;
  return Ink::other;
}

// Every pixel inside `rect` is `inside` or blank and at least one is `inside`; none outside all
// of `rects` is drawn.
void expectInkOnlyIn(const QImage& image, const std::vector<std::pair<QRect, Ink>>& rects) {
  std::map<Ink, int> seen;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const Ink ink = inkAt(image, x, y);
      const auto owner = std::find_if(rects.begin(), rects.end(), [&](const auto& r) { return r.first.contains(x, y); });
      if (owner == rects.end()) {
        ASSERT_EQ(ink, Ink::none) << "drawn outside every client at " << x << "," << y;
      } else {
        ASSERT_TRUE(ink == owner->second || ink == Ink::none) << "wrong ink at " << x << "," << y;
        if (ink == owner->second) ++seen[ink];
      }
    }
  for (const auto& [rect, ink] : rects) EXPECT_GT(seen[ink], 20) << "client not drawn in its rectangle";
}

TEST_F(SharedCanvasGlTest, EachClientLandsInItsOwnRectangleAndNowhereElse) {
  QWidget context;
  addClient(&context, QRectF(10, 10, 30, 30), Vec3(1, 0, 0));
  addClient(&context, QRectF(60, 20, 30, 30), Vec3(0, 1, 0));
  const QImage image = drawFrame();
  EXPECT_EQ(bridge_.presented, 1);
  expectInkOnlyIn(image, {{QRect(10, 10, 30, 30), Ink::red}, {QRect(60, 20, 30, 30), Ink::green}});
  EXPECT_EQ(ready_->lastProtectedGpuRects(),
            (std::vector<QRectF>{QRectF(10, kH - 40, 30, 30), QRectF(60, kH - 50, 30, 30)}));
}

TEST_F(SharedCanvasGlTest, HiddenOffstageAndEmptyClientsAreSkippedAndMarkersClip) {
  QWidget window;
  window.setGeometry(0, 0, kW, kH);
  const QPointF origin = window.mapToGlobal(QPointF(0, 0));
  auto* marker = new ReusableCanvasClientWindowClipMarkerView(nullptr, &window);
  marker->setGeometry(50, 0, 20, kH);  // the window cuts the green client at x = 70
  auto* inMarker = new QWidget(marker);
  auto* hiddenTab = new QWidget(&window);
  auto* offstage = new QWidget(hiddenTab);
  hiddenTab->hide();

  addClient(&window, QRectF(origin + QPointF(10, 10), QSizeF(30, 30)), Vec3(1, 0, 0));
  addClient(inMarker, QRectF(origin + QPointF(50, 20), QSizeF(30, 30)), Vec3(0, 1, 0));
  addClient(offstage, QRectF(origin + QPointF(0, 0), QSizeF(kW, kH)), Vec3(0, 0, 1));
  addClient(&window, QRectF(origin + QPointF(0, 0), QSizeF(0, kH)), Vec3(0, 0, 1));
  addClient(&window, QRectF(origin + QPointF(0, 0), QSizeF(kW, kH)), Vec3(0, 0, 1))->visible = false;

  const QImage image = drawFrame([origin](QPointF p) { return p - origin; });
  expectInkOnlyIn(image, {{QRect(10, 10, 30, 30), Ink::red}, {QRect(50, 20, 20, 30), Ink::green}});
  EXPECT_EQ(ready_->lastProtectedGpuRects(),
            (std::vector<QRectF>{QRectF(10, kH - 40, 30, 30), QRectF(50, kH - 50, 20, 30)}));
}

TEST_F(SharedCanvasGlTest, WithoutAnIdentityAnObscuringCanvasBlacksOutExactlyTheDrawnRectangles) {
  QWidget context;
  addClient(&context, QRectF(10, 10, 30, 30), Vec3(1, 0, 0));
  addClient(&context, QRectF(30, 20, 30, 30), Vec3(0, 1, 0));  // overlaps the first
  const QImage image = drawFrame(nullptr, MissingContentWatermarkIdentityPolicy::obscure);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const bool covered = QRect(10, 10, 30, 30).contains(x, y) || QRect(30, 20, 30, 30).contains(x, y);
      ASSERT_EQ(inkAt(image, x, y), covered ? Ink::black : Ink::none) << x << "," << y;
    }
}

// The canvas view on a real window: clients registered through the lookup before the GL
// surface exists are drawn by the first frame, each over its own widget.
TEST(Reusable3dCanvasViewGlTest, ClientsRegisteredBeforeReadyAreDrawnOverTheirWidgets) {
  if (QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "GL widgets need a display (QT_QPA_PLATFORM=xcb)";
  auto* content = new QWidget;
  auto* left = new QWidget(content);
  auto* right = new QWidget(content);
  left->setGeometry(10, 10, 30, 30);
  right->setGeometry(60, 20, 30, 30);
  Reusable3dCanvasView canvas(content, MissingContentWatermarkIdentityPolicy::notEnforced);
  canvas.resize(kW, kH);
  canvas.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));

  auto& notifier = Reusable3dCanvasView::reusable3dCanvasControllerNotifierOf(left);
  EXPECT_EQ(&notifier, &canvas.notifier());
  EXPECT_EQ(Reusable3dCanvasView::reusable3dCanvasControllerNotifierNullableOf(&canvas) , &canvas.notifier());
  QWidget outside;
  EXPECT_EQ(Reusable3dCanvasView::reusable3dCanvasControllerNotifierNullableOf(&outside), nullptr);
  EXPECT_THROW(Reusable3dCanvasView::reusable3dCanvasControllerNotifierOf(&outside), std::logic_error);

  const auto clientOver = [](QWidget* widget, const Vec3& color) {
    auto camera = std::make_shared<OrthographicCamera>(-1, 1, 1, -1, 0.1, 10);
    camera->position = Vec3(0, 0, 5);
    auto viewport = std::make_shared<ScreenSpaceViewportInfo>();
    const QPointF topLeft = widget->mapToGlobal(QPointF(0, 0));
    viewport->updateFromPointAndSize(topLeft.x(), topLeft.y(), widget->width(), widget->height());
    auto client = std::make_shared<Reusable3dCanvasClient>();
    client->scene = pointsScene(color);
    client->cameraRenderingInfo = std::make_shared<CameraRenderingInfo>(viewport, camera);
    client->contextGetter = [widget] { return widget; };
    return client;
  };
  notifier.value()->addClients({clientOver(left, Vec3(1, 0, 0)), clientOver(right, Vec3(0, 1, 0))});

  QElapsedTimer waited;
  waited.start();
  while (!notifier.ready() && waited.elapsed() < 5000) QTest::qWait(10);
  ASSERT_NE(notifier.ready(), nullptr) << "the canvas never became ready";
  notifier.ready()->render();
  QTest::qWait(100);
  const QImage frame = canvas.grabFrame().convertToFormat(QImage::Format_RGBA8888);
  ASSERT_EQ(frame.size(), QSize(kW, kH) * canvas.devicePixelRatioF());
  expectInkOnlyIn(frame, {{QRect(10, 10, 30, 30), Ink::red}, {QRect(60, 20, 30, 30), Ink::green}});
}

}  // namespace
}  // namespace annotation_editor
