#include "ostrel_ui_kit/components/platform_specific/web/input/os_form_inputs.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <cmath>

#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/components/common/os_motion.h"
#include "ostrel_ui_kit/components/platform_specific/web/common/os_web_keys.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/icons/ui_kit_icon.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"

namespace ostrel_ui_kit {

namespace {
constexpr QRgb kRed = 0xFFD93636;
constexpr QRgb kMutedText = 0xFFB8BABF;

}  // namespace

OsFieldSizeMetrics osFieldSizeMetrics(OsTextFieldSize size) {
  switch (size) {
    case OsTextFieldSize::lg:
      return {48, UIKitTheme::osBodyRegular(), UIKitTheme::osBodySmall(), {16, 14, 16, 14}, {12, 10, 12, 10}, 16, 14};
    case OsTextFieldSize::md:
      return {40, UIKitTheme::osBodyRegular(), UIKitTheme::osBodySmall(), {16, 12, 16, 12}, {12, 8, 12, 8}, 14, 12};
    case OsTextFieldSize::sm:
      return {35, UIKitTheme::osBodySmall(), UIKitTheme::osBodyExtraSmall(), {12, 8, 12, 8}, {10, 6, 10, 6}, 12, 11};
    case OsTextFieldSize::xs:
      return {28, UIKitTheme::osBodyExtraSmall(), UIKitTheme::osBodyExtraSmall(), {10, 4, 10, 4}, {8, 2, 8, 2}, 10, 10};
  }
  return osFieldSizeMetrics(OsTextFieldSize::md);
}

OsFieldState osFieldState(bool enabled, bool hasError, bool focused, bool readOnly) {
  if (!enabled) return OsFieldState::disabled;
  if (hasError) return OsFieldState::error;
  if (focused) return OsFieldState::focused;
  if (readOnly) return OsFieldState::readOnly;
  return OsFieldState::normal;
}

OsFieldColors osFieldColors(OsFieldState state, bool dark) {
  switch (state) {
    case OsFieldState::disabled:
    case OsFieldState::readOnly:
      return dark ? OsFieldColors{0xFF292C33, 0xFF41454D} : OsFieldColors{0xFFF7F9FC, 0xFFE6E8ED};
    case OsFieldState::error:
      return {dark ? 0xFF1B1B1Bu : 0xFFFFFFFFu, kRed};
    case OsFieldState::focused:
      return dark ? OsFieldColors{0xFF1B1B1B, 0xFF9C9FA6} : OsFieldColors{0xFFFFFFFF, 0xFFB8BABF};
    case OsFieldState::normal:
      return dark ? OsFieldColors{0xFF1B1B1B, 0xFF41454D} : OsFieldColors{0xFFFFFFFF, 0xFFD2D4D9};
  }
  return {0xFFFFFFFF, 0xFFD2D4D9};
}

namespace {
// Error text (red) or else helper text under a field; null when there is neither.
QLabel* fieldMessage(const std::optional<QString>& error, const std::optional<QString>& helper, const QWidget* owner) {
  if (!error && !helper) return nullptr;
  auto* label = osMakeLabel(error ? *error : *helper, UIKitTheme::osBodyExtraSmall(),
                            error ? kRed : UIKitColor::getTextColorL600D400(owner));
  label->setObjectName(QStringLiteral("os-field-message"));
  label->setWordWrap(true);
  return label;
}

void fadeWhenDisabled(QWidget* w, bool disabled) {
  if (!disabled) return;
  auto* effect = new QGraphicsOpacityEffect(w);
  effect->setOpacity(0.6);
  w->setGraphicsEffect(effect);
}
}  // namespace

OsTextField::OsTextField(Config config, QWidget* parent) : QWidget(parent), config_(std::move(config)) {
  setObjectName(QStringLiteral("os-text-field"));
  const OsFieldSizeMetrics metrics = osFieldSizeMetrics(config_.size);
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(0);
  const bool hasLabel = config_.label && !config_.label->isEmpty();
  if (hasLabel) {
    label_ = osMakeLabel(*config_.label, metrics.labelStyle,
                         config_.errorText ? kRed : UIKitColor::getTextColorL600D400(this));
    v->addWidget(label_);
    v->addSpacing(4);
  }
  box_ = new QWidget;
  box_->setObjectName(QStringLiteral("os-text-field-box"));
  auto* h = new QHBoxLayout(box_);
  h->setContentsMargins(config_.dense ? metrics.denseInsets : metrics.normalInsets);
  h->setSpacing(8);
  if (config_.prefix) {
    config_.prefix->setMinimumWidth(36);
    h->addWidget(config_.prefix);
  }
  if (config_.prefixText) h->addWidget(osMakeLabel(*config_.prefixText, metrics.textStyle, UIKitColor::getForeground1(this)));
  edit_ = new QLineEdit(config_.initialText.value_or(QString()));
  edit_->setFrame(false);
  edit_->setFont(metrics.textStyle.toFont());
  if (config_.hint) edit_->setPlaceholderText(*config_.hint);
  if (config_.obscureText) edit_->setEchoMode(QLineEdit::Password);
  edit_->setReadOnly(config_.readOnly);
  // A read-only or disabled field takes no focus.
  edit_->setEnabled(config_.enabled && !config_.readOnly);
  QPalette pal = edit_->palette();
  pal.setColor(QPalette::Base, Qt::transparent);
  pal.setColor(QPalette::Text, QColor::fromRgba(config_.enabled ? UIKitColor::getForeground1(this) : kMutedText));
  pal.setColor(QPalette::Disabled, QPalette::Text, QColor::fromRgba(config_.enabled ? UIKitColor::getForeground1(this) : kMutedText));
  pal.setColor(QPalette::PlaceholderText, QColor::fromRgba(kMutedText));
  edit_->setPalette(pal);
  edit_->installEventFilter(this);
  connect(edit_, &QLineEdit::textEdited, this, [this](const QString& t) {
    if (config_.onChanged) config_.onChanged(t);
  });
  h->addWidget(edit_, 1);
  if (config_.suffix) {
    config_.suffix->setMinimumWidth(36);
    h->addWidget(config_.suffix);
  }
  if (!hasLabel) {
    box_->setMinimumHeight(static_cast<int>(metrics.height));
    if (!config_.grow) box_->setMaximumHeight(static_cast<int>(metrics.height));
  }
  v->addWidget(box_);
  message_ = fieldMessage(config_.errorText, config_.helperText, this);
  if (message_) {
    v->addSpacing(4);
    v->addWidget(message_);
  }
  setFocusProxy(edit_);
  fadeWhenDisabled(this, !config_.enabled);
}

OsFieldState OsTextField::state() const {
  return osFieldState(config_.enabled, config_.errorText.has_value(), edit_->hasFocus(), config_.readOnly);
}

OsFieldColors OsTextField::colors() const { return osFieldColors(state(), UIKitTheme::isDarkMode(this)); }

int OsTextField::borderWidth() const {
  if (!config_.enabled || config_.readOnly) return 1;
  return edit_->hasFocus() ? 2 : 1;
}

void OsTextField::setInitialText(const std::optional<QString>& text) {
  const QString next = text.value_or(QString());
  config_.initialText = text;
  if (edit_->text() != next) edit_->setText(next);
  edit_->deselect();
}

void OsTextField::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const OsFieldColors c = colors();
  const QRgb border = !config_.enabled ? (UIKitTheme::isDarkMode(this) ? c.border : 0xFFE6E8ED) : c.border;
  const int w = borderWidth();
  p.setBrush(QColor::fromRgba(c.fill));
  p.setPen(QPen(QColor::fromRgba(border), w));
  p.drawRoundedRect(QRectF(box_->geometry()).adjusted(w / 2.0, w / 2.0, -w / 2.0, -w / 2.0), 4, 4);
}

