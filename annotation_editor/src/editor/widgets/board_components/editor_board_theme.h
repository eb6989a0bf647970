#pragma once
// The colours and sizes the board components of the image editor are drawn with: the editor's
// primary colour for handles, the aiming and movable handle themes of the design system, and the
// colours of the handle action buttons.
#include <QColor>

class QWidget;

#include "ostrel_ui_kit/foundation/theme/editor_handle_themes.h"

namespace annotation_editor {

struct EditorBoardTheme {
  QColor primaryColor;
  ostrel_ui_kit::AimingHandlesTheme aimingHandlesTheme;
  ostrel_ui_kit::MovableHandleTheme movableHandleTheme;
  // Handle action buttons.
  QColor actionButtonBackground;
  QColor actionButtonIcon;
  double actionButtonSize = 36;
  friend bool operator==(const EditorBoardTheme&, const EditorBoardTheme&) = default;

  // The design system's colours for the view's theme.
  static EditorBoardTheme fromDesignSystem(const QWidget* view);
};

// Fixed colours of the on-canvas marks: they sit on images, not on themed surfaces.
namespace canvas_marks {
inline const QColor kWhite = QColor::fromRgba(0xFFFFFFFF);
inline const QColor kSelectableEdge = QColor::fromRgba(0x4CFFFFFF);
}  // namespace canvas_marks

}  // namespace annotation_editor
