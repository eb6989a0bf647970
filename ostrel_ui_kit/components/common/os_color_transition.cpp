#include "ostrel_ui_kit/components/common/os_color_transition.h"

#include <QVariantAnimation>

#include "ostrel_ui_kit/components/common/os_motion.h"
#include "ostrel_ui_kit/foundation/theme/learning_palette.h"

namespace ostrel_ui_kit {

OsColorTransition::OsColorTransition(int durationMs, std::function<void()> onChange, QObject* parent)
    : QObject(parent), animation_(new QVariantAnimation(this)), onChange_(std::move(onChange)) {
  animation_->setDuration(durationMs);
  animation_->setStartValue(0.0);
  animation_->setEndValue(1.0);
  connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    t_ = v.toDouble();
    osCallSafely(onChange_);
  });
}

void OsColorTransition::setTarget(const Colors& target, bool immediate) {
  if (started_ && target == to_) return;
  if (!started_ || immediate || OsMotion::reduced() || animation_->duration() <= 0) {
    animation_->stop();
    from_ = to_ = target;
    t_ = 1;
    started_ = true;
    osCallSafely(onChange_);
    return;
  }
  from_ = current();
  to_ = target;
  t_ = 0;
  animation_->stop();
  animation_->start();
}

void OsColorTransition::setEasingCurve(const QEasingCurve& curve) { animation_->setEasingCurve(curve); }

OsColorTransition::Colors OsColorTransition::current() const {
  if (t_ >= 1) return to_;
  Colors out;
  for (size_t i = 0; i < out.size(); ++i) out[i] = osLerpColor(from_[i], to_[i], t_);
  return out;
}

}  // namespace ostrel_ui_kit
