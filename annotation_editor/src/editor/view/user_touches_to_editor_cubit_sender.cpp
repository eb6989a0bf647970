#include "annotation_editor/src/editor/view/user_touches_to_editor_cubit_sender.h"

#include <QApplication>
#include <QMouseEvent>

namespace annotation_editor {

GestureListening GestureListening::of(const EditorCubitState& state) {
  const auto* tool = state.inputToolState();
  return GestureListening{tool ? tool->listensToScreenPanConfig() : PanListenerConfig{}, state.toolListensScreenTap(),
                          state.toolListensScreenDoubleTap(), state.toolListensScreenPointerDown(),
                          state.toolListensScreenMousePointerMoveWithNoButtonsPressed()};
}

UserTouchesToEditorCubitSender::UserTouchesToEditorCubitSender(QWidget& canvas, EditorCubit& editor)
    : QObject(&canvas), canvas_(&canvas) {
  canvas.setMouseTracking(true);  // hover moves arrive without a pressed button
  canvas.installEventFilter(this);
  setEditor(editor);
}

UserTouchesToEditorCubitSender::~UserTouchesToEditorCubitSender() {
  if (canvas_) canvas_->removeEventFilter(this);
}

void UserTouchesToEditorCubitSender::setEditor(EditorCubit& editor) {
  editor_ = &editor;
  listening_ = GestureListening::of(editor.state());
  subscription_ = editor.listen([this](const EditorCubitState& state) {
    const auto next = GestureListening::of(state);
    if (next != listening_) listening_ = next;
  });
}

bool UserTouchesToEditorCubitSender::panAccepts(int buttons) const {
  return (buttons == 1 && listening_.pan.primaryButton) || (buttons == 2 && listening_.pan.secondaryButton);
}

bool UserTouchesToEditorCubitSender::eventFilter(QObject* watched, QEvent* event) {
  if (watched != canvas_ || !editor_ || editor_->isClosed()) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress: return onPress(static_cast<QMouseEvent&>(*event), false);
    case QEvent::MouseButtonDblClick: return onPress(static_cast<QMouseEvent&>(*event), true);
    case QEvent::MouseMove: return onMove(static_cast<QMouseEvent&>(*event));
    case QEvent::MouseButtonRelease: return onRelease(static_cast<QMouseEvent&>(*event));
    default: return false;
  }
}

bool UserTouchesToEditorCubitSender::onPress(QMouseEvent& event, bool isDoubleClick) {
  const int buttons = static_cast<int>(event.buttons().toInt());
  const QPointF local = event.position();
  const QPointF global = event.globalPosition();
  if (listening_.pointerDown) {
    const auto type = pointerTypeFromButtons(buttons);
    pointerIdToType_[event.point(0).id()] = type;
    editor_->onPointerDown(type, global, local);
  }
  const bool tapButtons = buttons == 1 || buttons == 2;
  if (gesture_ != Gesture::none) return true;  // a second button during a gesture
  pressLocal_ = local;
  if (isDoubleClick && listening_.doubleTap && tapButtons) {
    gesture_ = Gesture::doubleTapSecondPress;
    doubleTapDownLocal_ = local;
    return true;
  }
  if (panAccepts(buttons)) {
    gesture_ = Gesture::panCandidate;
    return true;
  }
  if ((listening_.tap || listening_.doubleTap) && tapButtons) {
    gesture_ = Gesture::tapCandidate;
    return true;
  }
  return false;
}

bool UserTouchesToEditorCubitSender::onMove(QMouseEvent& event) {
  const QPointF local = event.position();
  const QPointF global = event.globalPosition();
  if (event.buttons() == Qt::NoButton) {
    if (listening_.hover) editor_->onHoverPointerMove(global, local);
    return false;
  }
  const bool beyondSlop = (local - pressLocal_).manhattanLength() >= QApplication::startDragDistance();
  switch (gesture_) {
    case Gesture::panCandidate:
      if (!beyondSlop) return true;
      gesture_ = Gesture::panning;
      editor_->onPanStart(global, local);
      editor_->onPanUpdate(global, local);
      return true;
    case Gesture::panning:
      editor_->onPanUpdate(global, local);
      return true;
    case Gesture::tapCandidate:
    case Gesture::doubleTapSecondPress:
      if (beyondSlop) {  // a drag is no tap
        gesture_ = Gesture::none;
        doubleTapDownLocal_.reset();
      }
      return true;
    case Gesture::none:
      return false;
  }
  return false;
}

bool UserTouchesToEditorCubitSender::onRelease(QMouseEvent& event) {
  const QPointF local = event.position();
  const QPointF global = event.globalPosition();
  if (listening_.pointerDown) {
    // A release whose press came before the listener existed is ignored.
    if (auto it = pointerIdToType_.find(event.point(0).id()); it != pointerIdToType_.end()) {
      const auto type = it->second;
      pointerIdToType_.erase(it);
      editor_->onPointerUp(type, global);
    }
  }
  if (event.buttons() != Qt::NoButton) return gesture_ != Gesture::none;  // other buttons still held
  const auto gesture = std::exchange(gesture_, Gesture::none);
  switch (gesture) {
    case Gesture::panning:
      editor_->onPanEnd();
      return true;
    case Gesture::panCandidate:
      // Pressed and released without moving: a tap when the tool listens to taps.
      if (listening_.tap) editor_->onTap(global, local);
      return true;
    case Gesture::tapCandidate:
      if (listening_.tap) editor_->onTap(global, local);
      return true;
    case Gesture::doubleTapSecondPress: {
      const auto down = *doubleTapDownLocal_;
      doubleTapDownLocal_.reset();
      editor_->onDoubleTap(down);
      return true;
    }
    case Gesture::none:
      return false;
  }
  return false;
}

}  // namespace annotation_editor
