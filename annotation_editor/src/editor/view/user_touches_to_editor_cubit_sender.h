#pragma once
// The gesture layer over an editor canvas: turns the canvas's pointer input into the editor's
// canvas operations, but only the kinds of input the tool that receives input listens to.
// Everything else (presses, drags and wheel turns the tool does not want) goes on to the canvas
// itself, so its own zoom, pan or camera controls keep working. Touch and tablet input reaches
// it as the mouse events Qt makes of it.
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QWidget>
#include <map>
#include <optional>

#include "annotation_editor/src/editor/bloc/editor_cubit.h"

namespace annotation_editor {

// What the receiving tool listens to; the layer changes only when this changes.
struct GestureListening {
  PanListenerConfig pan;
  bool tap = false;
  bool doubleTap = false;
  bool pointerDown = false;
  bool hover = false;

  static GestureListening of(const EditorCubitState& state);
  friend bool operator==(const GestureListening&, const GestureListening&) = default;
};

class UserTouchesToEditorCubitSender : public QObject {
 public:
  // Watches the canvas's input; the editor may be switched later.
  UserTouchesToEditorCubitSender(QWidget& canvas, EditorCubit& editor);
  ~UserTouchesToEditorCubitSender() override;

  void setEditor(EditorCubit& editor);
  const GestureListening& listening() const { return listening_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum class Gesture { none, tapCandidate, panCandidate, panning, doubleTapSecondPress };

  bool onPress(QMouseEvent& event, bool isDoubleClick);
  bool onMove(QMouseEvent& event);
  bool onRelease(QMouseEvent& event);
  bool panAccepts(int buttons) const;

  QPointer<QWidget> canvas_;
  EditorCubit* editor_ = nullptr;
  platform::Subscription subscription_;
  GestureListening listening_;
  std::map<int, PointerType> pointerIdToType_;
  Gesture gesture_ = Gesture::none;
  QPointF pressLocal_;
  std::optional<QPointF> doubleTapDownLocal_;
};

}  // namespace annotation_editor
