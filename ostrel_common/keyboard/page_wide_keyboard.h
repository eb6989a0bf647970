#pragma once
// Page-wide keyboard shortcuts: one dispatcher at the top of the window offers every key event
// that no focused widget consumed to an ordered list of listeners; views register listeners
// while they are shown. Shortcuts marked so stay quiet while the user types into a text input.
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

namespace ostrel_common {

enum class KeyEventResult { handled, ignored, skipRemaining };

struct KeyPressListener {
  std::function<KeyEventResult(const QKeyEvent&)> onKeyEvent;
  bool skipWhenTextInputFocused = false;
  bool prioritized = false;
};
// Listeners are compared by identity.
using KeyPressListenerPtr = std::shared_ptr<const KeyPressListener>;

class PageWideKeyPressListenerRegistry {
 public:
  virtual ~PageWideKeyPressListenerRegistry() = default;
  virtual void addListener(const KeyPressListenerPtr& listener) = 0;
  virtual void removeListener(const KeyPressListenerPtr& listener) = 0;
};

class PageWideKeyEventsProcessor final : public PageWideKeyPressListenerRegistry {
 public:
  // Prioritized listeners go ahead of every other one.
  void addListener(const KeyPressListenerPtr& listener) override;
  void removeListener(const KeyPressListenerPtr& listener) override;
  KeyEventResult onKeyEvent(const QKeyEvent& event, bool textInputFocused) const;
  void dispose() { listeners_.clear(); }
  std::size_t size() const { return listeners_.size(); }

 private:
  std::vector<KeyPressListenerPtr> listeners_;
};

// Whether a text input holds the application's keyboard focus.
bool isTextInputFocused();

// Sits around the page content; key events that reach it unconsumed go to its listeners.
class PageWideKeyboardEventsDispatcher : public QWidget {
  Q_OBJECT
 public:
  explicit PageWideKeyboardEventsDispatcher(QWidget* parent = nullptr);
  ~PageWideKeyboardEventsDispatcher() override;
  PageWideKeyEventsProcessor& processor() { return processor_; }
  // The nearest dispatcher's registry above `widget`, or null.
  static PageWideKeyPressListenerRegistry* registryOf(const QWidget* widget);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  void dispatch(QKeyEvent* event);
  PageWideKeyEventsProcessor processor_;
};

// Keeps its listener registered with the nearest dispatcher while it lives in its subtree.
class PageWideKeyPressListenerView : public QWidget {
  Q_OBJECT
 public:
  PageWideKeyPressListenerView(KeyPressListenerPtr listener, QWidget* parent = nullptr, bool autofocus = false);
  ~PageWideKeyPressListenerView() override;
  // A different listener object moves to the end of its group; the same one keeps its place.
  void setListener(KeyPressListenerPtr listener);
  // The registry is going away: forget it without touching it.
  void detachFromRegistry() {
    registry_ = nullptr;
    registryOwner_ = nullptr;
  }

 protected:
  bool event(QEvent* event) override;

 private:
  void subscribe();
  KeyPressListenerPtr listener_;
  PageWideKeyPressListenerRegistry* registry_ = nullptr;
  QPointer<QWidget> registryOwner_;
  bool autofocus_;
};

// The frame keys, by physical key so they sit at the same place on every layout.
struct KeyMappingConfig {
  static bool isNextFrameKey(const QKeyEvent& event);
  static bool isPreviousFrameKey(const QKeyEvent& event);
  static bool isFrameJumpKey(const QKeyEvent& event);
};

}  // namespace ostrel_common
