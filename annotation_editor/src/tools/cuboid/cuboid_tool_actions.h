#pragma once
// Commands of the cuboid tool that the common controls draw.
#include "annotation_editor/src/common/models/tool_action.h"

namespace annotation_editor {

class UseOtherFrameAsReferenceCuboidToolAction : public ToolAction {};

struct OriginalBoxFields {
  // The unrefined box is shown now.
  bool originalShown = false;
  friend bool operator==(const OriginalBoxFields&, const OriginalBoxFields&) = default;
};
class ToggleOriginalBoxToolAction : public ToolActionWithFields<OriginalBoxFields> {
 public:
  using ToolActionWithFields::ToolActionWithFields;
};

}  // namespace annotation_editor
