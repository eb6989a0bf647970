#include "ostrel_ui_kit/components/platform_specific/web/tile/ui_base_expansion_tile.h"

#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <cmath>

#include "ostrel_ui_kit/components/common/os_motion.h"
#include "ostrel_ui_kit/components/platform_specific/web/cards/os_accent_foreground.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/components/platform_specific/web/common/os_web_keys.h"
#include "ostrel_ui_kit/foundation/icons/ui_kit_icon.h"

namespace ostrel_ui_kit {

std::optional<bool> OsPageStorage::readBool(const QString& key) const {
  const auto it = values_.constFind(key);
  return it == values_.constEnd() ? std::nullopt : std::optional<bool>(it.value());
}

void OsPageStorage::writeBool(const QString& key, bool value) { values_.insert(key, value); }

namespace {

QRgb mix(QRgb a, QRgb b, double t) {
  const auto ch = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
  return qRgba(ch(qRed(a), qRed(b)), ch(qGreen(a), qGreen(b)), ch(qBlue(a), qBlue(b)), ch(qAlpha(a), qAlpha(b)));
}

class TurningArrow : public QWidget {
 public:
  TurningArrow() { setFixedSize(20, 20); }
  double turns = 0;
  QRgb color = 0;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(10, 10);
    p.rotate(turns * 360);
    paintUIKitIcon(p, QRectF(-6, -6, 12, 12), UIKitIcon::fromCodePoint(0xF078, UIKitIconFamily::light), color);
  }
};

}  // namespace

BaseExpansionTile::BaseExpansionTile(Config config, QWidget* parent) : QWidget(parent), config_(std::move(config)) {
  setObjectName(QStringLiteral("os-base-expansion-tile"));
  std::optional<bool> stored;
  if (config_.storage) stored = config_.storage->readBool(config_.storageKey);
  expanded_ = stored.value_or(config_.initiallyExpanded);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  header_ = new QWidget;
  header_->setObjectName(QStringLiteral("os-base-expansion-tile-header"));
  header_->setFocusPolicy(Qt::StrongFocus);
  header_->setCursor(Qt::PointingHandCursor);
  header_->installEventFilter(this);
  auto* row = new QHBoxLayout(header_);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  arrow_ = new TurningArrow;
  row->addWidget(arrow_);
  if (config_.title) row->addWidget(config_.title, 1);
  column->addWidget(header_);
  childBox_ = new QWidget;
  childBox_->setObjectName(QStringLiteral("os-base-expansion-tile-children"));
  auto* cv = new QVBoxLayout(childBox_);
  cv->setContentsMargins(0, 0, 0, 0);
  cv->setSpacing(0);
  for (QWidget* c : config_.children) cv->addWidget(c);
  column->addWidget(childBox_);

  animation_ = new QVariantAnimation(this);
  animation_->setDuration(200);
  animation_->setEasingCurve(QEasingCurve::InCubic);
  animation_->setStartValue(0.0);
  animation_->setEndValue(1.0);
  connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { applyProgress(v.toDouble()); });
  applyProgress(expanded_ ? 1.0 : 0.0);
}

QRgb BaseExpansionTile::currentTextColor() const { return mix(config_.collapsedTextColor, config_.textColor, progress_); }

void BaseExpansionTile::applyProgress(double p) {
  progress_ = p;
  auto* arrow = static_cast<TurningArrow*>(arrow_);
  arrow->turns = turns();
  arrow->color = mix(config_.collapsedIconColor, config_.iconColor, p);
  arrow->update();
  QPalette pal = header_->palette();
  pal.setColor(QPalette::WindowText, QColor::fromRgba(currentTextColor()));
  header_->setPalette(pal);
  // Fully closed children stay built but off stage.
  const int natural = childBox_->sizeHint().height();
  childBox_->setVisible(p > 0);
  childBox_->setMaximumHeight(p >= 1 ? QWIDGETSIZE_MAX : static_cast<int>(std::lround(natural * p)));
}

void BaseExpansionTile::toggle() {
  expanded_ = !expanded_;
  if (OsMotion::reduced()) {
    animation_->stop();
    applyProgress(expanded_ ? 1.0 : 0.0);
  } else {
    animation_->setDirection(expanded_ ? QAbstractAnimation::Forward : QAbstractAnimation::Backward);
    if (animation_->state() != QAbstractAnimation::Running) {
      animation_->setCurrentTime(expanded_ ? 0 : animation_->duration());
      animation_->start();
    }
  }
  if (config_.storage) config_.storage->writeBool(config_.storageKey, expanded_);
  if (config_.onExpansionChanged) {
    auto changed = config_.onExpansionChanged;
    changed(expanded_);
  }
}

void BaseExpansionTile::setForceExpanded(std::optional<bool> force) {
  const std::optional<bool> previous = config_.forceExpanded;
  config_.forceExpanded = force;
  if (force == previous || !force || *force == expanded_) return;
  QPointer<BaseExpansionTile> self(this);
  QTimer::singleShot(0, this, [self, want = *force] {
    if (self && self->expanded_ != want) self->toggle();
  });
}

bool BaseExpansionTile::eventFilter(QObject* watched, QEvent* e) {
  if (watched == header_) {
    if (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) {
      const bool keyboard =
          e->type() == QEvent::FocusIn && osIsKeyboardFocusReason(static_cast<QFocusEvent*>(e)->reason());
      QPalette pal = header_->palette();
      header_->setAutoFillBackground(keyboard);
      pal.setColor(QPalette::Window, keyboard ? QColor::fromRgba(osWithAlpha(osBrandAccent(this), 0.15)) : Qt::transparent);
      header_->setPalette(pal);
    }
    if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
      toggle();
      return true;
    }
    if (e->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(e);
      if (osIsActivateKey(k)) {
        toggle();
        return true;
      }
    }
  }
  return QWidget::eventFilter(watched, e);
}

}  // namespace ostrel_ui_kit
