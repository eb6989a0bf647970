#include "ostrel_mobile_kit/src/components/mobile_buttons.h"

#include <QAccessible>
#include <QApplication>
#include <QEasingCurve>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/components/common/os_motion.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"

namespace ostrel_mobile_kit {

using namespace ostrel_ui_kit;

FocusHighlight& FocusHighlight::instance() {
  static FocusHighlight* highlight = new FocusHighlight;
  return *highlight;
}

FocusHighlight::FocusHighlight() {
  if (QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(this);
}

void FocusHighlight::setMode(Mode mode) {
  if (mode == mode_) return;
  mode_ = mode;
  Q_EMIT changed();
}

bool FocusHighlight::eventFilter(QObject*, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
      setMode(Mode::traditional);
      break;
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
      setMode(Mode::touch);
      break;
    default:
      break;
  }
  return false;
}

Pressable::Pressable(std::function<void()> action, Builder builder, QWidget* parent)
    : QWidget(parent), action_(std::move(action)), builder_(std::move(builder)) {
  if (builder_) builder_(false, durationMs());
}

int Pressable::durationMs() { return OsMotion::reduced() ? 0 : 120; }

void Pressable::setPressed(bool pressed) {
  if (pressed == pressed_) return;  // rebuild only on a real change
  pressed_ = pressed;
  if (builder_) builder_(pressed_, durationMs());
}

void Pressable::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  e->accept();
  setPressed(true);
}

void Pressable::mouseMoveEvent(QMouseEvent* e) {
  if (pressed_ && !rect().contains(e->position().toPoint())) setPressed(false);  // cancelled
}

void Pressable::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  const bool tapped = pressed_ && rect().contains(e->position().toPoint());
  setPressed(false);
  if (tapped && action_) osCallSafely(action_);
}

// The 2 px outline drawn over the child while the ring shows.
class FocusRing : public QWidget {
 public:
  explicit FocusRing(ButtonFocus* owner) : QWidget(owner), owner_(owner) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  void paintEvent(QPaintEvent*) override {
    if (!owner_->ringShown()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor::fromRgba(owner_->focusColor_), 2));
    p.setBrush(Qt::NoBrush);
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    const double radius = std::min(owner_->radius_, r.height() / 2);
    p.drawRoundedRect(r, radius, radius);
  }

 private:
  ButtonFocus* owner_;
};

ButtonFocus::ButtonFocus(QString label, std::function<void()> action, QRgb focusColor, QWidget* child, double radius,
                         QWidget* parent)
    : QWidget(parent), label_(std::move(label)), action_(std::move(action)), focusColor_(focusColor), radius_(radius),
      child_(child) {
  setFocusPolicy(action_ ? Qt::StrongFocus : Qt::NoFocus);
  setAccessibleName(label_);
  setEnabled(true);
  if (child_) {
    child_->setParent(this);
    child_->setAccessibleName(QString());  // the button speaks for it
  }
  ring_ = new FocusRing(this);
  connect(&FocusHighlight::instance(), &FocusHighlight::changed, this, [this] { ring_->update(); });
}

bool ButtonFocus::ringShown() const { return isEnabledButton() && focused_ && FocusHighlight::instance().showsRing(); }

QSize ButtonFocus::sizeHint() const { return child_ ? child_->sizeHint() : QSize(); }

void ButtonFocus::resizeEvent(QResizeEvent*) {
  if (child_) child_->setGeometry(rect());
  ring_->setGeometry(rect());
  ring_->raise();
}

bool ButtonFocus::isActivationKey(const QKeyEvent* e) {
  const auto mods = e->modifiers() & ~Qt::KeypadModifier;
  if (mods & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier | Qt::ShiftModifier)) return false;
  return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space;
}

void ButtonFocus::keyPressEvent(QKeyEvent* e) {
  if (!action_ || !isActivationKey(e)) {
    e->ignore();
    return;
  }
  e->accept();
  if (!e->isAutoRepeat()) osCallSafely(action_);
}