bool OsTextField::eventFilter(QObject* watched, QEvent* e) {
  if (watched == edit_ && (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut)) update();
  return QWidget::eventFilter(watched, e);
}

// ---------------------------------------------------------------------------------------------

OsToggle::OsToggle(Config config, QWidget* parent) : QWidget(parent), config_(std::move(config)) {
  setObjectName(QStringLiteral("os-toggle"));
  setFixedSize(config_.padded ? QSize(48, 48) : QSize(36, 20));
  setFocusPolicy(Qt::StrongFocus);
  if (config_.semanticLabel) setAccessibleName(*config_.semanticLabel);
  position_ = config_.value ? 1 : 0;
  motion_ = new QVariantAnimation(this);
  motion_->setDuration(150);
  motion_->setEasingCurve(QEasingCurve::InOutCubic);
  connect(motion_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    position_ = v.toDouble();
    update();
  });
  setCursor(config_.inProgress ? Qt::ForbiddenCursor : Qt::PointingHandCursor);
}

void OsToggle::setValue(bool value) {
  if (config_.value == value) return;
  config_.value = value;
  const double target = value ? 1 : 0;
  motion_->stop();
  if (OsMotion::reduced()) {
    position_ = target;
    update();
    return;
  }
  motion_->setStartValue(position_);
  motion_->setEndValue(target);
  motion_->start();
}

