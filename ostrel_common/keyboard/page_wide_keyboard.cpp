#include "ostrel_common/keyboard/page_wide_keyboard.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <stdexcept>

namespace ostrel_common {

namespace {

// X11 key codes (evdev + 8) of the USB HID usages 0x37 ".", 0x36 "," and 0x0A "G".
constexpr quint32 kPeriodScanCode = 60;
constexpr quint32 kCommaScanCode = 59;
constexpr quint32 kGScanCode = 42;

bool physicalKeyIs(const QKeyEvent& event, quint32 scanCode, int fallbackKey) {
  // Platforms without scan codes (the offscreen one) only tell the produced key.
  if (event.nativeScanCode() != 0) return event.nativeScanCode() == scanCode;
  return event.key() == fallbackKey;
}

bool isTextInput(const QWidget* w) {
  if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w)) return true;
  if (const auto* te = qobject_cast<const QTextEdit*>(w)) return !te->isReadOnly();
  if (const auto* pe = qobject_cast<const QPlainTextEdit*>(w)) return !pe->isReadOnly();
  return false;
}

}  // namespace

void PageWideKeyEventsProcessor::addListener(const KeyPressListenerPtr& listener) {
  if (!listener) return;
  if (!listener->prioritized) {
    listeners_.push_back(listener);
    return;
  }
  const auto firstNormal =
      std::find_if(listeners_.begin(), listeners_.end(), [](const KeyPressListenerPtr& l) { return !l->prioritized; });
  listeners_.insert(firstNormal, listener);
}

void PageWideKeyEventsProcessor::removeListener(const KeyPressListenerPtr& listener) {
  const auto it = std::find(listeners_.begin(), listeners_.end(), listener);
  if (it != listeners_.end()) listeners_.erase(it);
}

KeyEventResult PageWideKeyEventsProcessor::onKeyEvent(const QKeyEvent& event, bool textInputFocused) const {
  const std::size_t count = listeners_.size();
  for (std::size_t i = 0; i < listeners_.size(); ++i) {
    if (listeners_.size() != count) throw std::logic_error("Key listeners changed during a dispatch");
    const KeyPressListenerPtr listener = listeners_[i];
    if (listener->skipWhenTextInputFocused && textInputFocused) continue;
    if (!listener->onKeyEvent) continue;
    const KeyEventResult result = listener->onKeyEvent(event);
    if (result != KeyEventResult::ignored) return result;
  }
  return KeyEventResult::ignored;
}

bool isTextInputFocused() {
  for (const QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
    if (isTextInput(w)) return true;
  }
  return false;
}

PageWideKeyboardEventsDispatcher::PageWideKeyboardEventsDispatcher(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
}

PageWideKeyboardEventsDispatcher::~PageWideKeyboardEventsDispatcher() {
  // Listener views below are destroyed after this processor; they must not reach back into it.
  for (auto* view : findChildren<PageWideKeyPressListenerView*>()) view->detachFromRegistry();
  processor_.dispose();
}

PageWideKeyPressListenerRegistry* PageWideKeyboardEventsDispatcher::registryOf(const QWidget* widget) {
  for (QWidget* w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget()) {
    if (auto* d = qobject_cast<PageWideKeyboardEventsDispatcher*>(w)) return &d->processor_;
  }
  return nullptr;
}

void PageWideKeyboardEventsDispatcher::dispatch(QKeyEvent* event) {
  const KeyEventResult result = processor_.onKeyEvent(*event, isTextInputFocused());
  if (result == KeyEventResult::handled) {
    event->accept();
  } else {
    // Not consumed: the key goes on to the platform (skip-remaining asks nobody else here).
    event->ignore();
  }
}

void PageWideKeyboardEventsDispatcher::keyPressEvent(QKeyEvent* event) { dispatch(event); }
void PageWideKeyboardEventsDispatcher::keyReleaseEvent(QKeyEvent* event) { dispatch(event); }

PageWideKeyPressListenerView::PageWideKeyPressListenerView(KeyPressListenerPtr listener, QWidget* parent, bool autofocus)
    : QWidget(parent), listener_(std::move(listener)), autofocus_(autofocus) {
  if (autofocus_) setFocusPolicy(Qt::StrongFocus);
  subscribe();
}

PageWideKeyPressListenerView::~PageWideKeyPressListenerView() {
  if (registry_ && registryOwner_) registry_->removeListener(listener_);
}

void PageWideKeyPressListenerView::subscribe() {
  auto* registry = PageWideKeyboardEventsDispatcher::registryOf(this);
  if (registry_ && registryOwner_) registry_->removeListener(listener_);
  registry_ = registry;
  registryOwner_ = nullptr;
  if (!registry_) return;
  for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
    if (qobject_cast<PageWideKeyboardEventsDispatcher*>(w)) {
      registryOwner_ = w;
      break;
    }
  }
  registry_->addListener(listener_);
}

void PageWideKeyPressListenerView::setListener(KeyPressListenerPtr listener) {
  if (listener == listener_) return;
  if (registry_ && registryOwner_) registry_->removeListener(listener_);
  listener_ = std::move(listener);
  if (registry_ && registryOwner_) registry_->addListener(listener_);
}

bool PageWideKeyPressListenerView::event(QEvent* e) {
  if (e->type() == QEvent::ParentChange) subscribe();
  if (e->type() == QEvent::Show && autofocus_ && !hasFocus()) setFocus(Qt::OtherFocusReason);
  return QWidget::event(e);
}

bool KeyMappingConfig::isNextFrameKey(const QKeyEvent& e) { return physicalKeyIs(e, kPeriodScanCode, Qt::Key_Period); }
bool KeyMappingConfig::isPreviousFrameKey(const QKeyEvent& e) { return physicalKeyIs(e, kCommaScanCode, Qt::Key_Comma); }
bool KeyMappingConfig::isFrameJumpKey(const QKeyEvent& e) { return physicalKeyIs(e, kGScanCode, Qt::Key_G); }

}  // namespace ostrel_common
