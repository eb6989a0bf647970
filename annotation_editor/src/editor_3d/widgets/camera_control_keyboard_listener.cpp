#include "annotation_editor/src/editor_3d/widgets/camera_control_keyboard_listener.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWidget>
#include <algorithm>
#include <numbers>

#include "annotation_editor/src/editor_3d/bloc/viewer3d_controller_cubit.h"

namespace annotation_editor {

namespace {

bool isMovement(CameraKey k) { return k <= CameraKey::E; }
bool isRotation(CameraKey k) { return k >= CameraKey::ArrowUp && k <= CameraKey::BracketRight; }
bool isPointSize(CameraKey k) { return k >= CameraKey::NumpadAdd; }

}  // namespace

bool CameraControlKeyboardListener::profiled() const { return controller_.navigationProfile().has_value(); }

CameraControlKeyboardListener::CameraControlKeyboardListener(Viewer3dControllerCubit& controller,
                                                             const KeyPressInteractionScope* scope)
    : controller_(controller), scope_(scope) {}

void CameraControlKeyboardListener::reset() {
  keys_.clear();
  pressOwner_ = nullptr;
  tickerRunning_ = false;
  lastTick_.reset();
  frameDelta_ = 0;
}

bool CameraControlKeyboardListener::onKeyEvent(std::optional<CameraKey> key, KeyEventKind kind,
                                               const KeyModifiers& modifiers) {
  if (!allowed() || !ownerCurrent()) reset();
  if (!allowed()) return false;
  if (profiled() && (!tickersEnabled_ || !hasPrimaryFocus_ || modifiers.control || modifiers.meta || modifiers.alt)) {
    reset();
    return false;
  }
  if (!key) return false;
  switch (kind) {
    case KeyEventKind::down:
      pressOwner_ = scope_ ? scope_->currentOwner() : nullptr;
      keys_.insert(*key);
      if (keys_.size() == 1) tickerRunning_ = true;
      break;
    case KeyEventKind::up:
      keys_.erase(*key);
      if (profiled()) lastTick_.reset();
      if (keys_.empty()) tickerRunning_ = false;
      break;
    case KeyEventKind::repeat:
      break;
  }
  return true;
}

void CameraControlKeyboardListener::tick(double nowSeconds, bool shiftHeld) {
  if (!tickerRunning_) return;
  if (!allowed() || !ownerCurrent()) {
    reset();
    return;
  }
  const bool isProfiled = profiled();
  if (isProfiled) {
    if (!tickersEnabled_ || !hasPrimaryFocus_) {
      reset();
      return;
    }
    frameDelta_ = lastTick_ ? std::clamp(nowSeconds - *lastTick_, 0.0, 0.05) : 0.0;
    lastTick_ = nowSeconds;
  }
  const auto any = [this](bool (*kind)(CameraKey)) { return std::any_of(keys_.begin(), keys_.end(), kind); };
  if (any(isMovement)) {
    double s = controller_.state().cameraKeyboardBasedMovementSpeedWorldUnitsPerSec * 33 / 4000 * (shiftHeld ? 10 : 1);
    if (isProfiled) s = controller_.navigationProfile()->sceneRadius() * 0.25 * frameDelta_ * (shiftHeld ? 0.2 : 1);
    const double top = held(CameraKey::Q) ? s : held(CameraKey::E) ? -s : 0;
    const double forward = held(CameraKey::W) ? s : held(CameraKey::S) ? -s : 0;
    const double left = held(CameraKey::A) ? s : held(CameraKey::D) ? -s : 0;
    controller_.moveCamera(forward, left, top);
  }
  if (any(isRotation)) {
    double s = std::numbers::pi / 8 * 33 / 2000 * (shiftHeld ? 10 : 1);
    if (isProfiled) s = frameDelta_ * std::numbers::pi / 8 * (shiftHeld ? 0.2 : 1);
    const double pitch = held(CameraKey::ArrowUp) ? s : held(CameraKey::ArrowDown) ? -s : 0;
    const double yaw = held(CameraKey::ArrowLeft) ? s : held(CameraKey::ArrowRight) ? -s : 0;
    const double roll = held(CameraKey::BracketLeft) ? s : held(CameraKey::BracketRight) ? -s : 0;
    controller_.rotateCamera(pitch, roll, 0, yaw);
  }
  if (any(isPointSize)) {
    const bool grow = held(CameraKey::NumpadAdd) || held(CameraKey::Equal);
    const bool shrink = held(CameraKey::NumpadSubtract) || held(CameraKey::Minus);
    controller_.changeLidarPointScale(grow ? 1.033 : shrink ? 0.967 : 1);
  }
}

void CameraControlKeyboardListener::setTickersEnabled(bool enabled) {
  tickersEnabled_ = enabled;
  if (profiled() && !enabled) reset();
}

void CameraControlKeyboardListener::setHasPrimaryFocus(bool focused) {
  hasPrimaryFocus_ = focused;
  if (profiled() && !focused) reset();
}

void CameraControlKeyboardListener::onApplicationActive(bool resumed) {
  if (profiled() && !resumed) reset();
}

void CameraControlKeyboardListener::onDeactivated() {
  if (profiled()) reset();
}

CameraControlKeyboardFilter::CameraControlKeyboardFilter(QWidget* target, Viewer3dControllerCubit& controller,
                                                         const KeyPressInteractionScope* scope)
    : QObject(target), listener_(controller, scope) {
  target->setFocusPolicy(Qt::StrongFocus);
  target->installEventFilter(this);
  frames_.setInterval(16);
  connect(&frames_, &QTimer::timeout, this, [this] {
    static QElapsedTimer clock;
    if (!clock.isValid()) clock.start();
    listener_.tick(clock.nsecsElapsed() / 1e9, QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier));
    syncTimer();
  });
}

