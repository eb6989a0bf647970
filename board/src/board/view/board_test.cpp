#include "board/src/board/view/board.h"

#include <gtest/gtest.h>

#include <QMouseEvent>

#include "board/src/board/components/canvas_touches_sender_board_component.h"
#include "board/src/board/components/painter_based_board_component.h"
#include "platform/testing/qt_test_env.h"

namespace board {
namespace {

using platform::testing::pumpEvents;
using platform::testing::waitUntil;

struct Calls {
  int taps = 0;
  int panStarts = 0;
  int panUpdates = 0;
  int panEnds = 0;
  int startButtons = 0;
  int enters = 0;
  int exits = 0;
  QPointF moved;
};

// A square at board (0, 0)–(100, 100) that may take taps and drags.
class Square : public PainterBasedBoardComponent {
 public:
  Square(Calls& calls, double layer, bool tap, bool pan) : calls_(calls), layer_(layer), tap_(tap), pan_(pan) {}
  double layer() const override { return layer_; }
  QRectF computeObjectRect(const BoardTransformation&) const override { return QRectF(0, 0, 100, 100); }
  void paintOnCanvas(QPainter&, QSizeF, const BoardTransformation&, const ostrel_common::CommonUser*) const override {}
  bool takesTap() const override { return tap_; }
  bool takesPan(int buttons) const override { return pan_ && (buttons & (kPrimaryButton | kSecondaryButton)); }
  void onTap(const BoardInputContext&) const override { ++calls_.taps; }
  void onPanStart(const BoardInputContext&, const DragStartDetails&, int buttons) const override {
    ++calls_.panStarts;
    calls_.startButtons = buttons;
  }
  void onPanUpdate(const BoardInputContext&, const DragUpdateDetails& d) const override {
    ++calls_.panUpdates;
    calls_.moved += d.delta;
  }
  void onPanEnd(const BoardInputContext&) const override { ++calls_.panEnds; }
  void onHoverEnter(const BoardInputContext&) const override { ++calls_.enters; }
  void onHoverExit(const BoardInputContext&) const override { ++calls_.exits; }

