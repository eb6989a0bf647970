#include "ostrel_ui_kit/components/celebration/new_year_celebration_painter.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace ostrel_ui_kit {
namespace {

QColor withAlpha(QRgb c, int alpha) { return QColor::fromRgba((c & 0x00FFFFFFu) | (QRgb(alpha) << 24)); }

void fillStar(QPainter& p, double x, double y, double r, double startDegrees, const QColor& color) {
  QPainterPath path;
  for (int k = 0; k < 4; ++k) {
    const double a = (k * 90.0 + startDegrees) * M_PI / 180.0;
    const QPointF outer(x + r * std::cos(a), y + r * std::sin(a));
    if (k == 0) {
      path.moveTo(outer);
    } else {
      path.lineTo(outer);
    }
    const double b = a + M_PI / 4;
    path.lineTo(x + 0.3 * r * std::cos(b), y + 0.3 * r * std::sin(b));
  }
  path.closeSubpath();
  p.fillPath(path, color);
}

}  // namespace

QRgb NewYearCelebrationPainter::particleColor(const FireworkParticle& particle) {
  const double f = particle.maxLife > 0 ? std::clamp(particle.life / particle.maxLife, 0.0, 1.0) : 0.0;
  return (particle.color & 0x00FFFFFFu) | (QRgb(static_cast<int>(f * 255)) << 24);
}

std::size_t NewYearCelebrationPainter::shapeCount() const {
  std::size_t n = sparkles_.size() + confetti_.size();
  for (const auto& f : fireworks_) n += (f.exploded ? 0 : 6) + f.particles.size();
  return n;
}

void NewYearCelebrationPainter::paint(QPainter& p) const {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  for (const auto& s : sparkles_) fillStar(p, s.x, s.y, s.size, -90, QColor::fromRgba(particleColor(s)));
  for (const auto& f : fireworks_) {
    if (!f.exploded) {
      p.setBrush(withAlpha(f.color, 200));
      p.drawEllipse(QPointF(f.x, f.y), 3, 3);
      p.setBrush(withAlpha(f.color, 100));
      for (int k = 1; k <= 5; ++k) {
        const double r = 2 - 0.3 * k;
        p.drawEllipse(QPointF(f.x, f.y + 4 * k), r, r);
      }
    }
    for (const auto& s : f.particles) {
      const QColor c = QColor::fromRgba(particleColor(s));
      if (s.star) {
        fillStar(p, s.x, s.y, s.size, 0, c);
      } else {
        p.setBrush(c);
        p.drawEllipse(QPointF(s.x, s.y), s.size, s.size);
      }
    }
  }
  for (const auto& c : confetti_) {
    p.save();
    p.translate(c.x, c.y);
    p.rotate(c.rotation * 180.0 / M_PI);
    p.fillRect(QRectF(-0.3 * c.size, -0.5 * c.size, 0.6 * c.size, c.size),
               withAlpha(c.color, static_cast<int>(std::clamp(c.opacity, 0.0, 1.0) * 255)));
    p.restore();
  }
  p.restore();
}

}  // namespace ostrel_ui_kit
