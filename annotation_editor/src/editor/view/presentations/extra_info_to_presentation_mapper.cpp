#include "annotation_editor/src/editor/view/presentations/extra_info_to_presentation_mapper.h"

#include <vector>

namespace annotation_editor {

Value<EditorLayoutElementPresentation> ExtraInfoToPresentationMapper::getPresentation(
    const Value<ExtraInfo>& extraInfo) const {
  if (!extraInfo) throw UnsupportedOperationError("Extra info not supported: none");
  if (extraInfo.as<ExtraInfoSimilarPolygonAlreadyExists>()) {
    return makeValue<ErrorPresentation>("Polygon must be unique");
  }
  if (extraInfo.as<ExtraInfoCannotResolveOverlaps>()) {
    return makeValue<ErrorPresentation>("Your polygon cannot overlap another polygon");
  }
  if (const auto* error = extraInfo.as<ErrorExtraInfo>()) {
    return makeValue<ErrorPresentation>(error->errorMessage());
  }
  if (const auto* message = extraInfo.as<MessageExtraInfo>()) {
    return makeValue<UserNotePresentation>(message->toolNotice());
  }
  if (const auto* status = extraInfo.as<StatusExtraInfo>()) {
    std::vector<StatusNoteActionPresentation> actions;
    actions.reserve(status->actions().size());
    for (const auto& entry : status->actions()) actions.push_back({"Undo", entry.action});
    return makeValue<StatusNotePresentation>(status->title(), status->text(), status->notice(), std::move(actions));
  }
  throw UnsupportedOperationError("Extra info not supported: " + extraInfo->describe());
}

}  // namespace annotation_editor
