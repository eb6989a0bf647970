#include "ostrel_ui_kit/components/celebration/ui_kit_seasonal_background.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>
#include <cmath>

#include "ostrel_ui_kit/components/common/os_motion.h"

namespace ostrel_ui_kit {

HolidayType getHolidayType(const QDate& d) {
  if (d.month() == 12 && d.day() == 31) return HolidayType::newYear;
  if (d.month() == 12 && d.day() >= 15 && d.day() <= 30) return HolidayType::christmas;
  if (d.month() == 1 && d.day() <= 3) return HolidayType::newYear;
  if (d.month() == 1 && d.day() >= 4 && d.day() <= 10) return HolidayType::winter;
  return HolidayType::none;
}

OsRandom osUnseededRandom() {
  auto engine = std::make_shared<std::mt19937_64>(std::random_device{}());
  return [engine] { return std::uniform_real_distribution<double>(0.0, 1.0)(*engine); };
}

SnowfallSimulation::SnowfallSimulation(SnowfallSettings settings, QSizeF area, OsRandom random)
    : settings_(settings), random_(std::move(random)) {
  flakes_.reserve(settings_.count);
  for (int i = 0; i < settings_.count; ++i) flakes_.push_back(create(area, std::nullopt));
}

Snowflake SnowfallSimulation::create(QSizeF area, std::optional<double> startY) {
  Snowflake f;
  f.x = random_() * area.width();
  f.y = startY ? *startY : random_() * area.height();
  f.size = settings_.minSize + random_() * (settings_.maxSize - settings_.minSize);
  f.speed = settings_.minSpeed + random_() * (settings_.maxSpeed - settings_.minSpeed);
  f.phase = random_() * 2 * M_PI;
  f.color = kPalette[std::min(4, static_cast<int>(random_() * 5))];
  f.opacity = 0.5 + 0.5 * random_();
  f.pattern = static_cast<SnowflakePattern>(std::min(4, static_cast<int>(random_() * 5)));
  return f;
}

void SnowfallSimulation::step(QSizeF area) {
  for (auto& f : flakes_) {
    f.y += f.speed;
    f.x += std::sin(f.phase) * 0.5;
    f.phase += 0.01;
    if (f.y > area.height()) {
      const double phase = f.phase;  // a recycled flake keeps its sway
      f = create(area, -settings_.maxSize);
      f.phase = phase;
    }
  }
}

namespace {

void branch(QPainterPath& path, double d, double g, double degrees) {
  const double t = degrees * M_PI / 180.0;
  path.moveTo(d, 0);
  path.lineTo(d + g * std::cos(t), g * std::sin(t));
  path.moveTo(d, 0);
  path.lineTo(d + g * std::cos(t), -g * std::sin(t));
}

QPainterPath armPath(SnowflakePattern pattern, double s) {
  QPainterPath path;
  path.moveTo(0, 0);
  path.lineTo(s, 0);
  switch (pattern) {
    case SnowflakePattern::classic:
      branch(path, 0.35 * s, 0.4 * s, 60);
      branch(path, 0.65 * s, 0.24 * s, 60);
      break;
    case SnowflakePattern::star:
      path.moveTo(0.35 * s, 0);
      path.lineTo(0.5 * s, 0.15 * s);
      path.lineTo(0.65 * s, 0);
      path.lineTo(0.5 * s, -0.15 * s);
      path.closeSubpath();
      break;
    case SnowflakePattern::crystal:
      for (double d : {0.25 * s, 0.5 * s, 0.75 * s}) {
        path.moveTo(d, 0.15 * s);
        path.lineTo(d, -0.15 * s);
      }
      break;
    case SnowflakePattern::simple:
      branch(path, 0.5 * s, 0.3 * s, 45);
      break;
    case SnowflakePattern::feathered:
      for (int j = 1; j <= 5; ++j) branch(path, j / 6.0 * s, (0.3 - 0.04 * j) * s, 60);
      break;
  }
  return path;
}

}  // namespace

void SnowfallPainter::paint(QPainter& p) const {
  const auto& flakes = flakes_;
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(Qt::NoBrush);
  for (const auto& f : flakes) {
    QPen pen(QColor::fromRgba((f.color & 0x00FFFFFFu) | (QRgb(static_cast<int>(f.opacity * 255)) << 24)));
    pen.setWidthF(0.08 * f.size);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    p.save();
    p.translate(f.x, f.y);
    p.rotate(f.phase * 180.0 / M_PI);
    const QPainterPath arm = armPath(f.pattern, f.size);
    for (int k = 0; k < 6; ++k) {
      p.drawPath(arm);
      p.rotate(60);
    }
    p.restore();
  }
  p.restore();
}

NewYearSimulation::NewYearSimulation(QSizeF area, OsRandom random) : random_(std::move(random)) {
  sparkles_.reserve(kSparkles);
  for (int i = 0; i < kSparkles; ++i) {
    FireworkParticle s;
    s.x = r() * area.width();
    s.y = r() * area.height() * 0.6;
    s.size = 2 + 4 * r();
    s.color = 0xFFFFFFFF;
    s.life = 100 * r();
    s.maxLife = 100;
    s.decay = 0.02;
    s.star = true;
    sparkles_.push_back(s);
  }
}

void NewYearSimulation::spawnFirework(QSizeF area) {
  Firework f;
  f.x = 0.1 * area.width() + 0.8 * area.width() * r();
  f.y = area.height();
  f.speed = -4 - 3 * r();
  f.color = kFireworkColors[below(9)];
  fireworks_.push_back(std::move(f));
}

void NewYearSimulation::explode(Firework& f) {
  f.exploded = true;
  const int n = 30 + below(30);
  for (int i = 0; i < n; ++i) {
    FireworkParticle s;
    s.x = f.x;
    s.y = f.y;
    const double angle = 2 * M_PI * r();
    const double speed = 1 + 4 * r();
    s.vx = std::cos(angle) * speed;
    s.vy = std::sin(angle) * speed;
    s.star = r() > 0.7;
    s.size = s.star ? 2 * r() + 3 : 2 * r() + 1.5;
    s.color = s.star ? 0xFFFFFFFF : f.color;
    s.life = 40 + 40 * r();
    s.maxLife = 80;
    s.decay = 0.02 + 0.02 * r();
    f.particles.push_back(s);
  }
  if (confetti_.size() < 100) {
    for (int i = 0; i < 8; ++i) {
      Confetti c;
      c.x = f.x + 20 * (r() - 0.5);
      c.y = f.y + 20 * (r() - 0.5);
      c.vx = 3 * (r() - 0.5);
      c.vy = 2 * r() - 1;
      c.size = 4 + 6 * r();
      c.rotation = 2 * M_PI * r();
      c.rotationSpeed = 0.2 * (r() - 0.5);
      c.color = kConfettiColors[below(7)];
      c.opacity = 1;
      confetti_.push_back(c);
    }
  }
}

void NewYearSimulation::step(QSizeF area) {
  ++steps_;
  if (steps_ % kFireworkInterval == 0) spawnFirework(area);
  for (auto& f : fireworks_) {
    if (f.exploded) {
      for (auto& s : f.particles) {
        s.x += s.vx;
        s.y += s.vy;
        s.vy += s.decay;
        s.vx *= 0.98;
        s.life -= 1;
      }
      std::erase_if(f.particles, [](const FireworkParticle& s) { return s.life <= 0; });
    } else {
      f.y += f.speed;
      f.speed += 0.03;
      if (f.speed >= -1 || f.y < area.height() * (0.15 + 0.25 * r())) explode(f);
    }
  }
  std::erase_if(fireworks_, [](const Firework& f) { return f.exploded && f.particles.empty(); });
  for (auto& c : confetti_) {
    c.x += c.vx;
    c.y += c.vy;
    c.vy += 0.015;
    c.rotation += c.rotationSpeed;
    c.opacity -= 0.003;
    c.vx = c.vx * 0.99 + std::sin(c.y * 0.05) * 0.1;
  }
  std::erase_if(confetti_, [&](const Confetti& c) { return c.opacity <= 0 || c.y > area.height(); });
  for (auto& s : sparkles_) s.life = std::clamp(s.life + (4 * r() - 2), 20.0, s.maxLife);
}

UIKitSeasonalLayer::UIKitSeasonalLayer(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  timer_ = new QTimer(this);
  timer_->setInterval(kTickMs);
  connect(timer_, &QTimer::timeout, this, [this] {
    stepOnce();
    stepOnce();
    update();
  });
  frame_ = new QTimer(this);
  frame_->setInterval(kFrameMs);
  connect(frame_, &QTimer::timeout, this, [this] {
    warmedMs_ += kFrameMs;
    if (warmedMs_ >= kWarmUpMs) frame_->stop();
    stepOnce();
    update();
  });
  connect(&OsMotion::instance(), &OsMotion::changed, this, [this](bool reduced) {
    if (reduced) {
      stop();
    } else if (isVisible()) {
      start();
    }
  });
}

bool UIKitSeasonalLayer::isRunning() const { return timer_->isActive(); }
bool UIKitSeasonalLayer::isWarmingUp() const { return frame_->isActive(); }

void UIKitSeasonalLayer::start() {
  timer_->start();
  if (warmedMs_ < kWarmUpMs) frame_->start();
}

void UIKitSeasonalLayer::stop() {
  timer_->stop();
  frame_->stop();
}

QSizeF UIKitSeasonalLayer::windowArea() const {
  const QWidget* w = window();
  if (w && w->width() > 0) return QSizeF(w->width(), w->height());
  if (const QScreen* screen = QGuiApplication::primaryScreen()) return screen->availableGeometry().size();
  return {};
}

void UIKitSeasonalLayer::showEvent(QShowEvent*) {
  if (!OsMotion::reduced()) start();
}

void UIKitSeasonalLayer::hideEvent(QHideEvent*) { stop(); }

UIKitWinterBackground::UIKitWinterBackground(SnowfallSettings settings, QWidget* parent)
    : UIKitSeasonalLayer(parent), sim_(settings, windowArea()) {}

void UIKitWinterBackground::paintEvent(QPaintEvent*) {
  QPainter p(this);
  SnowfallPainter(sim_.flakes()).paint(p);
}

UIKitNewYearBackground::UIKitNewYearBackground(QWidget* parent) : UIKitSeasonalLayer(parent), sim_(windowArea()) {}

void UIKitNewYearBackground::paintEvent(QPaintEvent*) {
  QPainter p(this);
  NewYearCelebrationPainter(sim_.fireworks(), sim_.confetti(), sim_.sparkles()).paint(p);
}

UIKitHolidayBackground::UIKitHolidayBackground(const QDate& date, QWidget* parent)
    : QWidget(parent), season_(getHolidayType(date)) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  switch (season_) {
    case HolidayType::christmas:
      new UIKitWinterBackground({15, 5, 18, 0.3, 1.2}, this);
      break;
    case HolidayType::newYear:
      new UIKitNewYearBackground(this);
      new UIKitWinterBackground({8, 3, 10, 0.2, 0.8}, this);
      break;
    case HolidayType::winter:
      new UIKitWinterBackground({10, 4, 12, 0.4, 1.0}, this);
      break;
    case HolidayType::none:
      setFixedSize(0, 0);
      break;
  }
}

std::vector<QWidget*> UIKitHolidayBackground::layers() const {
  std::vector<QWidget*> out;
  for (QObject* o : children()) {
    if (auto* w = qobject_cast<UIKitSeasonalLayer*>(o)) out.push_back(w);
  }
  return out;
}

void UIKitHolidayBackground::resizeEvent(QResizeEvent*) {
  for (QWidget* layer : layers()) layer->setGeometry(rect());
}

}  // namespace ostrel_ui_kit
