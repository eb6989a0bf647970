#pragma once
// The mask tool's steps in the editor-wide history. Each command holds plain values and changes
// the editor, or the mask tool when it is editing the command's figure, when it is replayed.
#include <QPointF>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "annotation_editor/src/tools/v2_image_segmentation/commands/segmentation_mask_stroke_change.h"
#include "annotation_editor/src/tools/v2_image_segmentation/models/v2_image_segmentation_figure.h"
#include "annotation_editor/src/tools/v2_image_segmentation/v2_image_segmentation_tool_actions.h"
#include "annotation_editor/src/undo_redo/editor_undo_redo_cubit.h"

namespace annotation_editor {

class V2ImageSegmentationToolCubit;

// The mask tool of the editor when its current state edits the figure with this uid, else nullptr.
V2ImageSegmentationToolCubit* activeMaskToolFor(EditorCubit& editor, const std::string& figureUid);

// One patch of one figure's mask.
class SegmentationStrokeCommand : public EditorUndoCommand {
 public:
  SegmentationStrokeCommand(std::string figureUid, SegmentationMaskStrokeChange change)
      : figureUid_(std::move(figureUid)), change_(std::move(change)) {}
  const std::string& figureUid() const { return figureUid_; }
  const SegmentationMaskStrokeChange& change() const { return change_; }
  void undo(EditorCubit& editor) override { apply(editor, false); }
  void redo(EditorCubit& editor) override { apply(editor, true); }

 private:
  void apply(EditorCubit& editor, bool forward) const;
  std::string figureUid_;
  SegmentationMaskStrokeChange change_;
};

struct SegmentationChangeEntry {
  SegmentationMaskStrokeChange change;
  std::string figureUid;
};

// Patches of several masks from one edit: undone last first, redone first first.
class CompositeSegmentationStrokeCommand : public EditorUndoCommand {
 public:
  explicit CompositeSegmentationStrokeCommand(std::vector<SegmentationChangeEntry> entries)
      : entries_(std::move(entries)) {}
  const std::vector<SegmentationChangeEntry>& entries() const { return entries_; }
  void undo(EditorCubit& editor) override;
  void redo(EditorCubit& editor) override;

 private:
  std::vector<SegmentationChangeEntry> entries_;
};

// A polygon fill; undo brings the draft back.
class SegmentationPolygonCloseCommand : public EditorUndoCommand {
 public:
  SegmentationPolygonCloseCommand(std::shared_ptr<EditorUndoCommand> inner, std::string figureUid,
                                  std::vector<QPointF> vertices, MaskBrushMode mode)
      : inner_(std::move(inner)), figureUid_(std::move(figureUid)), vertices_(std::move(vertices)), mode_(mode) {}
  void undo(EditorCubit& editor) override;
  void redo(EditorCubit& editor) override;

 private:
  std::shared_ptr<EditorUndoCommand> inner_;
  std::string figureUid_;
  std::vector<QPointF> vertices_;
  MaskBrushMode mode_;
};

// A polygon draft taken away by undo, brought back by redo.
class SegmentationPolygonDraftRestoreCommand : public EditorUndoCommand {
 public:
  SegmentationPolygonDraftRestoreCommand(std::string figureUid, std::vector<QPointF> vertices, MaskBrushMode mode)
      : figureUid_(std::move(figureUid)), vertices_(std::move(vertices)), mode_(mode) {}
  void undo(EditorCubit& editor) override;
  void redo(EditorCubit& editor) override;

 private:
  std::string figureUid_;
  std::vector<QPointF> vertices_;
  MaskBrushMode mode_;
};

// Metadata of committed masks, keyed by figure uid.
class SegmentationBulkMetadataCommand : public EditorUndoCommand {
 public:
  using MetadataByUid = std::map<std::string, V2ImageSegmentationMaskMetadata>;
  SegmentationBulkMetadataCommand(MetadataByUid before, MetadataByUid after)
      : before_(std::move(before)), after_(std::move(after)) {}
  // Replaces every committed mask whose metadata differs from the map's, in one step; returns their uids.
  static std::set<std::string> apply(EditorCubit& editor, const MetadataByUid& metadata);
  void undo(EditorCubit& editor) override { apply(editor, before_); }
  void redo(EditorCubit& editor) override { apply(editor, after_); }

 private:
  MetadataByUid before_;
  MetadataByUid after_;
};

class SegmentationTrackingUidCommand : public EditorUndoCommand {
 public:
  SegmentationTrackingUidCommand(std::string figureUid, std::optional<std::string> before,
                                 std::optional<std::string> after)
      : figureUid_(std::move(figureUid)), before_(std::move(before)), after_(std::move(after)) {}
  void undo(EditorCubit& editor) override { apply(editor, before_); }
  void redo(EditorCubit& editor) override { apply(editor, after_); }

 private:
  void apply(EditorCubit& editor, const std::optional<std::string>& uid) const;
  std::string figureUid_;
  std::optional<std::string> before_;
  std::optional<std::string> after_;
};

class SegmentationRemoveFigureCommand : public EditorUndoCommand {
 public:
  explicit SegmentationRemoveFigureCommand(Value<V2ImageSegmentationFigure> figure) : figure_(std::move(figure)) {}
  void undo(EditorCubit& editor) override;
  void redo(EditorCubit& editor) override;

 private:
  Value<V2ImageSegmentationFigure> figure_;
};

// Taking a tracking uid that a committed mask held: the uid moves, the other mask goes.
class SegmentationUidTakeoverCommand : public EditorUndoCommand {
 public:
  SegmentationUidTakeoverCommand(SegmentationTrackingUidCommand trackingUid, SegmentationRemoveFigureCommand remove)
      : trackingUid_(std::move(trackingUid)), remove_(std::move(remove)) {}
  void undo(EditorCubit& editor) override;
  void redo(EditorCubit& editor) override;

 private:
  SegmentationTrackingUidCommand trackingUid_;
  SegmentationRemoveFigureCommand remove_;
};

// Several masks merged into the first: the keeper takes the union, the others are removed.
class SegmentationMergeFiguresCommand : public EditorUndoCommand {
 public:
  struct RemovedFigure {
    Value<V2ImageSegmentationFigure> figure;
    int index = -1;
  };
  SegmentationMergeFiguresCommand(Value<V2ImageSegmentationFigure> keeperBefore,
                                  Value<V2ImageSegmentationFigure> keeperAfter, std::vector<RemovedFigure> removed,
                                  bool keeperIsActive)
      : keeperBefore_(std::move(keeperBefore)),
        keeperAfter_(std::move(keeperAfter)),
        removed_(std::move(removed)),
        keeperIsActive_(keeperIsActive) {}
  void undo(EditorCubit& editor) override;
  void redo(EditorCubit& editor) override;

 private:
  void replaceKeeper(EditorCubit& editor, const Value<V2ImageSegmentationFigure>& figure) const;
  Value<V2ImageSegmentationFigure> keeperBefore_;
  Value<V2ImageSegmentationFigure> keeperAfter_;
  std::vector<RemovedFigure> removed_;
  bool keeperIsActive_;
};

}  // namespace annotation_editor
