#pragma once
// Keyboard conventions of the web components: Enter and Space press a control (a held key
// presses it once), and the focus look shows only for focus that came from the keyboard.
#include <QKeyEvent>

namespace ostrel_ui_kit {

inline bool osIsActivateKey(const QKeyEvent* e) {
  return !e->isAutoRepeat() && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space);
}

inline bool osIsKeyboardFocusReason(Qt::FocusReason reason) {
  return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason ||
         reason == Qt::OtherFocusReason;
}

}  // namespace ostrel_ui_kit
