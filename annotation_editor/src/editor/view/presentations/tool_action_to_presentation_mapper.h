#pragma once
// How each kind of tool action is shown beside the canvas: icon or text button, option picker,
// confirmation, or nothing. Mappers are asked in order; the first answer wins.
#include <memory>
#include <vector>

#include "annotation_editor/src/editor/theme/annotation_editor_theme.h"
#include "annotation_editor/src/editor/view/presentations/editor_layout_element_presentation.h"

namespace annotation_editor {

class ToolActionToPresentationMapper {
 public:
  virtual ~ToolActionToPresentationMapper() = default;
  // The presentation, or an empty value when the mapper does not know the action.
  virtual Value<EditorLayoutElementPresentation> getPresentation(const Value<ToolAction>& action) const = 0;
};

class DelegatingToolActionToPresentationMapper : public ToolActionToPresentationMapper {
 public:
  explicit DelegatingToolActionToPresentationMapper(
      std::vector<std::shared_ptr<const ToolActionToPresentationMapper>> mappers)
      : mappers_(std::move(mappers)) {}
  Value<EditorLayoutElementPresentation> getPresentation(const Value<ToolAction>& action) const override;

 private:
  std::vector<std::shared_ptr<const ToolActionToPresentationMapper>> mappers_;
};

inline constexpr char32_t kDoneGlyph = 0xF00C;    // check
inline constexpr char32_t kRemoveGlyph = 0xF1F8;  // trash

// The generic actions and those of the image tools.
class DefaultToolActionToPresentationMapper : public ToolActionToPresentationMapper {
 public:
  explicit DefaultToolActionToPresentationMapper(AnnotationEditorTheme theme, char32_t doneGlyph = kDoneGlyph,
                                                 char32_t removeGlyph = kRemoveGlyph)
      : theme_(std::move(theme)), doneGlyph_(doneGlyph), removeGlyph_(removeGlyph) {}
  Value<EditorLayoutElementPresentation> getPresentation(const Value<ToolAction>& action) const override;

 private:
  AnnotationEditorTheme theme_;
  char32_t doneGlyph_;
  char32_t removeGlyph_;
};

// The mask editor's mapper: a placed vertex is a plus button; everything else falls through.
class JxToolActionToPresentationMapper : public ToolActionToPresentationMapper {
 public:
  Value<EditorLayoutElementPresentation> getPresentation(const Value<ToolAction>& action) const override;
};

// The tooltip of icon buttons whose action is not available now.
const EditorLayoutElementTooltipInfo& notAvailableAtThisStepTooltip();

}  // namespace annotation_editor
