#include "annotation_editor/src/editor/view/presentations/non_canvas_elements_presentation_resolver.h"

#include "annotation_editor/src/common/utils/programming_errors.h"

namespace annotation_editor {
namespace {

// Stands in for a control that has no presentation, so that the editor keeps working.
Value<EditorLayoutElementPresentation> fallbackButton(std::string text) {
  return makeValue<TextButtonPresentation>(std::move(text), std::nullopt, std::nullopt, true, true);
}

}  // namespace

NonCanvasElementsPresentationResolver::NonCanvasElementsPresentationResolver(
    std::shared_ptr<const FigureCreationButtonPresentationMapper> figureCreationMapper,
    ToolActionPresentationMapper toolActionMapper,
    const std::vector<std::pair<std::string, EditorActionElementBuilder>>& editorActionBuilders)
    : figureCreationMapper_(std::move(figureCreationMapper)), toolActionMapper_(std::move(toolActionMapper)) {
  for (const auto& entry : editorActionBuilders) editorActionBuilders_[entry.first] = entry.second;
}

std::vector<Value<EditorLayoutElement>> NonCanvasElementsPresentationResolver::getCreateFigureElements(
    FigureType type, const FigureToolState& state) const {
  const auto* textMapper = dynamic_cast<const TextButtonFigureToolButtonToPresentationMapper*>(figureCreationMapper_.get());
  const ToolTextConfiguration* configuration = nullptr;
  if (textMapper) {
    const auto it = textMapper->textConfigurations().find(type);
    if (it != textMapper->textConfigurations().end()) configuration = &it->second;
  }
  std::vector<Value<EditorLayoutElement>> elements;
  elements.push_back(makeValue<CreateFigureEditorLayoutElement>(
      figureCreationMapper_->getPresentation(type, state), type, state,
      configuration ? configuration->creationShortcutVariantId : std::nullopt));
  if (!configuration) return elements;
  for (const auto& variant : configuration->creationVariants) {
    elements.push_back(makeValue<CreateFigureEditorLayoutElement>(
        figureCreationMapper_->getPresentation(type, state, variant), type, state, variant.id));
  }
  return elements;
}

Value<EditorLayoutElement> NonCanvasElementsPresentationResolver::getToolActionLayoutElement(
    const Value<ToolAction>& toolAction) const {
  auto presentation = toolActionMapper_ ? toolActionMapper_(toolAction) : Value<EditorLayoutElementPresentation>();
  if (!presentation) {
    const std::string name = toolAction ? typeName(toolAction.type()) : "none";
    reportProgrammingError("Tool action does not have presentation: " + name);
    presentation = fallbackButton(name);
  }
  return makeValue<ToolActionEditorLayoutElement>(std::move(presentation), toolAction);
}

Value<EditorLayoutElement> NonCanvasElementsPresentationResolver::getEditorActionLayoutElement(
    const Value<EditorActionCubitState>& state) const {
  const auto it = editorActionBuilders_.find(state->id());
  if (it != editorActionBuilders_.end()) return it->second(state);
  reportProgrammingError("Editor action does not have layout element: " + state->id());
  return makeValue<EditorActionEditorLayoutElement>(fallbackButton(state->id()), state->id());
}

Value<EditorLayoutElement> NonCanvasElementsPresentationResolver::getUndoLayoutElement() const {
  return makeValue<UndoEditorLayoutElement>(makeValue<IconButtonPresentation>(IconButtonFields{.icon = kUndoGlyph}));
}

Value<EditorLayoutElement> NonCanvasElementsPresentationResolver::getRedoLayoutElement() const {
  return makeValue<RedoEditorLayoutElement>(makeValue<IconButtonPresentation>(IconButtonFields{.icon = kRedoGlyph}));
}

Value<EditorLayoutElement> NonCanvasElementsPresentationResolver::getActivityIndicatorLayoutElement(
    const ActivityIndicatorConfig& indicator) const {
  return makeValue<ActivityIndicatorEditorLayoutElement>(
      makeValue<ActivityIndicatorEditorLayoutElementPresentation>(indicator));
}

}  // namespace annotation_editor
