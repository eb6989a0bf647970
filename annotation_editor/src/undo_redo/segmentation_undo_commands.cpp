#include "annotation_editor/src/undo_redo/segmentation_undo_commands.h"

#include <algorithm>

#include "annotation_editor/src/tools/v2_image_segmentation/bloc/v2_image_segmentation_tool_cubit.h"

namespace annotation_editor {

namespace {

// The editor's figure tool for masks, when it is the mask tool.
V2ImageSegmentationToolCubit* maskTool(EditorCubit& editor) {
  for (const auto& [type, tool] : editor.figureTools()) {
    if (type == FigureType(typeid(V2ImageSegmentationFigure))) {
      return dynamic_cast<V2ImageSegmentationToolCubit*>(tool.get());
    }
  }
  return nullptr;
}

// Whether the editor's active figure tool state is a mask tool state editing this figure.
bool activeStateEdits(const EditorCubit& editor, const std::string& figureUid) {
  const auto* state = editor.state().activeFigureToolState.as<V2ImageSegmentationToolState>();
  return state && state->figure() && state->figure()->uid() == figureUid;
}

// The first committed figure with the uid, when it is a mask.
Value<V2ImageSegmentationFigure> committedMask(const EditorCubit& editor, const std::string& figureUid) {
  for (const auto& figure : editor.state().figures) {
    if (figure->uid() == figureUid) return figure.cast<V2ImageSegmentationFigure>();
  }
  return {};
}

}  // namespace

V2ImageSegmentationToolCubit* activeMaskToolFor(EditorCubit& editor, const std::string& figureUid) {
  return activeStateEdits(editor, figureUid) ? maskTool(editor) : nullptr;
}

// ---- strokes ----

void SegmentationStrokeCommand::apply(EditorCubit& editor, bool forward) const {
  if (const auto* state = editor.state().activeFigureToolState.as<V2ImageSegmentationToolState>();
      state && state->figure() && state->figure()->uid() == figureUid_) {
    auto& mask = *state->maskFigure().data().mask;
    forward ? change_.redo(mask) : change_.undo(mask);
    if (auto* tool = maskTool(editor)) tool->notifyActiveFigureMaskChanged();
    return;
  }
  const auto figure = committedMask(editor, figureUid_);
  if (!figure || !figure->data().mask) return;
  auto mask = figure->data().mask;
  forward ? change_.redo(*mask) : change_.undo(*mask);
  editor.replaceFigureByUid(figureUid_, figure->copyWith({.mask = mask}));
}

void CompositeSegmentationStrokeCommand::undo(EditorCubit& editor) {
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) SegmentationStrokeCommand(it->figureUid, it->change).undo(editor);
}

void CompositeSegmentationStrokeCommand::redo(EditorCubit& editor) {
  for (const auto& entry : entries_) SegmentationStrokeCommand(entry.figureUid, entry.change).redo(editor);
}

// ---- polygon drafts ----

void SegmentationPolygonCloseCommand::undo(EditorCubit& editor) {
  inner_->undo(editor);
  if (auto* tool = activeMaskToolFor(editor, figureUid_)) tool->restorePolygonDraft(mode_, vertices_);
}

void SegmentationPolygonCloseCommand::redo(EditorCubit& editor) {
  inner_->redo(editor);
  if (auto* tool = activeMaskToolFor(editor, figureUid_)) tool->clearPolygonDraft();
}

void SegmentationPolygonDraftRestoreCommand::undo(EditorCubit& editor) {
  if (auto* tool = activeMaskToolFor(editor, figureUid_)) tool->clearPolygonDraft();
}

void SegmentationPolygonDraftRestoreCommand::redo(EditorCubit& editor) {
  if (auto* tool = activeMaskToolFor(editor, figureUid_)) tool->restorePolygonDraft(mode_, vertices_);
}

// ---- metadata and tracking uids ----

std::set<std::string> SegmentationBulkMetadataCommand::apply(EditorCubit& editor, const MetadataByUid& metadata) {
  std::map<std::string, Value<Figure>> replaced;
  for (const auto& figure : editor.state().figures) {
    const auto* mask = figure.as<V2ImageSegmentationFigure>();
    if (!mask) continue;
    const auto it = metadata.find(mask->uid());
    if (it == metadata.end() || mask->data().metadata == it->second) continue;
    replaced.emplace(mask->uid(), mask->copyWith({.metadata = it->second}));
  }
  std::set<std::string> uids;
  for (const auto& entry : replaced) uids.insert(entry.first);
  if (!replaced.empty()) editor.replaceFiguresByUid(replaced);
  return uids;
}

void SegmentationTrackingUidCommand::apply(EditorCubit& editor, const std::optional<std::string>& uid) const {
  if (activeStateEdits(editor, figureUid_)) {
    if (auto* tool = maskTool(editor)) tool->setActiveFigureTrackingUid(uid, false);
    return;
  }
  const auto figure = committedMask(editor, figureUid_);
  if (!figure) return;
  editor.replaceFigureByUid(figureUid_, uid ? figure->copyWith({.trackingUid = uid})
                                            : figure->copyWith({.clearTrackingUid = true}));
}

void SegmentationRemoveFigureCommand::undo(EditorCubit& editor) { editor.addFigure(figure_); }
void SegmentationRemoveFigureCommand::redo(EditorCubit& editor) { editor.removeFigureByUid(figure_->uid()); }

void SegmentationUidTakeoverCommand::undo(EditorCubit& editor) {
  remove_.undo(editor);
  trackingUid_.undo(editor);
}

void SegmentationUidTakeoverCommand::redo(EditorCubit& editor) {
  trackingUid_.redo(editor);
  remove_.redo(editor);
}

// ---- merge ----

void SegmentationMergeFiguresCommand::replaceKeeper(EditorCubit& editor,
                                                    const Value<V2ImageSegmentationFigure>& figure) const {
  if (keeperIsActive_) {
    if (auto* tool = maskTool(editor); tool && tool->replaceActiveFigureForMerge(figure)) return;
  }
  editor.replaceFigureByUid(figure->uid(), figure);
}

void SegmentationMergeFiguresCommand::redo(EditorCubit& editor) {
  for (const auto& removed : removed_) editor.removeFigureByUid(removed.figure->uid());
  replaceKeeper(editor, keeperAfter_);
}

void SegmentationMergeFiguresCommand::undo(EditorCubit& editor) {
  replaceKeeper(editor, keeperBefore_);
  auto removed = removed_;
  std::stable_sort(removed.begin(), removed.end(),
                   [](const RemovedFigure& a, const RemovedFigure& b) { return a.index < b.index; });
  for (const auto& entry : removed) editor.insertFigure(entry.figure, entry.index);
}

}  // namespace annotation_editor
