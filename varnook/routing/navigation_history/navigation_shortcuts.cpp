#include "varnook/routing/navigation_history/navigation_shortcuts.h"

#include <QApplication>
#include <QKeySequence>
#include <QMouseEvent>
#include <QShortcut>

#include "varnook/utils/navigation.h"

namespace varnook::routing {

namespace {

QList<QKeySequence> keysFor(QKeySequence::StandardKey standard, QKeyCombination alt) {
  auto keys = QKeySequence::keyBindings(standard);
  const QKeySequence altKey(alt);
  if (!keys.contains(altKey)) keys.prepend(altKey);
  return keys;
}

}  // namespace

NavigationShortcuts::NavigationShortcuts(QWidget* host, std::shared_ptr<platform::Registry> registry)
    : QObject(host), host_(host), registry_(std::move(registry)) {
  auto* back = new QShortcut(host);
  back->setKeys(keysFor(QKeySequence::Back, QKeyCombination(Qt::AltModifier, Qt::Key_Left)));
  connect(back, &QShortcut::activated, this, [this] { navigation::back(*registry_); });
  auto* forward = new QShortcut(host);
  forward->setKeys(keysFor(QKeySequence::Forward, QKeyCombination(Qt::AltModifier, Qt::Key_Right)));
  connect(forward, &QShortcut::activated, this, [this] { navigation::forward(*registry_); });
  // Mouse presses go to the widget under the pointer, so the buttons are watched application-wide
  // and kept to the host's window.
  qApp->installEventFilter(this);
}

NavigationShortcuts::~NavigationShortcuts() {
  if (qApp) qApp->removeEventFilter(this);
}

bool NavigationShortcuts::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::MouseButtonPress || !host_ || !watched->isWidgetType()) return false;
  const auto button = static_cast<QMouseEvent*>(event)->button();
  if (button != Qt::BackButton && button != Qt::ForwardButton) return false;
  if (static_cast<QWidget*>(watched)->window() != host_->window()) return false;
  if (button == Qt::BackButton) {
    navigation::back(*registry_);
  } else {
    navigation::forward(*registry_);
  }
  return true;
}

}  // namespace varnook::routing
