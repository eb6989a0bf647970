#include "annotation_editor/src/editor/widgets/board_components/editor_board_theme.h"

#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"

namespace annotation_editor {

EditorBoardTheme EditorBoardTheme::fromDesignSystem(const QWidget* view) {
  using ostrel_ui_kit::UIKitColor;
  EditorBoardTheme theme;
  theme.primaryColor = QColor::fromRgba(ostrel_ui_kit::OstrelTokenTheme::of(view).brandPalette.primary);
  theme.actionButtonBackground = QColor::fromRgba(UIKitColor::getAppCardColor(view));
  theme.actionButtonIcon = QColor::fromRgba(UIKitColor::getTextColor(view));
  return theme;
}

}  // namespace annotation_editor
