#include "annotation_editor/src/editor/widgets/text_action_button.h"

#include <QHBoxLayout>
#include <QLabel>

#include "annotation_editor/src/editor/widgets/ripple_surface.h"
#include "ostrel_ui_kit/components/buttons/ui_kit_push_button.h"

namespace annotation_editor {
namespace {

QLabel* labelRow(const QString& text, const ostrel_ui_kit::OsTextStyle& style, std::optional<QRgb> color) {
  auto* label = new QLabel(text.toUpper());
  label->setAlignment(Qt::AlignCenter);
  label->setFont(style.toFont());
  if (color) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgba(*color));
    label->setPalette(palette);
  }
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  return label;
}

}  // namespace

TextActionButton::TextActionButton(std::function<void()> onPressed, const ActionButtonsTheme& theme, QString text,
                                   std::optional<QRgb> color, std::optional<QRgb> textColor,
                                   TouchFeedback touchFeedback, QWidget* parent)
    : QWidget(parent), onPressed_(std::move(onPressed)) {
  color_ = color.value_or(theme.backgroundColor);
  textColor_ = textColor ? textColor : theme.textColorFor(color_);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  if (text.isEmpty()) {
    setFixedSize(0, 0);
    return;
  }
  auto* label = labelRow(text, theme.labelStyleFor(color_), textColor_);
  auto action = onPressed_;
  if (touchFeedback == TouchFeedback::ripple) {
    auto* face = new RippleSurface(color_, action, 4);
    face->setMinimumHeight(36);
    auto* inner = new QHBoxLayout(face);
    inner->setContentsMargins(12, 0, 12, 0);
    inner->addWidget(label, 0, Qt::AlignCenter);
    layout->addWidget(face);
    return;
  }
  ostrel_ui_kit::UIKitPushButton::Options options;
  options.fillColor = color_;
  options.baseColor = color_;
  options.borderColor = 0x00000000;
  options.height = 48;
  options.contentSizing = true;
  auto* button = new ostrel_ui_kit::UIKitPushButton(options);
  button->setContent(label);
  if (action) button->setAction(action);
  layout->addWidget(button);
}

void TextActionButton::press() {
  if (onPressed_) onPressed_();
}

}  // namespace annotation_editor
