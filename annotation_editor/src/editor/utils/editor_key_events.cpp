#include "annotation_editor/src/editor/utils/editor_key_events.h"

namespace annotation_editor {

std::optional<LogicalKey> logicalKeyOf(const QKeyEvent& event) {
  const int key = event.key();
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<LogicalKey>('a' + (key - Qt::Key_A));
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<LogicalKey>(key);
  switch (key) {
    case Qt::Key_Return: return logical_keys::enter;
    case Qt::Key_Enter: return logical_keys::numpadEnter;
    case Qt::Key_Escape: return logical_keys::escape;
    case Qt::Key_Shift: return logical_keys::shiftLeft;
    case Qt::Key_Control: return logical_keys::controlLeft;
    case Qt::Key_Alt: return 0x200000104;
    case Qt::Key_Meta: return 0x200000106;
    case Qt::Key_Space: return 0x20;
    case Qt::Key_Backspace: return 0x100000008;
    case Qt::Key_Tab: return 0x100000009;
    case Qt::Key_Delete: return 0x10000007f;
    case Qt::Key_Down: return 0x100000301;
    case Qt::Key_Left: return 0x100000302;
    case Qt::Key_Right: return 0x100000303;
    case Qt::Key_Up: return 0x100000304;
    default: return std::nullopt;
  }
}

std::optional<EditorKeyEvent> editorKeyEventOf(const QKeyEvent& event) {
  const auto key = logicalKeyOf(event);
  if (!key) return std::nullopt;
  EditorKeyEvent out;
  out.logicalKey = *key;
  if (event.type() == QEvent::KeyRelease) {
    out.kind = EditorKeyEvent::Kind::up;
  } else {
    out.kind = event.isAutoRepeat() ? EditorKeyEvent::Kind::repeat : EditorKeyEvent::Kind::down;
  }
  return out;
}

}  // namespace annotation_editor
