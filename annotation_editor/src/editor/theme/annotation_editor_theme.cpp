#include "annotation_editor/src/editor/theme/annotation_editor_theme.h"

#include <utility>

#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"

namespace annotation_editor {
namespace {

QRgb withOpacity(QRgb color, double opacity) {
  QColor c = QColor::fromRgba(color);
  c.setAlphaF(static_cast<float>(opacity));
  return c.rgba();
}

// Grey 0xFFB8BABF at 70 % opacity.
const QRgb kCreationDisabledBackground = withOpacity(0xFFB8BABF, 0.7);

ActionButtonsTheme defaultActionButtonsTheme() {
  ActionButtonsTheme theme;
  theme.backgroundColorHighlighted = 0xFF2196F3;
  theme.backgroundColor = 0xFF8BC34A;
  theme.backgroundColorDisabled = 0x42000000;
  return theme;
}

}  // namespace

ActionButtonsTheme ActionButtonsTheme::copyWith(std::optional<QRgb> highlighted,
                                                std::optional<QRgb> highlightedIcon, std::optional<QRgb> icon,
                                                std::optional<OptionalColor> highlightedText,
                                                std::optional<OptionalColor> text) const {
  ActionButtonsTheme copy;
  copy.backgroundColorHighlighted = highlighted.value_or(backgroundColorHighlighted);
  copy.iconButtonHighlightedIconColor = highlightedIcon.value_or(iconButtonHighlightedIconColor);
  copy.iconButtonIconColor = icon.value_or(iconButtonIconColor);
  copy.textButtonHighlightedTextColor = highlightedText ? highlightedText->value : textButtonHighlightedTextColor;
  copy.textButtonTextColor = text ? text->value : textButtonTextColor;
  copy.backgroundColorDisabled = backgroundColorDisabled;
  return copy;
}

QRgb ActionButtonsTheme::iconColorFor(QRgb background) const {
  return background == backgroundColorHighlighted ? iconButtonHighlightedIconColor : iconButtonIconColor;
}

std::optional<QRgb> ActionButtonsTheme::textColorFor(QRgb background) const {
  if (background == backgroundColorHighlighted && textButtonHighlightedTextColor) {
    return textButtonHighlightedTextColor;
  }
  return textButtonTextColor;
}

ostrel_ui_kit::OsTextStyle ActionButtonsTheme::labelStyleFor(QRgb) const {
  return ostrel_ui_kit::UIKitTheme::osButton();
}

AnnotationEditorTheme::AnnotationEditorTheme(std::shared_ptr<const DefaultFigureAttributesFactory> factory,
                                             ostrel_ui_kit::MovableHandleTheme movableHandleTheme,
                                             QRgb primaryColor, TouchFeedback touchFeedback,
                                             std::optional<ActionButtonsTheme> actionButtonsTheme,
                                             std::optional<ostrel_ui_kit::AimingHandlesTheme> aimingHandlesTheme)
    : figureAttributesFactory_(std::move(factory)),
      aimingHandlesTheme_(aimingHandlesTheme.value_or(ostrel_ui_kit::AimingHandlesTheme{})),
      actionButtonsTheme_(actionButtonsTheme.value_or(defaultActionButtonsTheme())),
      movableHandleTheme_(movableHandleTheme),
      primaryColor_(primaryColor),
      touchFeedback_(touchFeedback) {}

AnnotationEditorTheme AnnotationEditorTheme::copyWith(ActionButtonsTheme actionButtonsTheme,
                                                      std::optional<ostrel_ui_kit::AimingHandlesTheme> aiming,
                                                      std::optional<TouchFeedback> touchFeedback) const {
  return AnnotationEditorTheme(figureAttributesFactory_, movableHandleTheme_, primaryColor_,
                               touchFeedback.value_or(touchFeedback_), std::move(actionButtonsTheme),
                               aiming.value_or(aimingHandlesTheme_));
}

AnnotationEditorTheme buildCommonAnnotationEditorTheme(QRgb primaryColor) {
  auto factory = std::make_shared<DefaultFigureAttributesFactory>(
      FillAttributes{QColor::fromRgba(withOpacity(primaryColor, 0.2))},
      DefaultFigureAttributesFactory::defaultStroke().copyWith(QColor::fromRgba(primaryColor)));
  ActionButtonsTheme buttons;
  buttons.backgroundColorHighlighted = primaryColor;
  buttons.textButtonTextColor = 0xFFFFFFFF;
  buttons.textButtonHighlightedTextColor = 0xFFFFFFFF;
  buttons.backgroundColor = 0xFF676B73;
  buttons.backgroundColorDisabled = kCreationDisabledBackground;
  return AnnotationEditorTheme(std::move(factory), ostrel_ui_kit::MovableHandleTheme{}, primaryColor,
                               TouchFeedback::pressAnimation, buttons,
                               ostrel_ui_kit::AimingHandlesTheme(primaryColor));
}

}  // namespace annotation_editor
