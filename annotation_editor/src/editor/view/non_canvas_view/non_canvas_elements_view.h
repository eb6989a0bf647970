#pragma once
// The layer over an editor's canvas with everything that is not drawn on the canvas: the row of
// tool actions and creation buttons at the bottom with the editor actions beside it, the note
// about the active tool above it, the history column at the top left, the side tool panel, the
// skip button and the veil with the activity indicator. It is rebuilt from every editor state.
#include <QMargins>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "annotation_editor/src/editor/view/non_canvas_view/editor_quick_actions_source.h"
#include "annotation_editor/src/editor/view/non_canvas_view/non_canvas_elements_location_resolver_app.h"
#include "annotation_editor/src/editor/view/non_canvas_view/non_canvas_elements_widgets_resolver.h"
#include "annotation_editor/src/editor/view/presentations/tool_action_to_presentation_mapper.h"
#include "annotation_editor/src/editor_actions/editor_action_config.h"

namespace annotation_editor {

class EditorUndoRedoCubit;

struct ToolActionsRowConfig {
  // Keeps a flexible empty slot in the middle of the bottom row.
  bool splitToolActions = false;
};

struct NonCanvasElementsViewOptions {
  QWidget* bottomRightWidget = nullptr;
  QWidget* createFigureTrailingAction = nullptr;
  bool expandCreationButton = true;
  std::shared_ptr<const FigureCreationButtonPresentationMapper> figureCreationButtonPresentationMapper;
  std::shared_ptr<const NonCanvasElementsLocationResolver<EditorLocationApp>> locationResolver;
  std::shared_ptr<const ToolActionToPresentationMapper> nonCommonToolActionsMapper;
  QMargins padding;
  // Where quick actions are offered; none: not offered.
  ostrel_common::QuickActionsRegistry* quickActionsRegistry = nullptr;
  QuickActionTargetExtra quickActionTargetExtra;
};

// The figure types of the other figures (not the edited one), first seen first.
std::vector<FigureType> otherFigureTypes(const EditorCubitState& state);
std::string figureTypeDisplayName(FigureType type);
char32_t figureTypeIcon(FigureType type);

class NonCanvasElementsViewApp : public QWidget {
 public:
  using Mapper = NonCanvasEditorElementsMapper<EditorLocationApp>;
  using Layout = Mapper::Layout;

  NonCanvasElementsViewApp(EditorCubit& editor, AnnotationEditorTheme theme,
                           const std::vector<EditorActionConfig>& editorActionConfigs, bool includeUndoRedo,
                           bool showOtherAnnotationsControls, ToolActionsRowConfig toolActionsRowConfig,
                           std::map<FigureType, ToolTextConfiguration> textConfigurations,
                           NonCanvasElementsViewOptions options = {}, QWidget* parent = nullptr);
  ~NonCanvasElementsViewApp() override;

  const Layout& layout() const { return layout_; }
  const Mapper& mapper() const { return *mapper_; }
  const NonCanvasElementsWidgetsResolver& widgetsResolver() const { return widgets_; }
  const EditorQuickActionsSource& quickActions() const { return *quickActions_; }
  EditorUndoRedoCubit* undoRedoCubit() const { return undoRedo_.get(); }
  // The views of each region as last built, for looking them up.
  const std::vector<QWidget*>& regionViews(EditorLocationApp location) const;
  QWidget* otherAnnotationsControl() const { return otherAnnotations_; }
  // Opens the popup of the other-annotations control.
  QWidget* openOtherAnnotationsPopup();
  int rebuildCount() const { return rebuilds_; }

 protected:
  void resizeEvent(QResizeEvent*) override;

 private:
  void onEditorState(const EditorCubitState& state);
  void rebuild();
  QWidget* viewOf(const EditorLayoutElementToWidget& placed);
  void buildBottomArea();
  void buildHistoryColumn();
  void buildSidePanel();
  void buildOverlayAndSkip();
  QWidget* buildActionsArea(const std::vector<EditorLayoutElementToWidget>& elements);
  const std::vector<EditorLayoutElementToWidget>& elementsAt(EditorLocationApp location) const;
  void placeRegions();
  void updateInputMask();

  EditorCubit& editor_;
  platform::AliveToken editorAlive_;
  AnnotationEditorTheme theme_;
  bool showOtherAnnotationsControls_;
  ToolActionsRowConfig rowConfig_;
  NonCanvasElementsViewOptions options_;
  NonCanvasElementsWidgetsResolver widgets_;
  std::unique_ptr<Mapper> mapper_;
  std::unique_ptr<EditorUndoRedoCubit> undoRedo_;
  ostrel_common::QuickActionsSourceScope* quickScope_ = nullptr;  // holds the regions
  std::unique_ptr<EditorQuickActionsSource> quickActions_;
  platform::Subscription subscription_;
  Layout layout_;
  std::vector<Value<ToolAction>> layoutActions_;
  std::map<EditorLocationApp, std::vector<QWidget*>> views_;
  QPointer<QWidget> bottom_, history_, side_, veil_, skip_;
  QWidget* otherAnnotations_ = nullptr;
  int rebuilds_ = 0;
};

}  // namespace annotation_editor
