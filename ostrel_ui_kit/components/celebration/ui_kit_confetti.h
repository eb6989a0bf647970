#pragma once
// Confetti over a whole page: shortly after the page opens it rains from the top centre; a tap
// on the page stops new confetti and the next tap starts it again.
#include <QRgb>
#include <QWidget>
#include <vector>

#include "ostrel_ui_kit/components/celebration/ui_kit_seasonal_background.h"

class QTimer;

namespace ostrel_ui_kit {

// The emitter asked of the confetti layer: explosive blasts from one point.
struct ConfettiEmitterSettings {
  static constexpr int kCycleMs = 5000;  // one cycle, restarted while playing
  static constexpr int kParticlesPerEmission = 5;
  static constexpr double kEmissionFrequency = 0.05;
  static constexpr double kMinForce = 10, kMaxForce = 15;
  static constexpr double kGravity = 0.2;
  static constexpr double kDrag = 0.1;
  static constexpr QRgb kColors[] = {0xFF6FC1E0, 0xFFFCFB51, 0xFFFF5C00, 0xFF88FB75, 0xFFA422E1};
  static constexpr QSizeF kMinSize{20, 10}, kMaxSize{30, 15};
};

struct ConfettiParticle {
  double x = 0, y = 0, vx = 0, vy = 0, angle = 0, spin = 0, width = 0, height = 0;
  QRgb color = 0;
};

// The particles: emission by chance per update while playing, then gravity and drag.
class ConfettiEmitter {
 public:
  explicit ConfettiEmitter(OsRandom random = osUnseededRandom()) : random_(std::move(random)) {}
  // One update of `dt` seconds (at most 1/60: slower frames advance 1/60 without emitting).
  void update(double dt, QPointF origin, double floor, bool playing);
  const std::vector<ConfettiParticle>& particles() const { return particles_; }
  void paint(QPainter& painter) const;

 private:
  OsRandom random_;
  std::vector<ConfettiParticle> particles_;
};

class UIKitConfetti : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kStartDelayMs = 300;
  UIKitConfetti(QWidget* child, bool enabled, QWidget* parent = nullptr);
  bool isPlaying() const { return playing_; }
  bool isEnabled() const { return enabled_; }
  QWidget* child() const { return child_; }
  const ConfettiEmitter& emitter() const { return emitter_; }
  void play();
  void stop();

 protected:
  void resizeEvent(QResizeEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void hideEvent(QHideEvent*) override;
  void showEvent(QShowEvent*) override;

 private:
  friend class ConfettiOverlay;
  void tick();
  QWidget* child_;
  bool enabled_;
  bool playing_ = false;
  QWidget* overlay_ = nullptr;
  QTimer* frame_ = nullptr;
  QTimer* start_ = nullptr;
  ConfettiEmitter emitter_;
};

}  // namespace ostrel_ui_kit
