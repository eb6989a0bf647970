#include "ostrel_video_player/board_gestures_listener_view.h"

#include <QApplication>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include "board/src/board/bloc/board_bloc.h"
#include "platform/testing/qt_test_env.h"

namespace ostrel_video_player {
namespace {

using platform::testing::pumpEvents;

class WheelCounter : public QWidget {
 public:
  int wheels = 0;

 protected:
  void wheelEvent(QWheelEvent* event) override {
    ++wheels;
    event->accept();
  }
};

double scaleOf(const board::BoardBloc& bloc) {
  return std::get<board::BoardReady>(bloc.state()).transformation.canvasScale();
}

class BoardGesturesListenerViewTest : public platform::testing::QtTest {};

// The relay claims wheel steps only while the board takes gestures; otherwise the view gets them.
TEST_F(BoardGesturesListenerViewTest, WheelGoesToTheBoardOnlyWhileItTakesGestures) {
  for (bool zoom : {true, false}) {
    auto bloc = std::make_shared<board::BoardBloc>(board::ScaleConfig{}, board::noViewportCorrection, zoom);
    bloc->add(board::BoardConfigurationObtained{
        board::WidgetAndWindowSize{QRectF(0, 0, 400, 300), QSizeF(800, 600)}, board::BoardViewport{}});
    pumpEvents();
    auto* child = new WheelCounter;
    BoardGesturesListenerView view(child, bloc, "video-1");
    EXPECT_EQ(view.objectName(), "BoardGesturesListenerView: video-1");
    view.resize(400, 300);
    view.show();
    QWheelEvent wheel(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(child, &wheel);
    pumpEvents();
    if (zoom) {
      EXPECT_GT(scaleOf(*bloc), 1.0) << "wheel up zooms the board in";
      EXPECT_EQ(child->wheels, 0) << "a claimed step does not reach the view";
    } else {
      EXPECT_DOUBLE_EQ(scaleOf(*bloc), 1.0);
      EXPECT_EQ(child->wheels, 1);
    }
  }
}

}  // namespace
}  // namespace ostrel_video_player
