#pragma once
// Colours that glide to new values over a short time (fill, border, ring of pills and chips).
#include <QObject>
#include <QRgb>
#include <array>
#include <functional>

class QEasingCurve;
class QVariantAnimation;

namespace ostrel_ui_kit {

class OsColorTransition : public QObject {
  Q_OBJECT
 public:
  using Colors = std::array<QRgb, 3>;
  OsColorTransition(int durationMs, std::function<void()> onChange, QObject* parent);
  // Moves to `target`; the first call and `immediate` jump there at once.
  void setTarget(const Colors& target, bool immediate = false);
  Colors current() const;
  // The pace of the glide (linear unless set).
  void setEasingCurve(const QEasingCurve& curve);
  const Colors& target() const { return to_; }

 private:
  QVariantAnimation* animation_;
  std::function<void()> onChange_;
  Colors from_{}, to_{};
  double t_ = 1;
  bool started_ = false;
};

}  // namespace ostrel_ui_kit
