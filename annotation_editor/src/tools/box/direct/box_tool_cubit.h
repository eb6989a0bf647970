#pragma once
// The 2D box tool: two taps place a box (first corner, then the second with a live preview);
// corner and edge handles resize it, move mode or the secondary button moves it whole. Alt makes
// a drag symmetric about the box's centre, Control snaps the moved sides to the other boxes.
#include <QRectF>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "annotation_editor/src/tools/common/editor_board_transformation.h"
#include "annotation_editor/src/tools/common/tool_cubit_with_callback_handlers.h"
#include "annotation_editor/src/tools/image_tools_models/image_figures.h"
#include "annotation_editor/src/tools/image_tools_models/image_handles.h"

namespace board {
class BoardTransformation;
}

namespace annotation_editor {

struct BoxEditorConfig {
  // How many boxes the editor may hold; none for no limit.
  std::optional<int> maxFigures;
  // Whether editing offers the action that removes the box.
  bool canRemoveFigure = true;
  static BoxEditorConfig create(bool canRemoveFigure, std::optional<int> maxFigures = std::nullopt) {
    return {maxFigures, canRemoveFigure};
  }
  friend bool operator==(const BoxEditorConfig&, const BoxEditorConfig&) = default;
};

struct BoxSettings {
  static constexpr double snapToDistance = 10;  // screen pixels
  static double snapToDistanceWorldSpace(const board::BoardTransformation& transformation);
};

QPointF getPosition(BoxCorner corner, const QRectF& rect);
QPointF getCenterPosition(BoxEdge edge, const QRectF& rect);
BoxEdge oppositeEdge(BoxEdge edge);

enum class BoxCornerPlacementStep { first, second };

class BoxCornerPlacementExtraInfo : public MessageExtraInfo {
 public:
  BoxCornerPlacementExtraInfo(std::string toolNotice, BoxCornerPlacementStep step)
      : MessageExtraInfo(std::move(toolNotice)), step_(step) {}
  BoxCornerPlacementStep step() const { return step_; }

 protected:
  bool sameFields(const ValueObject& other) const override {
    return MessageExtraInfo::sameFields(other) && step_ == sameClass<BoxCornerPlacementExtraInfo>(other).step_;
  }

 private:
  BoxCornerPlacementStep step_;
};

// A state of the box tool; `storeToUndoRedo` asks the editor to record it.
class BoxToolCubitState : public FigureToolCubitState {
 public:
  BoxToolCubitState(std::vector<Value<ToolAction>> toolActions, Value<Figure> figure,
                    std::vector<Value<Handle>> handles, bool storeToUndoRedo, ToolStateOptions options = {})
      : FigureToolCubitState(std::move(toolActions), std::move(figure), std::move(handles), std::move(options)),
        storeToUndoRedo_(storeToUndoRedo) {}
  bool storeToUndoRedo() const override { return storeToUndoRedo_; }
  const BoxFigure& boxFigure() const { return *figure().as<BoxFigure>(); }

 protected:
  bool sameFields(const ValueObject& other) const override {
    return FigureToolCubitState::sameFields(other) &&
           storeToUndoRedo_ == sameClass<BoxToolCubitState>(other).storeToUndoRedo_;
  }

 private:
  bool storeToUndoRedo_;
};

class PlacingFirstCornerBoxToolState : public ClonableToolState<PlacingFirstCornerBoxToolState, BoxToolCubitState> {
 public:
  explicit PlacingFirstCornerBoxToolState(PolygonBasedBoxFigureAttributes attributes, bool storeToUndoRedo = false);
  const PolygonBasedBoxFigureAttributes& attributes() const { return attributes_; }
  Value<ToolDeactivationResult> canDeactivate() const override;

 protected:
  bool sameFields(const ValueObject& other) const override;

 private:
  PolygonBasedBoxFigureAttributes attributes_;
};

class PlacingSecondCornerBoxToolState
    : public ClonableToolState<PlacingSecondCornerBoxToolState, BoxToolCubitState> {
 public:
  PlacingSecondCornerBoxToolState(PolygonBasedBoxFigureAttributes attributes, QPointF firstCorner,
                                  bool storeToUndoRedo, std::optional<QRectF> previewRect = std::nullopt);
  const PolygonBasedBoxFigureAttributes& attributes() const { return attributes_; }
  QPointF firstCorner() const { return firstCorner_; }
  const std::optional<QRectF>& previewRect() const { return previewRect_; }
  Value<PlacingSecondCornerBoxToolState> copyWith(std::optional<QRectF> previewRect) const;
  // The unfinished box is dropped.
  Value<ToolDeactivationResult> canDeactivate() const override;

 protected:
  bool sameFields(const ValueObject& other) const override;

 private:
  QPointF firstCorner_;
  PolygonBasedBoxFigureAttributes attributes_;
  std::optional<QRectF> previewRect_;
};

class EditingBoxToolState : public ClonableToolState<EditingBoxToolState, BoxToolCubitState> {
 public:
  EditingBoxToolState(Value<BoxFigure> figure, bool canRemoveFigure, bool isMoveMode, bool storeToUndoRedo,
                      std::optional<std::vector<Value<Handle>>> handles = std::nullopt);
  static Value<EditingBoxToolState> fromFigure(bool canRemoveFigure, Value<BoxFigure> figure,
                                               bool storeToUndoRedo = false);

  struct CopyArgs {
    std::optional<Value<BoxFigure>> figure;
    std::optional<std::vector<Value<Handle>>> handles;
    std::optional<bool> isMoveMode;
    std::optional<bool> storeToUndoRedo;
  };
  // The actions are rebuilt from the result; the handles too unless given.
  Value<EditingBoxToolState> copyWith(const CopyArgs& args) const;

  bool canRemoveFigure() const { return canRemoveFigure_; }
  bool isMoveMode() const { return isMoveMode_; }
  Value<BoxFigure> typedFigure() const { return figure().cast<BoxFigure>(); }
  // Hands the figure over when it has a box.
  Value<ToolDeactivationResult> canDeactivate() const override;

 protected:
  bool sameFields(const ValueObject& other) const override;

 private:
  bool canRemoveFigure_;
  bool isMoveMode_;
};

class BoxToolCubit : public ToolCubitWithCallbackHandlers {
 public:
  // Which of Alt (Option) and Control is held now.
  struct Modifiers {
    bool alt = false;
    bool control = false;
  };
  using ModifiersReader = std::function<Modifiers()>;

  // Without readers the application's keyboard modifiers and the 2D editor's board view are read.
  BoxToolCubit(BoxEditorConfig config, PolygonBasedBoxFigureAttributes attributes, ModifiersReader modifiers = {},
               BoardTransformationReader boardTransformation = {});

  void activate(const Value<Figure>& figure) override;
  void onDeactivated() override;
  bool canAddMoreFigures() const override;

  const BoxEditorConfig& config() const { return config_; }

 protected:
  EditorCallbacksHandlers createEditorCallbacksHandlers(EditorCubit& editor) override;

 private:
  BoxEditorConfig config_;
  PolygonBasedBoxFigureAttributes attributes_;
  ModifiersReader modifiers_;
  BoardTransformationReader boardTransformation_;
};

}  // namespace annotation_editor
