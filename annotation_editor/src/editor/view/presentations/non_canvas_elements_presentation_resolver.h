#pragma once
// Builds the layout element of each source of controls beside the canvas: figure types, tool
// actions, tool notices, editor actions, undo, redo and the activity indicator.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "annotation_editor/src/common/models/extra_info.h"
#include "annotation_editor/src/editor/bloc/editor_cubit_state.h"
#include "annotation_editor/src/editor/view/presentations/editor_layout_element.h"
#include "annotation_editor/src/editor/view/presentations/extra_info_to_presentation_mapper.h"
#include "annotation_editor/src/editor/view/presentations/figure_creation_button_presentation_mapper.h"

namespace annotation_editor {

// The presentation of a tool action, or an empty value when no mapper knows the action.
using ToolActionPresentationMapper =
    std::function<Value<EditorLayoutElementPresentation>(const Value<ToolAction>&)>;
using EditorActionElementBuilder = std::function<Value<EditorLayoutElement>(const Value<EditorActionCubitState>&)>;

inline constexpr char32_t kUndoGlyph = 0xF0E2;  // rotate-left arrow
inline constexpr char32_t kRedoGlyph = 0xF01E;  // rotate-right arrow

class NonCanvasElementsPresentationResolver {
 public:
  // `editorActionBuilders` in configuration order: a later builder of the same id replaces an
  // earlier one.
  NonCanvasElementsPresentationResolver(
      std::shared_ptr<const FigureCreationButtonPresentationMapper> figureCreationMapper,
      ToolActionPresentationMapper toolActionMapper,
      const std::vector<std::pair<std::string, EditorActionElementBuilder>>& editorActionBuilders);

  std::vector<Value<EditorLayoutElement>> getCreateFigureElements(FigureType type, const FigureToolState& state) const;
  Value<EditorLayoutElement> getToolActionLayoutElement(const Value<ToolAction>& toolAction) const;
  Value<EditorLayoutElement> getEditorActionLayoutElement(const Value<EditorActionCubitState>& state) const;
  Value<EditorLayoutElement> getUndoLayoutElement() const;
  Value<EditorLayoutElement> getRedoLayoutElement() const;
  Value<EditorLayoutElement> getActivityIndicatorLayoutElement(const ActivityIndicatorConfig& indicator) const;
  const ExtraInfoToPresentationMapper& extraInfoMapper() const { return extraInfoMapper_; }

 private:
  std::shared_ptr<const FigureCreationButtonPresentationMapper> figureCreationMapper_;
  ToolActionPresentationMapper toolActionMapper_;
  ExtraInfoToPresentationMapper extraInfoMapper_;
  std::map<std::string, EditorActionElementBuilder> editorActionBuilders_;
};

}  // namespace annotation_editor
