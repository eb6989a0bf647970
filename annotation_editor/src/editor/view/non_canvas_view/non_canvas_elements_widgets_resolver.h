#pragma once
// Turns one control beside the canvas into its view and decides what pressing it does: which
// editor operation runs, whether a confirmation dialog or an option sheet comes first, and when
// the control is disabled. Views and callbacks act on the editor provided above `context`.
#include <QWidget>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "annotation_editor/src/editor/theme/annotation_editor_theme.h"
#include "annotation_editor/src/editor/view/presentations/editor_layout_element.h"

namespace ostrel_ui_kit {
class OsDialogRoute;
}

namespace annotation_editor {

class NonCanvasElementsWidgetsResolver {
 public:
  explicit NonCanvasElementsWidgetsResolver(AnnotationEditorTheme theme) : theme_(std::move(theme)) {}
  const AnnotationEditorTheme& annotationEditorTheme() const { return theme_; }

  // The view of a create-figure, tool-action, editor-action or extra-info element.
  QWidget* createFigureWidget(QWidget* context, const Value<EditorLayoutElement>& element) const;
  // The undo or redo button, following the history provided above `context`.
  QWidget* createUndoRedoWidget(QWidget* context, const Value<EditorLayoutElement>& element) const;
  QWidget* createActivityIndicatorWidget(const ActivityIndicatorEditorLayoutElementPresentation& presentation) const;
  // What a press runs, or none while the element is disabled.
  std::function<void()> pressCallbackFor(QWidget* context, const Value<EditorLayoutElement>& element) const;
  // What triggering the element from outside its button (a quick action) runs, or none.
  std::function<void()> invokeCallbackFor(QWidget* context, const Value<EditorLayoutElement>& element) const;

 private:
  AnnotationEditorTheme theme_;
};

// The button of a text, icon or confirmation presentation; throws std::logic_error for others.
QWidget* buildButtonPresentationWidget(QWidget* context, const AnnotationEditorTheme& theme,
                                       std::function<void()> callback,
                                       const Value<EditorLayoutElementPresentation>& presentation);

struct EditorConfirmationModal {
  // A dialog with title, description and the confirm button; confirming closes it first and then
  // runs `onConfirm`. Tapping outside closes it without running anything.
  static ostrel_ui_kit::OsDialogRoute* showAsPopup(QWidget* context, std::function<void()> onConfirm,
                                                   const ItemWithConfirmationPresentation& presentation,
                                                   std::optional<double> width = std::nullopt,
                                                   std::optional<double> height = std::nullopt);
};

// Option sheets: choosing a row sends it to the editor's tool and closes the sheet.
ostrel_ui_kit::OsDialogRoute* showOptionSelectionModal(QWidget* context, const Value<ToolAction>& action,
                                                       const ItemWithOptionsPresentation& presentation);
ostrel_ui_kit::OsDialogRoute* showGroupedOptionsSelectionModal(QWidget* context, const Value<ToolAction>& action,
                                                               const ItemWithGroupedOptionsPresentation& presentation);

// Offsets of the children of a radial list from its centre, screen y pointing down: child i at
// 180° + i × step, the step being 360° / n but at most `maxStepDegrees`.
std::vector<QPointF> radialOffsets(int count, double radius, double maxStepDegrees = 70, double startDegrees = 180);

// Children placed on a circle around the list's centre (the 2D board's handle-action menu).
class RadialWidgetsList : public QWidget {
 public:
  RadialWidgetsList(std::vector<QWidget*> children, double radius, QWidget* parent = nullptr);

 protected:
  void resizeEvent(QResizeEvent*) override;

 private:
  std::vector<QWidget*> children_;
  double radius_;
};

}  // namespace annotation_editor
