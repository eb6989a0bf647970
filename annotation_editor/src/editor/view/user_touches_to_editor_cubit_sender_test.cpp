#include "annotation_editor/src/editor/view/user_touches_to_editor_cubit_sender.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include "annotation_editor/src/testing/test_tools.h"
#include "platform/testing/task_runner.h"

namespace annotation_editor {
namespace {

using namespace annotation_editor::testing;

// The canvas underneath: counts the mouse events that reach it.
class Canvas : public QWidget {
 public:
  int received = 0;

 protected:
  void mousePressEvent(QMouseEvent*) override { ++received; }
  void mouseMoveEvent(QMouseEvent*) override { ++received; }
  void mouseReleaseEvent(QMouseEvent*) override { ++received; }
};

ToolStateOptions options(bool tap, bool doubleTap, PanListenerConfig pan, bool pointerDown = false, bool hover = false) {
  ToolStateOptions o;
  o.listensToScreenTap = tap;
  o.listensToScreenDoubleTap = doubleTap;
  o.listensToScreenPanConfig = pan;
  o.listensToScreenPointerDown = pointerDown;
  o.listensToScreenMousePointerMoveWithNoButtonsPressed = hover;
  return o;
}

struct GestureFixture : ::testing::Test {
  void build(ToolStateOptions toolOptions, bool activate = true) {
    tool = std::make_shared<TestFigureTool>(toolOptions);
    editor = std::make_unique<EditorCubit>(emptyEditorState({typeid(TestFigure)}, {figure("a")}), std::vector<std::shared_ptr<EditorActionCubit>>{},
                                           FigureTools{{typeid(TestFigure), tool}},
                                           std::vector<std::shared_ptr<NonFigureToolCubit>>{});
    if (activate) editor->onFigureActivated(figure("a"));
    tool->log.clear();
    canvas.resize(200, 200);
    sender = std::make_unique<UserTouchesToEditorCubitSender>(canvas, *editor);
  }

  void send(QEvent::Type type, QPointF pos, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent event(type, pos, canvas.mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&canvas, &event);
  }
  void drag(Qt::MouseButton button, QPointF from, QPointF to) {
    send(QEvent::MouseButtonPress, from, button, button);
    send(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, button);
    send(QEvent::MouseMove, to, Qt::NoButton, button);
    send(QEvent::MouseButtonRelease, to, button, Qt::NoButton);
  }
  void click(Qt::MouseButton button, QPointF at) {
    send(QEvent::MouseButtonPress, at, button, button);
    send(QEvent::MouseButtonRelease, at, button, Qt::NoButton);
  }

  Canvas canvas;
  std::shared_ptr<TestFigureTool> tool;
  std::unique_ptr<EditorCubit> editor;
  std::unique_ptr<UserTouchesToEditorCubitSender> sender;
};

TEST_F(GestureFixture, WithNoToolActiveEverythingReachesTheCanvas) {
  build(options(true, true, {true, true}, true, true), false);
  drag(Qt::LeftButton, {10, 10}, {80, 80});
  click(Qt::RightButton, {5, 5});
  EXPECT_EQ(canvas.received, 6);
  EXPECT_TRUE(tool->log.empty());
}

TEST_F(GestureFixture, SecondaryButtonPansOnlyWhenTheToolPansWithIt) {
  build(options(false, false, {false, true}));
  drag(Qt::RightButton, {10, 10}, {80, 80});
  EXPECT_EQ(tool->log, (std::vector<std::string>{"panStart", "panUpdate", "panUpdate", "panEnd"}));
  EXPECT_EQ(tool->lastPan, QPointF(80, 80));
  EXPECT_EQ(canvas.received, 0);
  tool->log.clear();
  drag(Qt::LeftButton, {10, 10}, {80, 80});
  EXPECT_TRUE(tool->log.empty());
  EXPECT_EQ(canvas.received, 4);
}

TEST_F(GestureFixture, TapsOfEitherButtonAndDoubleTapsAtTheSecondPress) {
  build(options(true, true, {}));
  click(Qt::RightButton, {5, 5});
  EXPECT_EQ(tool->log, std::vector<std::string>{"tap"});
  tool->log.clear();
  click(Qt::LeftButton, {20, 20});
  send(QEvent::MouseButtonDblClick, {22, 21}, Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, {23, 23}, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(tool->log, (std::vector<std::string>{"tap", "doubleTap"}));
  EXPECT_EQ(tool->lastDoubleTap, QPointF(22, 21));
  EXPECT_EQ(canvas.received, 0);
}

TEST_F(GestureFixture, PointerPressesKeepTheTypeRecordedAtThePress) {
  build(options(false, false, {}, true));
  send(QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton | Qt::RightButton);
  send(QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton, Qt::NoButton);
  send(QEvent::MouseButtonPress, {5, 5}, Qt::MiddleButton, Qt::MiddleButton);
  send(QEvent::MouseButtonRelease, {5, 5}, Qt::MiddleButton, Qt::NoButton);
  EXPECT_EQ(tool->pointerTypes, (std::vector<PointerType>{PointerType::primary, PointerType::primary,
                                                          PointerType::tertiary, PointerType::tertiary}));
  // The pointer listener lets the events through to the canvas.
  EXPECT_EQ(canvas.received, 4);
}

TEST_F(GestureFixture, HoverAndListeningFollowTheEditorState) {
  build(options(false, false, {}, false, true));
  send(QEvent::MouseMove, {7, 7}, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(tool->log, std::vector<std::string>{"hover"});
  EXPECT_TRUE(sender->listening().hover);
  platform::testing::run(editor->onFigureToolFinished(true));
  EXPECT_FALSE(sender->listening().hover);
  send(QEvent::MouseMove, {8, 8}, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(std::count(tool->log.begin(), tool->log.end(), "hover"), 1);
}

}  // namespace
}  // namespace annotation_editor
