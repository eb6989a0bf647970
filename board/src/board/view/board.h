#pragma once
// The view of a 2D board: reports where it sits to its BoardBloc, paints the components of the
// bloc's ready state in layer order through the board matrix, and turns pointer input into
// component taps and drags, gesture-layer input, or board pans and wheel zooms.
#include <QPointer>
#include <QRect>
#include <QRectF>
#include <QWheelEvent>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "board/src/board/bloc/board_bloc.h"
#include "platform/state/subscription.h"

namespace platform {
class Registry;
}

namespace board {

// The board scroll step of a wheel event: one notch (120 eighths of a degree) scrolls 100 logical
// pixels; wheel up zooms in.
QPointF boardScrollDelta(const QWheelEvent& event);

class Board : public QWidget {
 public:
  struct Config {
    BoardComponents components;
    InitialViewPort initialViewPort = BoardViewport{QRectF(0, 0, 500, 500)};
    ScaleConfig scaleConfig;
    ViewportCorrection viewportCorrection = noViewportCorrection;
    bool zoomSupported = true;
    std::optional<Qt::CursorShape> defaultCursor;
  };

  // A board with a bloc of its own, closed with the board.
  explicit Board(Config config, QWidget* parent = nullptr);
  // A board shown through the owner's bloc, which stays open when the board goes.
  static Board* fromBloc(std::shared_ptr<BoardBloc> bloc, std::optional<Qt::CursorShape> defaultCursor = std::nullopt,
                         InitialViewPort initialViewPort = BoardViewport{QRectF(0, 0, 500, 500)},
                         QWidget* parent = nullptr);
  ~Board() override;

  BoardBloc& bloc() const { return *bloc_; }
  const std::shared_ptr<BoardBloc>& sharedBloc() const { return bloc_; }
  // A new component list (by identity) is sent to the bloc.
  void setComponents(BoardComponents components);
  // Services that components read in their input handlers (the editor, for example).
  void setRegistry(std::shared_ptr<platform::Registry> registry) { registry_ = std::move(registry); }
  bool grabbing() const { return grabbing_; }
  // Called for a tap that no component and no gesture layer took.
  void setOnUnclaimedTap(std::function<void()> callback) { onUnclaimedTap_ = std::move(callback); }

  // The on-screen window (global rectangle) of the nearest ready board that contains `widget`;
  // views placed on a board keep their drawing inside it.
  static std::optional<QRect> enclosingBoardWindow(const QWidget* widget);

  // Paints the components of a ready state onto any painter (also used offscreen).
  static void paintComponents(QPainter& painter, const BoardReady& ready, QSizeF boardSize, const QWidget* view,
                              const ostrel_common::CommonUser* user = nullptr);
  static void paintSorted(QPainter& painter, const BoardComponents& sortedByLayer, const BoardTransformation& t,
                          QSizeF boardSize, const QWidget* view, const ostrel_common::CommonUser* user);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  bool event(QEvent* event) override;

 private:
  struct Private;
  Board(std::shared_ptr<BoardBloc> bloc, bool ownsBloc, Config config, QWidget* parent);
  void onState(const BoardState& state);
  void reportRect();
  void updateCursor(QPointF localPosition);
  void setHovered(const BoardComponentPtr& component, QPointF boardPoint);
  BoardInputContext inputContext() const;
  void ensureGestureSurfaces(const BoardComponents& components);
  bool offerToGestureSurface(QMouseEvent& event);

  std::shared_ptr<BoardBloc> bloc_;
  bool ownsBloc_;
  Config config_;
  std::shared_ptr<platform::Registry> registry_;
  platform::Subscription subscription_;
  std::optional<QRectF> lastReportedRect_;
  bool grabbing_ = false;
  std::function<void()> onUnclaimedTap_;
  std::unique_ptr<Private> d_;
};

}  // namespace board