void OsToggle::setInProgress(bool inProgress) {
  config_.inProgress = inProgress;
  setCursor(inProgress ? Qt::ForbiddenCursor : Qt::PointingHandCursor);
  update();
}

QRgb OsToggle::trackColor() const {
  if (config_.inProgress) return palette().color(QPalette::Disabled, QPalette::Button).rgba();
  if (config_.value) return OstrelTokenTheme::of(this).brandPalette.primary;
  return UIKitTheme::isDarkMode(this) ? 0xFF41454D : 0xFFD2D4D9;
}

QRgb OsToggle::thumbColor() const {
  return config_.inProgress ? OstrelTokenTheme::of(this).textSecondary : 0xFFFFFFFF;
}

void OsToggle::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF track((width() - 36) / 2.0, (height() - 20) / 2.0, 36, 20);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor::fromRgba(trackColor()));
  p.drawRoundedRect(track, 10, 10);
  const QRectF thumb(track.left() + 2 + position_ * 16, track.top() + 2, 16, 16);
  if (!config_.inProgress) {
    p.setBrush(QColor(0, 0, 0, 25));
    p.drawEllipse(thumb.translated(0, 1).adjusted(-1, -1, 1, 1));
  }
  p.setBrush(QColor::fromRgba(thumbColor()));
  p.drawEllipse(thumb);
  if (focused_ && !config_.inProgress) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor::fromRgba(OstrelTokenTheme::of(this).brandText), 2));
    const QRectF ring = track.adjusted(-4, -4, 4, 4);
    p.drawRoundedRect(ring, ring.height() / 2, ring.height() / 2);
  }
}

void OsToggle::activate() {
  if (config_.inProgress || !config_.onChanged) return;
  auto changed = config_.onChanged;
  changed(!config_.value);
}

void OsToggle::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) activate();
}

void OsToggle::keyPressEvent(QKeyEvent* e) {
  if (osIsActivateKey(e)) return activate();
  if (e->isAutoRepeat() && (e->key() == Qt::Key_Space || e->key() == Qt::Key_Return)) return;  // held keys do nothing
  QWidget::keyPressEvent(e);
}

void OsToggle::focusInEvent(QFocusEvent* e) {
  focused_ = e->reason() != Qt::MouseFocusReason && e->reason() != Qt::ActiveWindowFocusReason;
  update();
}

void OsToggle::focusOutEvent(QFocusEvent*) {
  focused_ = false;
  update();
}

// ---------------------------------------------------------------------------------------------

UIKitCheckbox::UIKitCheckbox(Config config, QWidget* parent) : QWidget(parent), config_(std::move(config)) {
  setObjectName(QStringLiteral("os-checkbox"));
  const int side = static_cast<int>(std::ceil(config_.boxSize)) + 4;
  setFixedSize(side, side);
  setFocusPolicy(config_.disabled ? Qt::NoFocus : Qt::StrongFocus);
  if (!config_.disabled) setCursor(Qt::PointingHandCursor);
}

QRgb UIKitCheckbox::primary() const { return OstrelTokenTheme::of(this).brandPalette.primary; }

QRgb UIKitCheckbox::shownBorderColor() const {
  if (config_.value) return config_.activeColor.value_or(primary());
  return config_.borderColor ? *config_.borderColor : config_.activeColor.value_or(primary());
}

