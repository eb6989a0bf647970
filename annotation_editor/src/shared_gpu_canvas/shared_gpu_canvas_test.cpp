#include <gtest/gtest.h>

#include "annotation_editor/src/shared_gpu_canvas/shared_gpu_canvas_view.h"
#include "annotation_editor/src/shared_gpu_canvas/webgl/webgl_backend.h"
#include "platform/testing/task_runner.h"

namespace annotation_editor::shared_gpu_canvas {
namespace {

class TestClient final : public BaseViewportClient {
 public:
  TestClient(std::string id, Camera camera, int order = 0) : id_(std::move(id)), camera_(std::move(camera)), order_(order) {}
  std::string id() const override { return id_; }
  Camera camera() const override { return camera_; }
  std::vector<std::shared_ptr<const RenderableDescriptor>> renderables() const override { return renderables_; }
  QColor clearColor() const override { return QColor(0, 0, 0, 0); }
  int drawOrder() const override { return order_; }
  std::vector<std::shared_ptr<const RenderableDescriptor>> renderables_;

 private:
  std::string id_;
  Camera camera_;
  int order_;
};

std::string failureOf(const std::function<void()>& run) {
  try {
    run();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

TEST(SharedCanvasBackendTest, OnlyTheGlPathExistsHere) {
  struct Case {
    BackendPreference preference;
    std::optional<BackendType> chosen;
  };
  for (const auto& c : std::vector<Case>{{BackendPreference::automatic, BackendType::webgl},
                                         {BackendPreference::forceWebGL, BackendType::webgl},
                                         {BackendPreference::forceWebGPU, std::nullopt}}) {
    std::optional<BackendType> chosen;
    const auto failure = failureOf([&] { chosen = platform::testing::run(SharedCanvasController::selectBackend(c.preference)); });
    EXPECT_EQ(chosen, c.chosen);
    if (!c.chosen) EXPECT_EQ(failure, "WebGPU is not supported in this browser");
  }
  EXPECT_FALSE(platform::testing::run(isWebGPUSupported()));
  EXPECT_EQ(failureOf([] { platform::testing::run(createBackend(BackendType::webgpu, nullptr)); }),
            "WebGPU is only available on web platforms");
}

TEST(SharedCanvasViewportTest, LogicalRectsBecomePhysicalPixelsAndFitTheCamera) {
  auto ortho = std::make_shared<OrthographicCamera>(-10);
  TestClient client("box", ortho);
  client.updateViewportFromLogicalRect(QRectF(10.25, 20, 100.3, 50.1), 2);
  EXPECT_DOUBLE_EQ(client.x, 20.5);
  EXPECT_DOUBLE_EQ(client.y, 40);
  EXPECT_EQ(client.width, 200);
  EXPECT_EQ(client.height, 100);
  EXPECT_FLOAT_EQ(ortho->top(), 1.0f) << "four units wide at 2:1";
  client.updateViewportFromLogicalRect(QRectF(0, 0, 0, 50), 1);
  EXPECT_FLOAT_EQ(ortho->top(), 1.0f) << "no aspect without a width";
}

// Records the clients it is asked to draw.
class RecordingBackend final : public RenderingBackend {
 public:
  QCoro::Task<> initialize(int, int, double) override { co_return; }
  void resize(int, int) override {}
  void renderClients(const std::vector<ViewportClient*>& clients) override {
    drawn.clear();
    for (auto* c : clients) drawn.push_back(c->id());
  }
  void clientRemoved(const ViewportClient& client) override { removed.push_back(client.id()); }
  void dispose() override { ++disposals; }
  const QImage* frame() const override { return nullptr; }
  std::vector<std::string> drawn, removed;
  int disposals = 0;
};

TEST(SharedCanvasControllerTest, DrawsLaidOutClientsInDrawOrder) {
  auto backend = std::make_unique<RecordingBackend>();
  auto* recording = backend.get();
  SharedCanvasController controller(std::move(backend), BackendType::webgl);
  auto camera = std::make_shared<PerspectiveCamera>();
  TestClient late("late", camera, 5), early("early", camera, -1), unlaid("unlaid", camera, 0), same("same", camera, 5);
  for (auto* c : {&late, &early, &same}) c->updateViewportFromLogicalRect(QRectF(0, 0, 10, 10), 1);
  controller.clients() = {&late, &early, &unlaid, &same};
  controller.renderFrame();
  EXPECT_EQ(recording->drawn, (std::vector<std::string>{"early", "late", "same"}));
  controller.unregisterClient(&late);
  EXPECT_EQ(recording->removed, (std::vector<std::string>{"late"}));
  EXPECT_EQ(controller.clients().size(), 3u);
  controller.dispose();
  controller.dispose();
  EXPECT_EQ(recording->disposals, 1);
}

TEST(SharedCanvasTopLayerTest, MovesAreFollowedAndADisposedRegistryIgnoresChanges) {
  TopLayerEntry entry(1, nullptr, QRectF(0, 0, 10, 10), QSizeF(10, 10), 1);
  int rebuilds = 0;
  auto sub = entry.listen([&] { ++rebuilds; });
  entry.updateRect(QRectF(5, 5, 10, 10), QSizeF(10, 10), 1);
  EXPECT_EQ(rebuilds, 0);
  entry.updateRect(QRectF(5, 5, 20, 10), QSizeF(20, 10), 1);
  entry.updateRect(QRectF(5, 5, 20, 10), QSizeF(20, 10), 2);
  EXPECT_EQ(rebuilds, 2);

  TopLayerRegistry registry;
  for (std::uintptr_t id : {1u, 2u, 3u}) registry.add(std::make_shared<TopLayerEntry>(id, nullptr, QRectF(), QSizeF(), 1));
  registry.remove(2);
  ASSERT_EQ(registry.entries().size(), 2u);
  EXPECT_EQ(registry.entries()[0]->id(), 1u);
  EXPECT_EQ(registry.entries()[1]->id(), 3u);
  registry.dispose();
  registry.add(std::make_shared<TopLayerEntry>(4, nullptr, QRectF(), QSizeF(), 1));
  registry.remove(1);
  EXPECT_TRUE(registry.entries().empty());
}

TEST(WebGLPolylineHandleTest, HandlesFollowDescriptorsByIndexAndTouchOnlyWhatChanged) {
  WebGLBackend backend(nullptr);
  TestClient client("lines", std::make_shared<OrthographicCamera>(-10));
  const auto points = std::make_shared<const std::vector<QVector3D>>(std::vector<QVector3D>{{0, 0, 0}, {1, 0, 0}});
  const auto line = [&](QColor color, PolylineDescriptor::Points p, QMatrix4x4 m = QMatrix4x4()) {
    return std::make_shared<const PolylineDescriptor>(std::move(p), color, m);
  };
  client.renderables_ = {line(Qt::red, points), line(Qt::green, points), line(Qt::blue, points)};
  backend.syncClientData(client);
  ASSERT_EQ(backend.handleCount("lines"), 3u);
  auto* first = backend.handle("lines", 0);
  EXPECT_EQ(first->line()->geometry->attribute("position")->count(), 2);

  client.renderables_ = {line(Qt::yellow, points)};  // same list, equal matrix
  backend.syncClientData(client);
  EXPECT_EQ(backend.handleCount("lines"), 1u);
  EXPECT_EQ(backend.handle("lines", 0), first) << "the first handle is kept";
  EXPECT_EQ(first->pointUploads(), 1);
  EXPECT_EQ(first->matrixWrites(), 1);

  QMatrix4x4 moved;
  moved.translate(1, 2, 3);
  client.renderables_ = {line(Qt::yellow, std::make_shared<const std::vector<QVector3D>>(*points), moved)};
  backend.syncClientData(client);
  EXPECT_EQ(first->pointUploads(), 2) << "a new list is uploaded again";
  EXPECT_EQ(first->matrixWrites(), 2);
  EXPECT_DOUBLE_EQ(first->line()->matrix(1, 3), 2);
  backend.dispose();
  backend.dispose();
}

TEST(WebGLBackendTest, TextureRectsCountFromTheBottomAndDrawingNeedsInitialisation) {
  EXPECT_EQ(textureRect(QRect(0, 0, 200, 100), 800), QRect(0, 700, 200, 100));
  QMatrix4x4 a, b;
  EXPECT_TRUE(matricesEqual(a, b));
  b(0, 3) = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(matricesEqual(b, b)) << "a NaN entry never equals";
  WebGLBackend backend(nullptr);
  EXPECT_EQ(failureOf([&] { backend.renderClients({}); }), "WebGLBackend not initialized. Call initialize() first.");
  EXPECT_EQ(failureOf([&] { backend.resize(1, 1); }), "WebGLBackend not initialized. Call initialize() first.");
}

}  // namespace
}  // namespace annotation_editor::shared_gpu_canvas
