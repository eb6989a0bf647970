#pragma once
// The radial menu of a selected vertex handle's actions: a 144-pixel square centred on the
// handle at any zoom, one button per action on a circle of radius 48 starting left of the handle
// and climbing clockwise over the top.
#include <QPointF>
#include <QRectF>
#include <vector>

#include "annotation_editor/src/editor/theme/annotation_editor_theme.h"
#include "annotation_editor/src/editor/view/presentations/editor_layout_element_presentation.h"
#include "annotation_editor/src/editor/widgets/board_components/editor_board_component.h"
#include "annotation_editor/src/tools/image_tools_models/image_handles.h"

namespace annotation_editor {

// Icon and tooltip of each handle action.
class DefaultHandleActionToPresentationMapper {
 public:
  DefaultHandleActionToPresentationMapper(char32_t moveIcon = 0xF047, char32_t deleteIcon = 0xF1F8)
      : moveIcon_(moveIcon), deleteIcon_(deleteIcon) {}
  // Fails for an action kind it does not know.
  IconButtonPresentation getPresentation(const Value<HandleAction>& action) const;
  friend bool operator==(const DefaultHandleActionToPresentationMapper&,
                         const DefaultHandleActionToPresentationMapper&) = default;

 private:
  char32_t moveIcon_;
  char32_t deleteIcon_;
};

class HandleActionsBoardComponent : public board::BoardComponent, public EditorBoardComponent {
 public:
  static constexpr double kMenuSide = 144;
  static constexpr double kRadius = 48;
  static constexpr double kLargestStepDegrees = 70;
  static constexpr double kStartDegrees = 180;

  // A handle without actions is reported and shows an empty menu.
  HandleActionsBoardComponent(const AnnotationEditorTheme& theme, Value<Handle> handle,
                              DefaultHandleActionToPresentationMapper presentationMapper, QPointF position);

  double layer() const override { return 51; }
  const std::vector<Value<HandleAction>>& actions() const;
  // Centre of button i in screen pixels relative to the handle.
  static QPointF buttonOffset(int index, int count);
  // Button i's circle in board coordinates.
  QRectF buttonRect(int index, const board::BoardTransformation& t) const;
  // The button under a board point, or -1.
  int buttonAt(QPointF boardPoint, const board::BoardTransformation& t) const;

  void paint(QPainter& painter, const board::BoardPaintContext& context) const override;
  bool hits(QPointF boardPoint, const board::BoardTransformation& t) const override {
    return buttonAt(boardPoint, t) >= 0;
  }
  bool takesTap() const override { return true; }
  void onTap(const board::BoardInputContext& context) const override;
  std::optional<Qt::CursorShape> cursor() const override { return Qt::PointingHandCursor; }
  // The tooltip of the button under the point.
  std::optional<QString> tooltipAt(QPointF boardPoint, const board::BoardTransformation& t) const override;

 protected:
  bool sameFields(const board::BoardComponent& other) const override {
    const auto& o = static_cast<const HandleActionsBoardComponent&>(other);
    return position_ == o.position_ && handle_ == o.handle_;
  }

 private:
  ActionButtonsTheme buttons_;
  Value<Handle> handle_;
  DefaultHandleActionToPresentationMapper presentationMapper_;
  QPointF position_;
};

}  // namespace annotation_editor
