#include "annotation_editor/src/editor_3d/view/render_3d_content_view.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "board/src/board/bloc/board_bloc.h"
#include "board/src/board/view/board.h"
#include "platform/testing/qt_test_env.h"

#include "annotation_editor/src/editor_3d/view/reusable_3d_canvas_view.h"
#include "annotation_editor/src/editor_3d/utils/editor_raycaster.h"
#include "annotation_editor/src/editor_3d/view/counting_canvas_frames.h"
#include "platform/scene3d/objects.h"

namespace annotation_editor {
namespace {

using std::chrono::milliseconds;

class CountingRenderer final : public Render3dContentViewRenderer {
 public:
  Render3dContentViewRendererInitializationResult initialize(std::function<QWidget*()> contextGetter) override {
    ++initializations;
    auto client = std::make_shared<Reusable3dCanvasClient>();
    client->cameraRenderingInfo = std::make_shared<CameraRenderingInfo>(
        std::make_shared<ScreenSpaceViewportInfo>(), std::make_shared<platform::scene3d::PerspectiveCamera>());
    client->contextGetter = std::move(contextGetter);
    return {client};
  }
  void onViewportChanged() override { ++viewportChanges; }
  int initializations = 0;
  int viewportChanges = 0;
};

// A canvas whose ready state counts frames instead of drawing them (no GL needed).
class ContentViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_.setGeometry(0, 0, 300, 200);
    tab_ = new QWidget;
    canvas_ = new Reusable3dCanvasView(tab_, MissingContentWatermarkIdentityPolicy::notEnforced, &window_);
    canvas_->setGeometry(0, 0, 300, 200);
    auto& notifier = canvas_->notifier();
    auto ready = counting_.makeReady(notifier.value()->sharedClients(), 300, 200);
    ready->bindNotifier(&notifier);
    notifier.set(ready);
    // Hidden widgets get their move and resize events only when shown.
    window_.show();
    timers_.flush();
    frames_ = 0;
  }
  int framesAfterTurn() {
    QCoreApplication::processEvents();
    timers_.flush();
    return frames_;
  }

  CountingCanvasFrames counting_;
  platform::FakeTimerService& timers_ = counting_.timers;
  int& frames_ = counting_.frames;
  // Renderers outlive the views bound to them.
  CountingRenderer first_, second_;
  QWidget window_;
  QWidget* tab_ = nullptr;
  Reusable3dCanvasView* canvas_ = nullptr;
};

TEST_F(ContentViewTest, ClientFollowsTheViewRectangleAndRendersOncePerChange) {
  auto& renderer = first_;
  auto* view = new Render3dContentView(&renderer, tab_);
  view->show();
  ASSERT_EQ(renderer.initializations, 1);
  ASSERT_EQ(view->canvasNotifier(), &canvas_->notifier());
  EXPECT_EQ(canvas_->notifier().value()->clients(), (Reusable3dCanvasClients{view->client()}));

  view->setGeometry(20, 30, 100, 50);
  const QPointF origin = tab_->mapToGlobal(QPointF(0, 0));
  const auto& viewport = *view->client()->cameraRenderingInfo->viewport;
  EXPECT_EQ(QRectF(viewport.left, viewport.top, viewport.width, viewport.height),
            QRectF(origin + QPointF(20, 30), QSizeF(100, 50)));
  EXPECT_GT(renderer.viewportChanges, 0);
  EXPECT_EQ(framesAfterTurn(), 1) << "a move and a resize in one turn give one frame";

  renderer.requestRender();
  renderer.requestRender();
  EXPECT_EQ(framesAfterTurn(), 2);

  // The canvas moves: the view's global rectangle follows.
  canvas_->move(5, 0);
  EXPECT_EQ(viewport.left, origin.x() + 25);
  EXPECT_EQ(framesAfterTurn(), 3);
}

TEST_F(ContentViewTest, PanningTheBoardAroundTheViewUpdatesTheViewport) {
  auto bloc = std::make_shared<board::BoardBloc>(board::ScaleConfig{}, board::noViewportCorrection, true);
  std::unique_ptr<board::Board> boardView(board::Board::fromBloc(bloc));
  boardView->resize(300, 200);
  boardView->show();
  platform::testing::waitUntil([&] { return std::holds_alternative<board::BoardReady>(bloc->state()); });
  auto* view = new Render3dContentView(&first_, tab_);
  view->setBoardBloc(bloc.get());
  view->show();
  view->setGeometry(0, 0, 50, 50);
  const int settled = first_.viewportChanges;
  framesAfterTurn();
  frames_ = 0;
  bloc->onPointerScroll(QPointF(10, 10), QPointF(0, -50));
  platform::testing::pumpEvents();
  EXPECT_EQ(first_.viewportChanges, settled + 1);
  EXPECT_EQ(framesAfterTurn(), 0) << "the board change alone does not render; the moved rectangle does";
  delete view;
}

