#pragma once
// Flying the 3D camera with held keys: while any action key is held, one step per displayed
// frame goes to the viewer's state holder. Without a navigation profile the steps are fixed;
// with one they follow the real frame time and the scene's size, and anything doubtful (lost
// focus, a hidden view, a modifier key, an inactive window) clears the held keys so that the
// camera never keeps moving on a key whose release may not arrive.
#include <QObject>
#include <QTimer>
#include <optional>
#include <set>

class QWidget;

namespace annotation_editor {

// Kept out of this header: moc reads it.
class Viewer3dControllerCubit;

// Physical key positions (the same on every keyboard layout).
enum class CameraKey { W, A, S, D, Q, E, ArrowUp, ArrowLeft, ArrowDown, ArrowRight, BracketLeft, BracketRight, NumpadAdd, Equal, NumpadSubtract, Minus };
enum class KeyEventKind { down, up, repeat };
struct KeyModifiers {
  bool shift = false, control = false, meta = false, alt = false;
};

// The page's key-press arbitration: whether keys may be handled now and who owns them.
class KeyPressInteractionScope {
 public:
  virtual ~KeyPressInteractionScope() = default;
  virtual bool keyPressesAllowed() const = 0;
  virtual const void* currentOwner() const = 0;
};

class CameraControlKeyboardListener {
 public:
  explicit CameraControlKeyboardListener(Viewer3dControllerCubit& controller, const KeyPressInteractionScope* scope = nullptr);

  // True when the event was taken. `key` is none for keys that steer nothing.
  bool onKeyEvent(std::optional<CameraKey> key, KeyEventKind kind, const KeyModifiers& modifiers);
  // One displayed frame; `nowSeconds` from a monotonic clock.
  void tick(double nowSeconds, bool shiftHeld);
  bool tickerRunning() const { return tickerRunning_; }

  void setTickersEnabled(bool enabled);
  void setHasPrimaryFocus(bool focused);
  void onApplicationActive(bool resumed);
  void onDeactivated();
  void reset();

 private:
  bool profiled() const;
  bool allowed() const { return !scope_ || scope_->keyPressesAllowed(); }
  bool ownerCurrent() const { return !scope_ || scope_->currentOwner() == pressOwner_; }
  bool held(CameraKey k) const { return keys_.contains(k); }

  Viewer3dControllerCubit& controller_;
  const KeyPressInteractionScope* scope_;
  std::set<CameraKey> keys_;
  bool tickerRunning_ = false;
  std::optional<double> lastTick_;
  double frameDelta_ = 0;
  bool tickersEnabled_ = true;
  bool hasPrimaryFocus_ = true;
  const void* pressOwner_ = nullptr;
};

// Feeds a widget's key and focus events to the listener and ticks it on a frame timer.
class CameraControlKeyboardFilter : public QObject {
  Q_OBJECT
 public:
  CameraControlKeyboardFilter(QWidget* target, Viewer3dControllerCubit& controller,
                              const KeyPressInteractionScope* scope = nullptr);
  CameraControlKeyboardListener& listener() { return listener_; }
  // X11 key codes and Qt keys of the steering keys.
  static std::optional<CameraKey> cameraKeyFor(quint32 nativeScanCode, int qtKey);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void syncTimer();
  CameraControlKeyboardListener listener_;
  QTimer frames_;
};

}  // namespace annotation_editor
