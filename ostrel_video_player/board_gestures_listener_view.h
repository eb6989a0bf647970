#pragma once
// Relays pinch and wheel gestures over a view (a video shown on a 2D board, say) to the board's
// state holder, so the board pans and zooms while the view keeps its own pointer handling.
#include <QPointF>
#include <QString>
#include <QWidget>
#include <memory>

namespace board {
class BoardBloc;
}

namespace ostrel_video_player {

class BoardGesturesListenerView : public QWidget {
 public:
  // Keyed "BoardGesturesListenerView: <id>". Takes `child` into itself.
  BoardGesturesListenerView(QWidget* child, std::shared_ptr<board::BoardBloc> bloc, const QString& id,
                            QWidget* parent = nullptr);

  QWidget* child() const { return child_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* child_;
  std::shared_ptr<board::BoardBloc> bloc_;
  QPointF lastFocal_;
};

}  // namespace ostrel_video_player
