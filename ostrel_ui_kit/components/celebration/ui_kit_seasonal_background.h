#pragma once
// Decorative layers of the home screen around the year's end: snowfall, and on the days around
// New Year fireworks with confetti over twinkling sparkles. The season follows the local date.
#include <QDate>
#include <QRgb>
#include <QSizeF>
#include <QWidget>
#include <functional>
#include <random>
#include <vector>

#include "ostrel_ui_kit/components/celebration/new_year_celebration_painter.h"

class QTimer;

namespace ostrel_ui_kit {

enum class HolidayType { christmas, newYear, winter, none };
HolidayType getHolidayType(const QDate& localDate = QDate::currentDate());
inline bool isHolidaySeason(const QDate& localDate = QDate::currentDate()) {
  return getHolidayType(localDate) != HolidayType::none;
}

// A uniform draw in [0, 1); the layers use an unseeded source, tests a scripted one.
using OsRandom = std::function<double()>;
OsRandom osUnseededRandom();

enum class SnowflakePattern { classic, star, crystal, simple, feathered };

struct Snowflake {
  double x = 0, y = 0, size = 0, speed = 0, phase = 0;
  QRgb color = 0xFFFFFFFF;
  double opacity = 1;
  SnowflakePattern pattern = SnowflakePattern::classic;
};

struct SnowfallSettings {
  int count = 15;
  double minSize = 5, maxSize = 18, minSpeed = 0.3, maxSpeed = 1.2;
};

class SnowfallSimulation {
 public:
  static constexpr QRgb kPalette[] = {0xFFBBDEFB, 0xFF90CAF9, 0xFFB3E5FC, 0xFF81D4FA, 0xFFFFFFFF};
  SnowfallSimulation(SnowfallSettings settings, QSizeF area, OsRandom random = osUnseededRandom());
  Snowflake create(QSizeF area, std::optional<double> startY);
  void step(QSizeF area);
  std::vector<Snowflake>& flakes() { return flakes_; }
  const std::vector<Snowflake>& flakes() const { return flakes_; }
  const SnowfallSettings& settings() const { return settings_; }

 private:
  SnowfallSettings settings_;
  OsRandom random_;
  std::vector<Snowflake> flakes_;
};

// Draws the flakes: six arms of the flake's pattern, rotated by its phase.
class SnowfallPainter {
 public:
  explicit SnowfallPainter(const std::vector<Snowflake>& flakes) : flakes_(flakes) {}
  void paint(QPainter& painter) const;

 private:
  const std::vector<Snowflake>& flakes_;
};

class NewYearSimulation {
 public:
  static constexpr int kFireworkInterval = 45;
  static constexpr int kSparkles = 25;
  static constexpr QRgb kFireworkColors[] = {0xFFFFD700, 0xFFFF6B6B, 0xFF4ECDC4, 0xFFFF69B4, 0xFF98D8C8,
                                             0xFFFFE66D, 0xFFC44569, 0xFF7B68EE, 0xFFFFFFFF};
  static constexpr QRgb kConfettiColors[] = {0xFFFFD700, 0xFFC0C0C0, 0xFFFF6B6B, 0xFF4ECDC4,
                                             0xFFFF69B4, 0xFF98FB98, 0xFFDDA0DD};
  NewYearSimulation(QSizeF area, OsRandom random = osUnseededRandom());
  void step(QSizeF area);
  void spawnFirework(QSizeF area);
  void explode(Firework& firework);
  int stepCount() const { return steps_; }
  std::vector<Firework>& fireworks() { return fireworks_; }
  std::vector<Confetti>& confetti() { return confetti_; }
  std::vector<FireworkParticle>& sparkles() { return sparkles_; }

 private:
  double r() { return random_(); }
  int below(int n) { return std::min(n - 1, static_cast<int>(random_() * n)); }
  OsRandom random_;
  int steps_ = 0;
  std::vector<Firework> fireworks_;
  std::vector<Confetti> confetti_;
  std::vector<FireworkParticle> sparkles_;
};

// The animated layers: two steps per 33 ms tick while shown, and during their first 20 s of
// running one more step per frame; still under reduced motion.
class UIKitSeasonalLayer : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kTickMs = 33;
  static constexpr int kFrameMs = 16;
  static constexpr int kWarmUpMs = 20000;
  bool isRunning() const;
  bool isWarmingUp() const;

 protected:
  explicit UIKitSeasonalLayer(QWidget* parent);
  virtual void stepOnce() = 0;
  void showEvent(QShowEvent*) override;
  void hideEvent(QHideEvent*) override;
  QSizeF area() const { return QSizeF(width(), height()); }
  QSizeF windowArea() const;

 private:
  void start();
  void stop();
  QTimer* timer_ = nullptr;
  QTimer* frame_ = nullptr;
  int warmedMs_ = 0;  // running time counted towards the first 20 s
};

class UIKitWinterBackground : public UIKitSeasonalLayer {
  Q_OBJECT
 public:
  explicit UIKitWinterBackground(SnowfallSettings settings, QWidget* parent = nullptr);
  SnowfallSimulation& simulation() { return sim_; }

 protected:
  void stepOnce() override { sim_.step(area()); }
  void paintEvent(QPaintEvent*) override;

 private:
  SnowfallSimulation sim_;
};

class UIKitNewYearBackground : public UIKitSeasonalLayer {
  Q_OBJECT
 public:
  explicit UIKitNewYearBackground(QWidget* parent = nullptr);
  NewYearSimulation& simulation() { return sim_; }

 protected:
  void stepOnce() override { sim_.step(area()); }
  void paintEvent(QPaintEvent*) override;

 private:
  NewYearSimulation sim_;
};

// The layer of the season of `date` (nothing outside the season), filling its space.
class UIKitHolidayBackground : public QWidget {
  Q_OBJECT
 public:
  explicit UIKitHolidayBackground(const QDate& date = QDate::currentDate(), QWidget* parent = nullptr);
  HolidayType season() const { return season_; }
  std::vector<QWidget*> layers() const;

 protected:
  void resizeEvent(QResizeEvent*) override;

 private:
  HolidayType season_;
};

}  // namespace ostrel_ui_kit
