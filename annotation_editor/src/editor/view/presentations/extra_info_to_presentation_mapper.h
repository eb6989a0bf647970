#pragma once
// Turns a notice of the active tool into the presentation of its note beside the canvas.
#include <stdexcept>
#include <string>

#include "annotation_editor/src/common/models/extra_info.h"
#include "annotation_editor/src/editor/view/presentations/editor_layout_element_presentation.h"

namespace annotation_editor {

// A notice class that no note is drawn for.
class UnsupportedOperationError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

class ExtraInfoToPresentationMapper {
 public:
  // Throws UnsupportedOperationError for a notice class it does not know.
  Value<EditorLayoutElementPresentation> getPresentation(const Value<ExtraInfo>& extraInfo) const;
};

}  // namespace annotation_editor