 private:
  Calls& calls_;
  double layer_;
  bool tap_;
  bool pan_;
};

class BoardViewTest : public platform::testing::QtTest {
 protected:
  // A 400 × 300 board showing board (0, 0) at its top-left corner at scale 1.
  std::unique_ptr<Board> make(BoardComponents components) {
    Board::Config config;
    config.components = std::move(components);
    config.initialViewPort = BoardViewport{QRectF(0, 0, 400 / 0.99, 300 / 0.99)};
    auto board = std::make_unique<Board>(config);
    board->resize(400, 300);
    board->show();
    waitUntil([&] { return std::holds_alternative<BoardReady>(board->bloc().state()); });
    pumpEvents(10);
    return board;
  }
  static void drag(QWidget& w, QPointF from, QPointF to, Qt::MouseButton button = Qt::LeftButton) {
    send(w, QEvent::MouseButtonPress, from, button, button);
    send(w, QEvent::MouseMove, (from + to) / 2, Qt::NoButton, button);
    send(w, QEvent::MouseMove, to, Qt::NoButton, button);
    send(w, QEvent::MouseButtonRelease, to, button, Qt::NoButton);
    pumpEvents();
  }
  static void tap(QWidget& w, QPointF at) {
    send(w, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    send(w, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    pumpEvents();
  }
  static void send(QWidget& w, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, w.mapToGlobal(at), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &event);
  }
  static QPointF origin(const Board& board) {
    return toOffset(std::get<BoardReady>(board.bloc().state()).transformation.toScreenVector({0, 0, 0, 1}));
  }
};

TEST_F(BoardViewTest, ComponentsTakeTheirTapsAndDragsAndOthersPanTheBoard) {
  Calls tapper;
  Calls dragger;
  auto board = make({std::make_shared<Square>(tapper, 1, true, false), std::make_shared<Square>(dragger, 0, false, true)});
  const QPointF start = origin(*board);
  tap(*board, QPointF(50, 50) + start);
  EXPECT_EQ(tapper.taps, 1);
  // Pressing free board space shows the grabbing hand until release.
  send(*board, QEvent::MouseButtonPress, QPointF(300, 250), Qt::LeftButton, Qt::LeftButton);
  EXPECT_TRUE(board->grabbing());
  EXPECT_EQ(board->cursor().shape(), Qt::ClosedHandCursor);
  send(*board, QEvent::MouseButtonRelease, QPointF(300, 250), Qt::LeftButton, Qt::NoButton);
  EXPECT_FALSE(board->grabbing());
  EXPECT_EQ(board->cursor().shape(), Qt::OpenHandCursor);
  // The top square takes taps only: a drag on it pans the board and never reaches the square below.
  drag(*board, QPointF(50, 50) + start, QPointF(80, 60) + start);
  EXPECT_EQ(dragger.panStarts, 0);
  EXPECT_NEAR(origin(*board).x() - start.x(), 30, 1e-9);
}

TEST_F(BoardViewTest, HoverEntersAndExitsTheTopMostHitComponentOnce) {
  Calls below;
  Calls above;
  auto board = make({std::make_shared<Square>(below, 0, true, false), std::make_shared<Square>(above, 1, true, false)});
  const QPointF start = origin(*board);
  send(*board, QEvent::MouseMove, QPointF(50, 50) + start, Qt::NoButton, Qt::NoButton);
  send(*board, QEvent::MouseMove, QPointF(60, 50) + start, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(above.enters, 1);
  EXPECT_EQ(below.enters, 0);
  // An equal component replacing the hovered one is still the thing under the pointer.
  board->setComponents({std::make_shared<Square>(below, 0, true, false), std::make_shared<Square>(above, 1, true, false)});
  pumpEvents(10);
  send(*board, QEvent::MouseMove, QPointF(70, 50) + start, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(above.enters, 1);
  EXPECT_EQ(above.exits, 0);
  send(*board, QEvent::MouseMove, QPointF(300, 250), Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(above.exits, 1);
  send(*board, QEvent::MouseMove, QPointF(50, 50) + start, Qt::NoButton, Qt::NoButton);
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(board.get(), &leave);
  EXPECT_EQ(above.enters, 2);
  EXPECT_EQ(above.exits, 2);
}

TEST_F(BoardViewTest, DraggableComponentGetsTheDragWithItsButtons) {
  Calls dragger;
  auto board = make({std::make_shared<Square>(dragger, 0, false, true)});
  const QPointF start = origin(*board);
  drag(*board, QPointF(20, 20) + start, QPointF(40, 30) + start, Qt::RightButton);
  EXPECT_EQ(dragger.panStarts, 1);
  EXPECT_EQ(dragger.startButtons, kSecondaryButton);
  EXPECT_EQ(dragger.moved, QPointF(20, 10));
  EXPECT_EQ(dragger.panEnds, 1);
  EXPECT_EQ(origin(*board), start);
  // The middle button alone is not the component's: the board pans.
  drag(*board, QPointF(20, 20) + start, QPointF(40, 30) + start, Qt::MiddleButton);
  EXPECT_EQ(dragger.panStarts, 1);
  EXPECT_EQ(origin(*board), start + QPointF(20, 10));
}

TEST_F(BoardViewTest, GestureLayerGetsWhatItWantsAndTheBoardTheRest) {
  // The layer wants presses with the right button only.
  struct Filter : QObject {
    int seen = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() != QEvent::MouseButtonPress && e->type() != QEvent::MouseMove && e->type() != QEvent::MouseButtonRelease) {
        return false;
      }
      auto* mouse = static_cast<QMouseEvent*>(e);
      if (e->type() == QEvent::MouseButtonPress && mouse->button() != Qt::RightButton) return false;
      ++seen;
      return true;
    }
  } filter;
  auto key = std::make_shared<GestureLayerKey>("layer", [&](QWidget& surface) { surface.installEventFilter(&filter); });
  Calls below;
  auto board = make({std::make_shared<CanvasTouchesSenderBoardComponent>(key), std::make_shared<Square>(below, 0, true, false)});
  ASSERT_TRUE(key->surface);
  const QPointF start = origin(*board);
  drag(*board, QPointF(50, 50) + start, QPointF(70, 50) + start, Qt::RightButton);
  EXPECT_EQ(filter.seen, 4);  // press, two moves, release
  EXPECT_EQ(origin(*board), start);
  // A left tap: the layer lets it through to the component below it.
  tap(*board, QPointF(50, 50) + start);
  EXPECT_EQ(below.taps, 1);
}

TEST_F(BoardViewTest, ViewsOnAReadyBoardFindItsWindow) {
  auto board = make({});
  QWidget child(board.get());
  const auto window = Board::enclosingBoardWindow(&child);
  ASSERT_TRUE(window);
  EXPECT_EQ(*window, QRect(board->mapToGlobal(QPoint(0, 0)), QSize(400, 300)));
  QWidget alone;
  EXPECT_FALSE(Board::enclosingBoardWindow(&alone));
}

TEST_F(BoardViewTest, OwnBlocIsClosedGivenBlocIsNot) {
  auto given = std::make_shared<BoardBloc>(ScaleConfig{}, noViewportCorrection, true);
  std::shared_ptr<BoardBloc> own;
  {
    std::unique_ptr<Board> fromBloc(Board::fromBloc(given));
    auto board = make({});
    own = board->sharedBloc();
  }
  EXPECT_FALSE(given->isClosed());
  EXPECT_TRUE(own->isClosed());
}

TEST_F(BoardViewTest, SetComponentsSendsNewListsAndEqualStatesAreNotRepublished) {
  Calls calls;
  auto component = std::make_shared<Square>(calls, 0, true, false);
  auto board = make({component});
  int states = 0;
  auto sub = board->bloc().listen([&](const BoardState&) { ++states; });
  board->setComponents({component});
  pumpEvents();
  // The same components by value: the state is equal, so nothing new is published, but the
  // board still asked.
  EXPECT_EQ(std::get<BoardReady>(board->bloc().state()).components.size(), 1u);
  board->setComponents({});
  pumpEvents();
  EXPECT_TRUE(std::get<BoardReady>(board->bloc().state()).components.empty());
  EXPECT_EQ(states, 1);
}

}  // namespace
}  // namespace board
