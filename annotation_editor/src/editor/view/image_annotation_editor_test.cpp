#include "annotation_editor/src/editor/view/image_annotation_editor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <qcoro/qcorotimer.h>

#include "annotation_editor/src/tools/image_tools_models/image_figures.h"
#include "board/src/board/components/canvas_touches_sender_board_component.h"
#include "board/src/board/components/grid_component.h"
#include "board/src/board/components/image_components.h"
#include "platform/async/shared_future.h"
#include "platform/http/http_client.h"
#include "platform/testing/fake_server.h"
#include "platform/testing/qt_test_env.h"
#include "platform/testing/task_runner.h"
#include "annotation_editor/src/testing/test_tools.h"
#include "board/src/board/view/board.h"

namespace annotation_editor {
namespace {

using platform::testing::waitUntil;

QImage picture(int w, int h) {
  QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::darkCyan);
  return image;
}

ImageFetcher fixedFetcher(QImage image, int* calls = nullptr, bool* fail = nullptr) {
  return [image, calls, fail](QString) -> QCoro::Task<QImage> {
    if (calls) ++*calls;
    if (fail && *fail) throw std::runtime_error("offline");
    co_return image;
  };
}

// Takes the future as a parameter: the fetcher's closure may be gone before the image comes.
QCoro::Task<QImage> awaitImage(platform::SharedFuture<QImage> image) {
  auto waiting = image.get();
  QImage result = co_await std::move(waiting);
  co_return result;
}

Value<Figure> polygonFigure(std::vector<ostrel_common::Offset> points) {
  PolygonFigureAttributes attrs;
  attrs.stroke = StrokeAttributes{Qt::red, 2};
  return makeValue<PolygonFigure>("first", PolygonFigureData{ostrel_common::Polyline2d::fromVerticesPositionsList(true, points), std::nullopt},
                                  attrs);
}

class ImageAnnotationEditorTest : public platform::testing::QtTest {};

TEST_F(ImageAnnotationEditorTest, LoadsThenBuildsBoardAndEditorOnce) {
  ImageAnnotationEditor::Config config;
  config.inputMedia = {"https://images.example/a.png"};
  config.fetcher = fixedFetcher(picture(400, 300));
  std::optional<NetworkImageInputMediaInfo> told;
  ImageAnnotationEditor* view = nullptr;
  bool editorExistedWhenTold = true;
  config.onImageLoaded = [&](std::optional<NetworkImageInputMediaInfo> info) {
    told = info;
    editorExistedWhenTold = view && view->editor();
  };
  ImageAnnotationEditor editor(config);
  view = &editor;
  editor.resize(640, 480);
  editor.show();
  ASSERT_TRUE(waitUntil([&] { return editor.board() && std::holds_alternative<board::BoardReady>(editor.board()->state()); }));
  ASSERT_TRUE(told);
  EXPECT_EQ(told->imageSize(), QSizeF(400, 300));
  EXPECT_FALSE(editorExistedWhenTold);
  const auto& components = std::get<board::BoardReady>(editor.board()->state()).components;
  ASSERT_GE(components.size(), 3u);
  EXPECT_TRUE(dynamic_cast<const board::GridComponent*>(components[0].get()));
  EXPECT_TRUE(dynamic_cast<const board::TransformablePreLoadedImageComponent*>(components[1].get()));
  EXPECT_TRUE(dynamic_cast<const board::CanvasTouchesSenderBoardComponent*>(components[2].get()));
  // The built-in brightness and contrast action is the editor's only action.
  ASSERT_EQ(editor.editor()->state().editorActionStates.size(), 1u);
  EXPECT_EQ(editor.editor()->state().editorActionStates[0]->id(), "TransformImageColorsEditorActionCubit");
  // The editor's view is the board's.
  EXPECT_EQ(editor.editor()->boardTransformation(), editor.boardTransformation());
  // Points are clamped to the image and snapped to pixels.
  EXPECT_EQ(editor.editor()->state().coordinatesProcessor->process({410.6, -3}), QPointF(400, 0));
}

TEST_F(ImageAnnotationEditorTest, HostActionWithTheSameLabelIsNotDuplicated) {
  ImageAnnotationEditor::Config config;
  auto hostAction = std::make_shared<TransformImageColorsEditorActionCubit>();
  config.editorActionConfigs = {{hostAction, {}}};
  config.fetcher = fixedFetcher(picture(10, 10));
  ImageAnnotationEditor editor(config);
  const auto configs = editor.editorActionConfigs();
  ASSERT_EQ(configs.size(), 1u);
  EXPECT_EQ(configs[0].cubit, hostAction);
}

TEST_F(ImageAnnotationEditorTest, EachPressOfTheBuiltInActionOpensTheControlsOnce) {
  ImageAnnotationEditor::Config config;
  config.fetcher = fixedFetcher(picture(10, 10));
  ImageAnnotationEditor editor(config);
  editor.show();
  int opened = 0;
  for (int press = 0; press < 2; ++press) {
    // The controls are a modal sheet: note it and close it from inside its loop.
    QTimer::singleShot(0, [&opened] {
      if (auto* sheet = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        ++opened;
        sheet->reject();
      }
    });
    platform::testing::run(editor.transformColorsAction()->onTriggered());
    QCoreApplication::processEvents();
  }
  EXPECT_EQ(opened, 2);
}

TEST_F(ImageAnnotationEditorTest, FigureToEditFirstIsShownWithRoomAround) {
  struct Case {
    std::vector<ostrel_common::Offset> points;
    std::optional<QRectF> expected;
  };
  const Case cases[] = {
      {{{10, 20}, {30, 20}, {30, 60}}, QRectF(QPointF(-10, -20), QPointF(50, 100))},
      {{{10, 20}, {10, 40}, {10, 60}}, std::nullopt},  // zero width: the first view stays the wrap
  };
  for (const auto& c : cases) {
    ImageAnnotationEditor::Config config;
    config.fetcher = fixedFetcher(picture(400, 300));
    config.figureToEditFirst = polygonFigure(c.points);
    ImageAnnotationEditor editor(config);
    editor.resize(640, 480);
    editor.show();
    ASSERT_TRUE(waitUntil([&] { return editor.board() && std::holds_alternative<board::BoardReady>(editor.board()->state()); }));
    const auto& ready = std::get<board::BoardReady>(editor.board()->state());
    const QSizeF view = ready.transformation.widgetAndWindowSize().widgetRect.size();
    const QRectF expected = c.expected.value_or(QRectF(0, 0, 400, 300));
    EXPECT_EQ(ready.transformation.matrix(), board::BoardBloc::fitMatrix(expected, view));
  }
}

TEST_F(ImageAnnotationEditorTest, FailureOffersRetryAndNothingIsMadeUntilLoaded) {
  int calls = 0;
  bool fail = true;
  int loadedCalls = 0;
  std::vector<EditorCubit*> disposed;
  ImageAnnotationEditor::Config config;
  config.fetcher = fixedFetcher(picture(50, 40), &calls, &fail);
  config.onImageLoaded = [&](auto) { ++loadedCalls; };
  config.lifecycleCallbacks = EditorCubitLifecycleCallbacks<>{{}, [&](EditorCubit* e) { disposed.push_back(e); }, {}};
  {
    ImageAnnotationEditor editor(config);
    ASSERT_TRUE(waitUntil([&] { return editor.loadState() == ImageAnnotationEditor::LoadState::error; }));
    EXPECT_EQ(loadedCalls, 0);
    EXPECT_FALSE(editor.board());
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    EXPECT_FALSE(editor.handleKey(key));
    try {
      editor.boardTransformation();
      FAIL() << "expected a failure";
    } catch (const std::logic_error& error) {
      EXPECT_STREQ(error.what(), "BoardBloc is not initialized. Cannot get board transformation before image loads.");
    }
    fail = false;
    editor.reload();
    ASSERT_TRUE(waitUntil([&] { return editor.editor() != nullptr; }));
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(loadedCalls, 1);
  }
  ASSERT_EQ(disposed.size(), 1u);
  EXPECT_NE(disposed[0], nullptr);
}

TEST_F(ImageAnnotationEditorTest, DisposedBeforeLoadTellsTheHostNothingWasMade) {
  std::vector<EditorCubit*> disposed;
  ImageAnnotationEditor::Config config;
  auto image = platform::SharedFuture<QImage>::pending();
  config.fetcher = [image](QString) { return awaitImage(image); };
  config.lifecycleCallbacks = EditorCubitLifecycleCallbacks<>{{}, [&](EditorCubit* e) { disposed.push_back(e); }, {}};
  { ImageAnnotationEditor editor(config); }
  ASSERT_EQ(disposed.size(), 1u);
  EXPECT_EQ(disposed[0], nullptr);
  // The image arriving after the editor went changes nothing, and no load is left waiting.
  image.complete(picture(10, 10));
  platform::testing::pumpEvents();
  EXPECT_EQ(disposed.size(), 1u);
}

TEST_F(ImageAnnotationEditorTest, BoardTapsReachTheActiveToolThroughTheGestureLayer) {
  ToolStateOptions listening;
  listening.listensToScreenTap = true;
  auto tool = std::make_shared<testing::TestFigureTool>(listening);
  ImageAnnotationEditor::Config config;
  config.fetcher = fixedFetcher(picture(400, 300));
  config.figureTools = {{typeid(PolygonFigure), tool}};
  config.figureToEditFirst = polygonFigure({{100, 100}, {200, 100}, {200, 200}});
  ImageAnnotationEditor editor(config);
  editor.resize(640, 480);
  editor.show();
  ASSERT_TRUE(waitUntil([&] { return editor.board() && std::holds_alternative<board::BoardReady>(editor.board()->state()); }));
  platform::testing::pumpEvents(20);
  auto* boardView = editor.boardView();
  ASSERT_NE(boardView, nullptr);
  ASSERT_TRUE(editor.editor()->state().activeFigureToolState);
  auto* surface = boardView->findChild<QWidget*>("CanvasTouchesSenderBoardComponent::UserTouchesToEditorCubitSender");
  ASSERT_NE(surface, nullptr);
  ASSERT_TRUE(editor.editor()->state().toolListensScreenTap());
  tool->log.clear();
  const QPointF at(20, 20);  // away from the figure
  QMouseEvent press(QEvent::MouseButtonPress, at, boardView->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, at, boardView->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(boardView, &press);
  QCoreApplication::sendEvent(boardView, &release);
  platform::testing::pumpEvents(20);
  EXPECT_NE(std::find(tool->log.begin(), tool->log.end(), "tap"), tool->log.end());
  // Keys go to the editor and on to the active tool.
  QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
  editor.handleKey(key);
  EXPECT_NE(std::find(tool->log.begin(), tool->log.end(), "key"), tool->log.end());
}

TEST(HttpImageFetcher, DecodesImagesAndRefusesFailuresAndOtherSchemes) {
  platform::testing::FakeServer server;
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  picture(7, 5).save(&buffer, "PNG");
  server.on("GET", "/a.png", platform::testing::FakeResponse::text(200, png.toStdString(), "image/png"));
  server.on("GET", "/missing.png", platform::testing::FakeResponse::text(404, "no"));
  server.on("GET", "/junk.png", platform::testing::FakeResponse::text(200, "not an image", "image/png"));
  const auto fetch = httpImageFetcher(std::make_shared<platform::http::HttpClient>());
  const QImage image = platform::testing::run(fetch(server.url("/a.png").toString()));
  EXPECT_EQ(image.size(), QSize(7, 5));
  for (const char* path : {"/missing.png", "/junk.png"}) {
    EXPECT_THROW(platform::testing::run(fetch(server.url(path).toString())), std::runtime_error) << path;
  }
  EXPECT_THROW(platform::testing::run(fetch("file:///etc/passwd")), std::invalid_argument);
}

}  // namespace
}  // namespace annotation_editor
