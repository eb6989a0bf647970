#include "ostrel_ui_kit/components/platform_specific/web/input/ui_kit_web_form_field.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QValidator>
#include <QVBoxLayout>
#include <cmath>

#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"

namespace ostrel_ui_kit {

UIKitFormFieldTitle::UIKitFormFieldTitle(const QString& title, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("os-form-field-title"));
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  label_ = osMakeLabel(title.toUpper(), UIKitTheme::osLabelSmall(), UIKitColor::getTextColor(this), this);
  v->addWidget(label_);
}

QString UIKitFormFieldTitle::shownText() const { return label_->text(); }

UIKitWebFormFieldFrame::UIKitWebFormFieldFrame(Config config, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("os-form-field-frame"));
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 32);
  v->setSpacing(0);
  title_ = config.titleView ? config.titleView : new UIKitFormFieldTitle(config.title.value_or(QString()));
  v->addWidget(title_, 0, Qt::AlignLeft);
  if (config.description) {
    v->addSpacing(2);
    description_ = osMakeLabel(*config.description, UIKitTheme::osBodyExtraSmall(), UIKitColor::getTextColorL600D400(this));
    description_->setWordWrap(true);
    v->addWidget(description_);
  }
  v->addSpacing(8);
  if (config.child) v->addWidget(config.child);
}

QRgb osErrorTextColor(const QWidget* context) { return UIKitTheme::isDarkMode(context) ? 0xFFD93636 : 0xFF540404; }

namespace {
QRgb idleBorder(const QWidget* w) { return UIKitTheme::isDarkMode(w) ? 0xFF2A2A2A : 0xFFE8E8E8; }

void styleEditor(QWidget* editor, const QWidget* owner, QRgb caret) {
  editor->setFont(UIKitTheme::osBodySmall().toFont());
  QPalette pal = editor->palette();
  pal.setColor(QPalette::Base, Qt::transparent);
  pal.setColor(QPalette::Text, QColor::fromRgba(UIKitColor::getTextColor(owner)));
  pal.setColor(QPalette::PlaceholderText, QColor::fromRgba(UIKitColor::getTextColorL600D400(owner)));
  pal.setColor(QPalette::Highlight, QColor::fromRgba(osWithAlpha(caret, 0.35)));
  editor->setPalette(pal);
}
}  // namespace

UIKitWebControlledTextFromField::UIKitWebControlledTextFromField(Config config, QWidget* parent)
    : QWidget(parent), config_(std::move(config)) {
  setObjectName(QStringLiteral("os-text-field"));
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(4);
  box_ = new QWidget;
  box_->setObjectName(QStringLiteral("os-text-field-box"));
  auto* h = new QHBoxLayout(box_);
  h->setContentsMargins(12, 8, 8, 8);
  const QRgb caret = config_.borderColor.value_or(OstrelTokenTheme::of(this).brandPalette.primary);
  // Passwords stay on one line; otherwise `lines` fixes the height, absent it grows with the text.
  const bool multi = !config_.obscureText && (!config_.lines || *config_.lines > 1);
  QWidget* editor = nullptr;
  if (multi) {
    plain_ = new QPlainTextEdit;
    plain_->setFrameShape(QFrame::NoFrame);
    plain_->setTabChangesFocus(true);
    plain_->setPlainText(config_.initialValue.value_or(QString()));
    if (config_.hintText) plain_->setPlaceholderText(*config_.hintText);
    const double lh = UIKitTheme::osBodySmall().lineHeightPx();
    if (config_.lines) {
      plain_->setFixedHeight(static_cast<int>(std::ceil(*config_.lines * lh)) + 8);
    } else {
      plain_->setMinimumHeight(static_cast<int>(std::ceil(lh)) + 8);
      connect(plain_, &QPlainTextEdit::textChanged, this, [this, lh] {
        const int lines = std::max(1, plain_->document()->lineCount());
        plain_->setFixedHeight(static_cast<int>(std::ceil(lines * lh)) + 8);
      });
    }
    connect(plain_, &QPlainTextEdit::textChanged, this, [this] {
      if (config_.onChanged) config_.onChanged(plain_->toPlainText());
    });
    editor = plain_;
  } else {
    line_ = new QLineEdit;
    line_->setFrame(false);
    line_->setText(config_.initialValue.value_or(QString()));
    if (config_.hintText) line_->setPlaceholderText(*config_.hintText);
    if (config_.obscureText) line_->setEchoMode(QLineEdit::Password);
    if (config_.validator) {
      config_.validator->setParent(line_);
      line_->setValidator(config_.validator);
    }
    connect(line_, &QLineEdit::textEdited, this, [this](const QString& t) {
      if (config_.onChanged) config_.onChanged(t);
    });
    connect(line_, &QLineEdit::returnPressed, this, [this] {
      if (config_.onFieldSubmitted) config_.onFieldSubmitted(line_->text());
    });
    editor = line_;
  }
  styleEditor(editor, this, caret);
  editor->setEnabled(config_.enabled.value_or(true));
  editor->installEventFilter(this);
  h->addWidget(editor, 1);
  if (config_.suffix) h->addWidget(config_.suffix);
  v->addWidget(box_);
  error_ = new QLabel;
  error_->setObjectName(QStringLiteral("os-text-field-error"));
  error_->setTextFormat(Qt::PlainText);
  osStyleLabel(error_, UIKitTheme::osBodyExtraSmall(), osErrorTextColor(this));
  v->addWidget(error_);
  setErrorText(config_.errorText);
  setFocusProxy(editor);
}

