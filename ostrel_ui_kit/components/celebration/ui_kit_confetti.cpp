#include "ostrel_ui_kit/components/celebration/ui_kit_confetti.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <cmath>

#include "ostrel_ui_kit/components/common/os_motion.h"

namespace ostrel_ui_kit {

void ConfettiEmitter::update(double dt, QPointF origin, double floor, bool playing) {
  using S = ConfettiEmitterSettings;
  const bool slow = dt > 1.0 / 60;
  const double step = std::min(dt, 1.0 / 60) * 60;  // in 1/60 s units
  if (playing && !slow && random_() < S::kEmissionFrequency) {
    for (int i = 0; i < S::kParticlesPerEmission; ++i) {
      ConfettiParticle p;
      p.x = origin.x();
      p.y = origin.y();
      const double angle = random_() * 2 * M_PI;  // explosive: any direction
      const double force = S::kMinForce + random_() * (S::kMaxForce - S::kMinForce);
      p.vx = std::cos(angle) * force * 0.5;
      p.vy = std::sin(angle) * force * 0.5;
      p.width = S::kMinSize.width() + random_() * (S::kMaxSize.width() - S::kMinSize.width());
      p.height = S::kMinSize.height() + random_() * (S::kMaxSize.height() - S::kMinSize.height());
      p.angle = random_() * 2 * M_PI;
      p.spin = (random_() - 0.5) * 0.3;
      p.color = S::kColors[std::min(4, static_cast<int>(random_() * 5))];
      particles_.push_back(p);
    }
  }
  for (auto& p : particles_) {
    p.vy += S::kGravity * step * 2;
    p.vx *= 1 - S::kDrag * 0.1 * step;
    p.vy *= 1 - S::kDrag * 0.1 * step;
    p.x += p.vx * step;
    p.y += p.vy * step;
    p.angle += p.spin * step;
  }
  std::erase_if(particles_, [floor](const ConfettiParticle& p) { return p.y - p.width > floor; });
}

void ConfettiEmitter::paint(QPainter& painter) const {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  for (const auto& p : particles_) {
    painter.save();
    painter.translate(p.x, p.y);
    painter.rotate(p.angle * 180 / M_PI);
    painter.fillRect(QRectF(-p.width / 2, -p.height / 2, p.width, p.height), QColor::fromRgba(p.color));
    painter.restore();
  }
  painter.restore();
}

class ConfettiOverlay : public QWidget {
 public:
  explicit ConfettiOverlay(UIKitConfetti* owner) : QWidget(owner), owner_(owner) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    owner_->emitter_.paint(p);
  }

 private:
  UIKitConfetti* owner_;
};

UIKitConfetti::UIKitConfetti(QWidget* child, bool enabled, QWidget* parent)
    : QWidget(parent), child_(child), enabled_(enabled) {
  if (child_) child_->setParent(this);
  overlay_ = new ConfettiOverlay(this);
  overlay_->setVisible(enabled_);
  frame_ = new QTimer(this);
  frame_->setInterval(16);
  connect(frame_, &QTimer::timeout, this, &UIKitConfetti::tick);
  // The controller starts 300 ms after creation, enabled or not, as the page expects.
  start_ = new QTimer(this);
  start_->setSingleShot(true);
  connect(start_, &QTimer::timeout, this, &UIKitConfetti::play);
  start_->start(kStartDelayMs);
}

void UIKitConfetti::play() {
  playing_ = true;
  if (enabled_ && isVisible() && !OsMotion::reduced()) frame_->start();
}

void UIKitConfetti::stop() { playing_ = false; }  // flying pieces finish their fall

void UIKitConfetti::tick() {
  const bool hadParticles = !emitter_.particles().empty();
  emitter_.update(frame_->interval() / 1000.0 * 0.96, QPointF(width() / 2.0, 0), height(), playing_);
  if (hadParticles || !emitter_.particles().empty()) overlay_->update();  // an empty sky is not redrawn
  if (!playing_ && emitter_.particles().empty()) frame_->stop();  // nothing left to draw
}

void UIKitConfetti::resizeEvent(QResizeEvent*) {
  if (child_) child_->setGeometry(rect());
  overlay_->setGeometry(rect());
  overlay_->raise();
}

void UIKitConfetti::mouseReleaseEvent(QMouseEvent* e) {
  if (!enabled_ || e->button() != Qt::LeftButton) {
    QWidget::mouseReleaseEvent(e);
    return;
  }
  if (playing_) {
    stop();
  } else {
    play();
  }
}


void UIKitConfetti::mousePressEvent(QMouseEvent* e) {
  if (enabled_ && e->button() == Qt::LeftButton) {
    e->accept();  // taps anywhere on the page belong to the layer
    return;
  }
  QWidget::mousePressEvent(e);
}

void UIKitConfetti::hideEvent(QHideEvent*) { frame_->stop(); }
void UIKitConfetti::showEvent(QShowEvent*) {
  if (enabled_ && playing_ && !OsMotion::reduced()) frame_->start();
}

}  // namespace ostrel_ui_kit