void ButtonFocus::keyReleaseEvent(QKeyEvent* e) {
  if (action_ && isActivationKey(e)) {
    e->accept();  // handled, nothing more to do
    return;
  }
  e->ignore();
}

void ButtonFocus::focusInEvent(QFocusEvent*) {
  focused_ = true;
  ring_->update();
}

void ButtonFocus::focusOutEvent(QFocusEvent*) {
  focused_ = false;
  ring_->update();
}

OsTextStyle MobileSkin::action(const QWidget* context) {
  OsTextStyle s = OstrelTokenTheme::of(context).subtitle.withColor(0xFFFFFFFF).withSize(17);
  s.letterSpacing = 0;
  return s;
}

namespace {

// The secondary button's face: a pill with a 1 px outline, filled while pressed.
class SecondaryFace : public QWidget {
 public:
  explicit SecondaryFace(const QString& label) {
    setMinimumHeight(52);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 16, 8);
    row->addStretch(1);
    auto* text = osMakeLabel(label, MobileSkin::action(this), OstrelTokenTheme::of(this).textPrimary);
    text->setAlignment(Qt::AlignCenter);
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(text, 0, Qt::AlignCenter);
    row->addStretch(1);
    fade_ = new QVariantAnimation(this);
    fade_->setEasingCurve(QEasingCurve::OutCubic);
    connect(fade_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
      fill_ = v.toDouble();
      update();
    });
  }
  void setPressed(bool pressed, int durationMs) {
    fade_->stop();
    const double target = pressed ? 1 : 0;
    if (durationMs <= 0) {
      fill_ = target;
      update();
      return;
    }
    fade_->setDuration(durationMs);
    fade_->setStartValue(fill_);
    fade_->setEndValue(target);
    fade_->start();
  }
  QRgb fillColor() const { return osWithAlpha(OstrelTokenTheme::of(this).surface, fill_); }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const auto tokens = OstrelTokenTheme::of(this);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(QColor::fromRgba(tokens.border), 1));
    p.setBrush(fill_ > 0 ? QBrush(QColor::fromRgba(fillColor())) : QBrush(Qt::NoBrush));
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
  }

 private:
  QVariantAnimation* fade_ = nullptr;
  double fill_ = 0;
};

Pressable* makeSecondaryPressable(const QString& label, std::function<void()> action) {
  auto* face = new SecondaryFace(label);
  auto* pressable = new Pressable(std::move(action), [face](bool pressed, int ms) { face->setPressed(pressed, ms); });
  auto* layout = new QHBoxLayout(pressable);
  layout->setContentsMargins(0, 0, 0, 0);
  face->setAttribute(Qt::WA_TransparentForMouseEvents);
  layout->addWidget(face);
  return pressable;
}

}  // namespace

SecondaryButton::SecondaryButton(const QString& label, std::function<void()> action, QWidget* parent)
    : ButtonFocus(label, action, OstrelTokenTheme::of(parent).textPrimary, makeSecondaryPressable(label, action), 999,
                  parent) {
  setMinimumHeight(52);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

Pressable* SecondaryButton::pressable() const { return static_cast<Pressable*>(child()); }

QRgb SecondaryButton::fillColor() const {
  auto* face = pressable()->findChild<QWidget*>();
  return face ? static_cast<SecondaryFace*>(face)->fillColor() : 0;
}

MobileIcon::MobileIcon(const UIKitIcon& glyph, double size, QRgb color, QWidget* parent)
    : QWidget(parent), glyph_(glyph), size_(size), color_(color) {
  setFixedSize(qCeil(size), qCeil(size));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAccessibleName(QString());  // decorative
}

void MobileIcon::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  paintUIKitIcon(p, QRectF(0, 0, size_, size_), glyph_, color_);
}

}  // namespace ostrel_mobile_kit