QRgb UIKitCheckbox::fillColor() const {
  if (config_.disabled) return UIKitColor::lighten(shownBorderColor(), 50);
  if (!config_.value) return UIKitColor::getWebCanvasColor(this);
  return config_.activeColor.value_or(primary());
}

void UIKitCheckbox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const double s = config_.boxSize;
  const QRectF box((width() - s) / 2, (height() - s) / 2, s, s);
  p.setPen(QPen(QColor::fromRgba(shownBorderColor()), 2));
  p.setBrush(QColor::fromRgba(fillColor()));
  p.drawRoundedRect(box.adjusted(1, 1, -1, -1), 4, 4);
  if (config_.value) {
    const double c = config_.checkSize;
    paintUIKitIcon(p, QRectF(box.center().x() - c / 2, box.center().y() - c / 2, c, c),
                   UIKitIcon::fromCodePoint(0xF00C, UIKitIconFamily::solid), 0xFFFFFFFF);
  }
  if (hasFocus()) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor::fromRgba(osWithAlpha(primary(), 0.6)), 1));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
  }
}

void UIKitCheckbox::mouseReleaseEvent(QMouseEvent* e) {
  if (!config_.disabled && config_.onChanged && e->button() == Qt::LeftButton) config_.onChanged(!config_.value);
}

void UIKitCheckbox::keyPressEvent(QKeyEvent* e) {
  if (!config_.disabled && config_.onChanged && osIsActivateKey(e)) return config_.onChanged(!config_.value);
  QWidget::keyPressEvent(e);
}

// ---------------------------------------------------------------------------------------------

OsDropdownBase::OsDropdownBase(Look look, const QStringList& labels, int current, QWidget* parent)
    : QWidget(parent), look_(std::move(look)) {
  setObjectName(QStringLiteral("os-dropdown"));
  const OsFieldSizeMetrics metrics = osFieldSizeMetrics(look_.size);
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(0);
  const OstrelTokens tokens = OstrelTokenTheme::of(this);
  if (look_.labelled && look_.label) {
    v->addWidget(osMakeLabel(*look_.label, tokens.body, look_.errorText ? kRed : tokens.textSecondary));
    v->addSpacing(4);
  }
  combo_ = new QComboBox;
  combo_->setFrame(false);
  combo_->addItems(labels);
  combo_->setCurrentIndex(current);
  if (look_.hint) combo_->setPlaceholderText(*look_.hint);
  combo_->setEnabled(look_.enabled && !look_.readOnly);
  combo_->setFont((look_.labelled ? UIKitTheme::osBodyRegular() : metrics.textStyle).toFont());
  combo_->setFixedHeight(fieldHeight());
  const int inset = look_.labelled ? (look_.dense ? 12 : 16) : static_cast<int>(metrics.compactInset);
  combo_->setContentsMargins(inset, 0, inset, 0);
  connect(combo_, &QComboBox::activated, this, [this](int index) { chosen(index); });
  v->addWidget(combo_);
  if (QLabel* message = fieldMessage(look_.errorText, look_.helperText, this)) {
    v->addSpacing(4);
    v->addWidget(message);
  }
  fadeWhenDisabled(this, !look_.enabled);
}

OsFieldState OsDropdownBase::state() const {
  return osFieldState(look_.enabled, look_.errorText.has_value(), false, look_.readOnly);
}

int OsDropdownBase::fieldHeight() const {
  if (!look_.labelled) return static_cast<int>(osFieldSizeMetrics(look_.size).height);
  const double line = UIKitTheme::osBodyRegular().lineHeightPx();
  return static_cast<int>(std::ceil(line + 24));  // 12 above and below, dense or not
}

void OsDropdownBase::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const OsFieldColors c = osFieldColors(state(), UIKitTheme::isDarkMode(this));
  p.setBrush(QColor::fromRgba(c.fill));
  p.setPen(QPen(QColor::fromRgba(c.border), 1));
  p.drawRoundedRect(QRectF(combo_->geometry()).adjusted(-0.5, -0.5, 0.5, 0.5), 4, 4);
}

}  // namespace ostrel_ui_kit
