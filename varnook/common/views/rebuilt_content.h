#pragma once
// The one content view of a widget that rebuilds itself from its state.
#include <QLayout>
#include <QPointer>
#include <QWidget>

namespace varnook {

// Retires the previous content (out of the tree at once, deleted later, since a press on one
// of its buttons may be what asked for the rebuild) and adds a fresh, empty one to the owner's
// layout.
inline QWidget* replaceRebuiltContent(QWidget* owner, QPointer<QWidget>& slot) {
  if (slot) {
    slot->hide();
    slot->setParent(nullptr);
    slot->deleteLater();
  }
  auto* content = new QWidget(owner);
  slot = content;
  if (owner->layout()) owner->layout()->addWidget(content);
  return content;
}

}  // namespace varnook
