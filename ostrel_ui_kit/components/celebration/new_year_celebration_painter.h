#pragma once
// One frame of the new-year scene: twinkling sparkles, rising fireworks with their trails, the
// sparks of exploded fireworks and falling confetti. The background owns and moves the records.
#include <QRgb>
#include <vector>

class QPainter;

namespace ostrel_ui_kit {

struct FireworkParticle {
  double x = 0, y = 0, vx = 0, vy = 0, size = 0;
  QRgb color = 0xFFFFFFFF;
  double life = 0, maxLife = 1, decay = 0;  // decay: the spark's gravity per step
  bool star = false;
};

struct Firework {
  double x = 0, y = 0, speed = 0;  // speed: vertical, per step
  bool exploded = false;
  std::vector<FireworkParticle> particles;
  QRgb color = 0xFFFFFFFF;
};

struct Confetti {
  double x = 0, y = 0, vx = 0, vy = 0, rotationSpeed = 0, size = 0, rotation = 0;
  QRgb color = 0xFFFFFFFF;
  double opacity = 1;
};

class NewYearCelebrationPainter {
 public:
  NewYearCelebrationPainter(const std::vector<Firework>& fireworks, const std::vector<Confetti>& confetti,
                            const std::vector<FireworkParticle>& sparkles)
      : fireworks_(fireworks), confetti_(confetti), sparkles_(sparkles) {}
  void paint(QPainter& painter) const;

  // A particle's colour: its base colour with alpha from the life left (0..255).
  static QRgb particleColor(const FireworkParticle& particle);
  // How many shapes a frame draws (sparkles, heads, trail dots, sparks, confetti); for tests.
  std::size_t shapeCount() const;

 private:
  const std::vector<Firework>& fireworks_;
  const std::vector<Confetti>& confetti_;
  const std::vector<FireworkParticle>& sparkles_;
};

}  // namespace ostrel_ui_kit
