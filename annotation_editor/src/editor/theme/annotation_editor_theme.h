#pragma once
// The look every editor surface shares: default figure attributes, handle colours and the colours
// and sizes of the action buttons around the canvas.
#include <QColor>
#include <QRgb>
#include <memory>
#include <optional>

#include "annotation_editor/src/common/utils/figure_attributes.h"
#include "ostrel_ui_kit/foundation/theme/editor_handle_themes.h"
#include "ostrel_ui_kit/foundation/tokens/os_text_style.h"

namespace annotation_editor {

// How a pressed control reacts.
enum class TouchFeedback { pressAnimation, ripple };

// A colour that may be set explicitly to none in copyWith.
struct OptionalColor {
  std::optional<QRgb> value;
};

struct ActionButtonsTheme {
  static constexpr QRgb kDefaultBackground = 0xFF41454D;

  QRgb backgroundColorHighlighted = 0;
  std::optional<QRgb> textButtonTextColor;
  std::optional<QRgb> textButtonHighlightedTextColor;
  QRgb backgroundColor = kDefaultBackground;
  QRgb iconButtonIconColor = 0xFFFFFFFF;
  QRgb iconButtonHighlightedIconColor = 0xFFFFFFFF;
  // Background of a figure creation button whose tool can take no more figures.
  QRgb backgroundColorDisabled = 0;
  double buttonSize = 48;
  double buttonSpacing = 8;

  // Parameters not given keep their value, except the default background and the two sizes,
  // which return to their defaults.
  ActionButtonsTheme copyWith(std::optional<QRgb> backgroundColorHighlighted = std::nullopt,
                              std::optional<QRgb> iconButtonHighlightedIconColor = std::nullopt,
                              std::optional<QRgb> iconButtonIconColor = std::nullopt,
                              std::optional<OptionalColor> textButtonHighlightedTextColor = std::nullopt,
                              std::optional<OptionalColor> textButtonTextColor = std::nullopt) const;
  QRgb iconColorFor(QRgb background) const;
  std::optional<QRgb> textColorFor(QRgb background) const;
  ostrel_ui_kit::OsTextStyle labelStyleFor(QRgb background) const;
  friend bool operator==(const ActionButtonsTheme&, const ActionButtonsTheme&) = default;
};

class AnnotationEditorTheme {
 public:
  AnnotationEditorTheme(std::shared_ptr<const DefaultFigureAttributesFactory> figureAttributesFactory,
                        ostrel_ui_kit::MovableHandleTheme movableHandleTheme, QRgb primaryColor,
                        TouchFeedback touchFeedback = TouchFeedback::pressAnimation,
                        std::optional<ActionButtonsTheme> actionButtonsTheme = std::nullopt,
                        std::optional<ostrel_ui_kit::AimingHandlesTheme> aimingHandlesTheme = std::nullopt);

  const DefaultFigureAttributesFactory& figureAttributesFactory() const { return *figureAttributesFactory_; }
  const ostrel_ui_kit::AimingHandlesTheme& aimingHandlesTheme() const { return aimingHandlesTheme_; }
  const ActionButtonsTheme& actionButtonsTheme() const { return actionButtonsTheme_; }
  const ostrel_ui_kit::MovableHandleTheme& movableHandleTheme() const { return movableHandleTheme_; }
  QRgb primaryColor() const { return primaryColor_; }
  TouchFeedback touchFeedback() const { return touchFeedback_; }

  AnnotationEditorTheme copyWith(ActionButtonsTheme actionButtonsTheme,
                                 std::optional<ostrel_ui_kit::AimingHandlesTheme> aimingHandlesTheme = std::nullopt,
                                 std::optional<TouchFeedback> touchFeedback = std::nullopt) const;

 private:
  std::shared_ptr<const DefaultFigureAttributesFactory> figureAttributesFactory_;
  ostrel_ui_kit::AimingHandlesTheme aimingHandlesTheme_;
  ActionButtonsTheme actionButtonsTheme_;
  ostrel_ui_kit::MovableHandleTheme movableHandleTheme_;
  QRgb primaryColor_;
  TouchFeedback touchFeedback_;
};

inline constexpr QRgb kDefaultEditorPrimaryColor = 0xFFA422E1;

// The theme every host starts from.
AnnotationEditorTheme buildCommonAnnotationEditorTheme(QRgb primaryColor = kDefaultEditorPrimaryColor);

}  // namespace annotation_editor