TEST_F(ContentViewTest, SwappingTheRendererReplacesTheClientAndCutsTheOldRenderer) {
  auto& first = first_;
  auto& second = second_;
  auto* view = new Render3dContentView(&first, tab_);
  view->show();
  const auto oldClient = view->client();
  view->setRenderer(&second);
  ASSERT_EQ(second.initializations, 1);
  EXPECT_EQ(canvas_->notifier().value()->clients(), (Reusable3dCanvasClients{view->client()}));
  EXPECT_NE(view->client(), oldClient);
  framesAfterTurn();
  frames_ = 0;
  first.requestRender();
  EXPECT_EQ(framesAfterTurn(), 0) << "the old renderer no longer reaches the view";
  second.requestRender();
  EXPECT_EQ(framesAfterTurn(), 1);

  delete view;
  EXPECT_TRUE(canvas_->notifier().value()->clients().empty());
  second.requestRender();
  EXPECT_EQ(framesAfterTurn(), 2) << "only the removal's own repaint";
}

TEST_F(ContentViewTest, HidingTheWindowAroundTheViewRequestsAFrameEachWay) {
  auto* panel = new QWidget(tab_);
  panel->show();
  auto& renderer = first_;
  auto* view = new Render3dContentView(&renderer, panel);
  framesAfterTurn();
  frames_ = 0;
  std::vector<std::optional<bool>> seen;
  ListensUpstreamOffstageWidget listener(view, [&](std::optional<bool> v) { seen.push_back(v); });
  EXPECT_EQ(listener.value(), false);

  panel->hide();
  EXPECT_EQ(framesAfterTurn(), 1);
  panel->show();
  EXPECT_EQ(framesAfterTurn(), 2);
  EXPECT_EQ(seen, (std::vector<std::optional<bool>>{true, false}));

  panel->resize(10, 10);  // no change of status: no reaction
  framesAfterTurn();
  EXPECT_EQ(seen.size(), 2u);

  QWidget alone;
  ListensUpstreamOffstageWidget top(&alone, nullptr);
  EXPECT_EQ(top.value(), std::nullopt) << "nothing above can hide a window";
}

TEST(ContentHitTest, TakesThePointerOnlyOverAnInteractiveObject) {
  CamerasManager manager([] { return nullptr; }, std::make_shared<Scene>());
  manager.onWidgetRectChanged(QRectF(0, 0, 400, 300));
  EditorRaycaster raycaster;
  raycaster.setCameraProvider(&manager);
  QWidget window;
  window.setGeometry(0, 0, 400, 300);
  RenderEditor3dContentHitTestImplementation box(raycaster, &window);
  box.setGeometry(0, 0, 400, 300);
  const QPointF centre = window.mapFromGlobal(QPointF(200, 150));
  EXPECT_FALSE(box.hitTest(centre));
  EXPECT_TRUE(box.testAttribute(Qt::WA_TransparentForMouseEvents)) << "an empty list never takes the pointer";

  // The camera at the origin looking along +x, and a box ahead of it.
  auto& camera = manager.perspectiveCamera();
  const Rotation initial(camera.rotation().x, camera.rotation().z, camera.rotation().y);
  manager.applyPrimaryCameraState(CameraState(Eigen::Vector3d(0, 0, 0), Rotation(0, 0, 0), 50, initial));
  const platform::scene3d::Vec3 ahead(10, 0.1f, 0.1f);
  auto mesh = std::make_shared<platform::scene3d::Mesh>(platform::scene3d::BufferGeometry::box(1, 1, 1),
                                                        std::make_shared<platform::scene3d::BasicMaterial>());
  mesh->position = ahead;
  mesh->updateMatrixWorld();
  box.setObjects({mesh});
  EXPECT_FALSE(box.testAttribute(Qt::WA_TransparentForMouseEvents));
  EXPECT_TRUE(box.hitTest(window.mapFromGlobal(QPointF(200, 150))));
  EXPECT_FALSE(box.hitTest(window.mapFromGlobal(QPointF(5, 5))));
}

}  // namespace
}  // namespace annotation_editor