QWidget* UIKitWebControlledTextFromField::editor() const {
  return line_ ? static_cast<QWidget*>(line_) : static_cast<QWidget*>(plain_);
}

QString UIKitWebControlledTextFromField::text() const { return line_ ? line_->text() : plain_->toPlainText(); }

void UIKitWebControlledTextFromField::setText(const QString& text) {
  if (line_) {
    line_->setText(text);
  } else {
    plain_->setPlainText(text);
  }
}

void UIKitWebControlledTextFromField::setErrorText(std::optional<QString> error) {
  config_.errorText = std::move(error);
  error_->setText(config_.errorText.value_or(QString()));
  error_->setVisible(config_.errorText.has_value());
  update();
}

QRgb UIKitWebControlledTextFromField::borderColor() const {
  if (config_.errorText) return kOsErrorRed;
  if (editor()->hasFocus()) return config_.borderColor.value_or(OstrelTokenTheme::of(this).brandPalette.primary);
  return config_.borderColor.value_or(idleBorder(this));
}

void UIKitWebControlledTextFromField::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor::fromRgba(borderColor()), 1));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(QRectF(box_->geometry()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

bool UIKitWebControlledTextFromField::eventFilter(QObject* watched, QEvent* e) {
  if (watched == editor() && (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut)) update();
  return QWidget::eventFilter(watched, e);
}

void UIKitWebControlledTextFromField::showEvent(QShowEvent*) {
  if (config_.autofocus) editor()->setFocus(Qt::OtherFocusReason);
}

UIKitWebDropdownFieldBase::UIKitWebDropdownFieldBase(const QStringList& labels, int current,
                                                     std::optional<QString> errorText, std::optional<OsTextStyle> style,
                                                     bool isExpanded, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("os-dropdown-field"));
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(4);
  combo_ = new QComboBox;
  combo_->setFrame(false);
  combo_->addItems(labels);
  combo_->setCurrentIndex(current);
  const OsTextStyle valueStyle =
      style.value_or(OsTextStyle{UIKitTheme::osPrimaryFont(), {}, UIKitTheme::osBodyRegular().fontSize,
                                 UIKitTheme::osBodyRegular().fontWeight, std::nullopt, std::nullopt,
                                 UIKitColor::getTextColor(this)});
  combo_->setFont(valueStyle.toFont());
  combo_->setContentsMargins(8, 4, 8, 4);
  if (isExpanded) combo_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  connect(combo_, &QComboBox::activated, this, [this](int index) { chosen(index); });
  v->addWidget(combo_, 0, isExpanded ? Qt::Alignment() : Qt::AlignLeft);
  error_ = new QLabel(errorText.value_or(QString()));
  error_->setObjectName(QStringLiteral("os-dropdown-field-error"));
  osStyleLabel(error_, valueStyle, osErrorTextColor(this));
  error_->setVisible(errorText.has_value());
  v->addWidget(error_);
}

void UIKitWebDropdownFieldBase::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // Focus leaves the border as it is.
  p.setPen(QPen(QColor::fromRgba(UIKitColor::getWebBorderColor(this)), 1));
  p.drawRoundedRect(QRectF(combo_->geometry()).adjusted(-0.5, -0.5, 0.5, 0.5), 4, 4);
}

}  // namespace ostrel_ui_kit