std::optional<CameraKey> CameraControlKeyboardFilter::cameraKeyFor(quint32 nativeScanCode, int qtKey) {
  // Key positions as X11 reports them (evdev codes + 8).
  switch (nativeScanCode) {
    case 25: return CameraKey::W;
    case 38: return CameraKey::A;
    case 39: return CameraKey::S;
    case 40: return CameraKey::D;
    case 24: return CameraKey::Q;
    case 26: return CameraKey::E;
    case 111: return CameraKey::ArrowUp;
    case 113: return CameraKey::ArrowLeft;
    case 116: return CameraKey::ArrowDown;
    case 114: return CameraKey::ArrowRight;
    case 34: return CameraKey::BracketLeft;
    case 35: return CameraKey::BracketRight;
    case 86: return CameraKey::NumpadAdd;
    case 21: return CameraKey::Equal;
    case 82: return CameraKey::NumpadSubtract;
    case 20: return CameraKey::Minus;
    default: break;
  }
  if (nativeScanCode != 0) return std::nullopt;
  // No scan code (other platforms, synthetic events): the keys by their meaning.
  switch (qtKey) {
    case Qt::Key_W: return CameraKey::W;
    case Qt::Key_A: return CameraKey::A;
    case Qt::Key_S: return CameraKey::S;
    case Qt::Key_D: return CameraKey::D;
    case Qt::Key_Q: return CameraKey::Q;
    case Qt::Key_E: return CameraKey::E;
    case Qt::Key_Up: return CameraKey::ArrowUp;
    case Qt::Key_Left: return CameraKey::ArrowLeft;
    case Qt::Key_Down: return CameraKey::ArrowDown;
    case Qt::Key_Right: return CameraKey::ArrowRight;
    case Qt::Key_BracketLeft: return CameraKey::BracketLeft;
    case Qt::Key_BracketRight: return CameraKey::BracketRight;
    case Qt::Key_Plus: return CameraKey::NumpadAdd;
    case Qt::Key_Equal: return CameraKey::Equal;
    case Qt::Key_Minus: return CameraKey::Minus;
    default: return std::nullopt;
  }
}

bool CameraControlKeyboardFilter::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
      auto* key = static_cast<QKeyEvent*>(event);
      const auto kind = event->type() == QEvent::KeyRelease ? KeyEventKind::up
                        : key->isAutoRepeat()              ? KeyEventKind::repeat
                                                           : KeyEventKind::down;
      if (key->isAutoRepeat() && kind == KeyEventKind::up) return true;  // a repeat's release
      const auto mods = key->modifiers();
      const bool handled = listener_.onKeyEvent(cameraKeyFor(key->nativeScanCode(), key->key()), kind,
                                                {mods.testFlag(Qt::ShiftModifier), mods.testFlag(Qt::ControlModifier),
                                                 mods.testFlag(Qt::MetaModifier), mods.testFlag(Qt::AltModifier)});
      syncTimer();
      return handled;
    }
    case QEvent::FocusIn:
      listener_.setHasPrimaryFocus(true);
      break;
    case QEvent::FocusOut:
      listener_.setHasPrimaryFocus(false);
      syncTimer();
      break;
    case QEvent::Hide:
      listener_.setTickersEnabled(false);
      syncTimer();
      break;
    case QEvent::Show:
      listener_.setTickersEnabled(true);
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

void CameraControlKeyboardFilter::syncTimer() {
  if (listener_.tickerRunning() && !frames_.isActive()) frames_.start();
  if (!listener_.tickerRunning() && frames_.isActive()) frames_.stop();
}

}  // namespace annotation_editor
