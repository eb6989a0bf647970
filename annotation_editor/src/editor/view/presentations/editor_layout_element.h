#pragma once
// One control beside the canvas, with what it shows. Equality compares the presentation and the
// fields each class lists.
#include <optional>
#include <string>
#include <utility>

#include "annotation_editor/src/common/models/editor_records.h"
#include "annotation_editor/src/common/models/figure.h"
#include "annotation_editor/src/editor/view/presentations/editor_layout_element_presentation.h"

namespace annotation_editor {

class EditorLayoutElement : public ValueObject {
 public:
  explicit EditorLayoutElement(Value<EditorLayoutElementPresentation> presentation)
      : presentation_(std::move(presentation)) {}
  const Value<EditorLayoutElementPresentation>& presentation() const { return presentation_; }

 protected:
  bool sameFields(const ValueObject& other) const override {
    return presentation_ == sameClass<EditorLayoutElement>(other).presentation_;
  }

 private:
  Value<EditorLayoutElementPresentation> presentation_;
};

// The action is carried but not compared.
class ToolActionEditorLayoutElement : public EditorLayoutElement {
 public:
  ToolActionEditorLayoutElement(Value<EditorLayoutElementPresentation> presentation, Value<ToolAction> toolAction)
      : EditorLayoutElement(std::move(presentation)), toolAction_(std::move(toolAction)) {}
  const Value<ToolAction>& toolAction() const { return toolAction_; }

 private:
  Value<ToolAction> toolAction_;
};

class EditorActionEditorLayoutElement : public EditorLayoutElement {
 public:
  EditorActionEditorLayoutElement(Value<EditorLayoutElementPresentation> presentation, std::string id)
      : EditorLayoutElement(std::move(presentation)), id_(std::move(id)) {}
  const std::string& id() const { return id_; }

 protected:
  bool sameFields(const ValueObject& other) const override {
    return EditorLayoutElement::sameFields(other) && id_ == sameClass<EditorActionEditorLayoutElement>(other).id_;
  }

 private:
  std::string id_;
};

// The tool state is carried but not compared.
class CreateFigureEditorLayoutElement : public EditorLayoutElement {
 public:
  CreateFigureEditorLayoutElement(Value<EditorLayoutElementPresentation> presentation, FigureType figureType,
                                  FigureToolState toolState, std::optional<std::string> creationKey)
      : EditorLayoutElement(std::move(presentation)),
        figureType_(figureType),
        toolState_(toolState),
        creationKey_(std::move(creationKey)) {}
  FigureType figureType() const { return figureType_; }
  const FigureToolState& toolState() const { return toolState_; }
  const std::optional<std::string>& creationKey() const { return creationKey_; }

 protected:
  bool sameFields(const ValueObject& other) const override {
    const auto& o = sameClass<CreateFigureEditorLayoutElement>(other);
    return EditorLayoutElement::sameFields(other) && figureType_ == o.figureType_ && creationKey_ == o.creationKey_;
  }

 private:
  FigureType figureType_;
  FigureToolState toolState_;
  std::optional<std::string> creationKey_;
};

class UndoEditorLayoutElement : public EditorLayoutElement {
 public:
  using EditorLayoutElement::EditorLayoutElement;
};
class RedoEditorLayoutElement : public EditorLayoutElement {
 public:
  using EditorLayoutElement::EditorLayoutElement;
};
class ExtraInfoEditorLayoutElement : public EditorLayoutElement {
 public:
  using EditorLayoutElement::EditorLayoutElement;
};
class ActivityIndicatorEditorLayoutElement : public EditorLayoutElement {
 public:
  using EditorLayoutElement::EditorLayoutElement;
};

}  // namespace annotation_editor
