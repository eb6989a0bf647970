#include "ostrel_video_player/board_gestures_listener_view.h"

#include <QGestureEvent>
#include <QPinchGesture>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "board/src/board/bloc/board_bloc.h"
#include "board/src/board/view/board.h"

namespace ostrel_video_player {

BoardGesturesListenerView::BoardGesturesListenerView(QWidget* child, std::shared_ptr<board::BoardBloc> bloc,
                                                     const QString& id, QWidget* parent)
    : QWidget(parent), child_(child), bloc_(std::move(bloc)) {
  setObjectName(QStringLiteral("BoardGesturesListenerView: ") + id);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  if (child_) {
    layout->addWidget(child_);
    child_->grabGesture(Qt::PinchGesture);
    child_->installEventFilter(this);
  }
}

bool BoardGesturesListenerView::eventFilter(QObject* watched, QEvent* event) {
  if (watched != child_ || !bloc_) return QWidget::eventFilter(watched, event);
  if (event->type() == QEvent::Gesture) {
    auto* gestures = static_cast<QGestureEvent*>(event);
    if (auto* pinch = static_cast<QPinchGesture*>(gestures->gesture(Qt::PinchGesture))) {
      const QPointF focal = pinch->centerPoint();
      if (pinch->state() == Qt::GestureStarted) {
        lastFocal_ = focal;
        bloc_->onScaleStart();
      } else if (pinch->state() == Qt::GestureUpdated) {
        bloc_->onScaleUpdate(focal - lastFocal_, child_->mapFromGlobal(focal), pinch->totalScaleFactor());
        lastFocal_ = focal;
      }
      gestures->accept(pinch);
      return true;
    }
  }
  // Only one view handles a wheel step: the relay claims it while the board takes gestures.
  if (event->type() == QEvent::Wheel && bloc_->zoomSupported()) {
    auto* wheel = static_cast<QWheelEvent*>(event);
    bloc_->onPointerScroll(wheel->globalPosition(), board::boardScrollDelta(*wheel));
    wheel->accept();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace ostrel_video_player
