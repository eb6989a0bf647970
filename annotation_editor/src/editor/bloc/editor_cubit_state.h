#pragma once
// The one immutable state every view of an annotation surface draws from.
#include <QColor>
#include <QPointF>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "annotation_editor/src/tools/bloc/tool_cubit_state.h"

namespace annotation_editor {

// An ordered list of figures, shared between states. Copying shares the list; `sameList` tells
// whether two handles hold the very same list.
class FigureList {
 public:
  FigureList() : items_(emptyList()) {}
  FigureList(std::vector<Value<Figure>> items)  // NOLINT: implicit
      : items_(std::make_shared<const std::vector<Value<Figure>>>(std::move(items))) {}

  const std::vector<Value<Figure>>& items() const { return *items_; }
  std::size_t size() const { return items_->size(); }
  bool empty() const { return items_->empty(); }
  auto begin() const { return items_->begin(); }
  auto end() const { return items_->end(); }
  const Value<Figure>& operator[](std::size_t i) const { return (*items_)[i]; }
  bool sameList(const FigureList& other) const { return items_ == other.items_; }
  // A new list with the same elements.
  std::vector<Value<Figure>> copy() const { return *items_; }

  friend bool operator==(const FigureList& a, const FigureList& b) {
    return a.items_ == b.items_ || *a.items_ == *b.items_;
  }

 private:
  static const std::shared_ptr<const std::vector<Value<Figure>>>& emptyList();
  std::shared_ptr<const std::vector<Value<Figure>>> items_;
};

// Turns board coordinates produced by tools into stored ones (rounding, clamping).
class CoordinatesProcessor : public ValueObject {
 public:
  virtual QPointF process(QPointF offset) const = 0;
};

// Leaves coordinates as they are.
class IdentityCoordinatesProcessor : public CoordinatesProcessor {
 public:
  QPointF process(QPointF offset) const override { return offset; }
};

// How figures other than the edited one are drawn.
struct NonSelectedStateCorrections {
  double extraOpacityModifier = 1.0;
  std::set<FigureType> hiddenFigureTypes;

  bool isFigureTypeVisible(FigureType type) const { return !hiddenFigureTypes.contains(type); }
  // The colour with its opacity scaled by the modifier; unchanged when the modifier is exactly 1.
  QColor applyToColor(const QColor& color) const {
    if (extraOpacityModifier == 1.0) return color;
    QColor dimmed = color;
    dimmed.setAlphaF(static_cast<float>(color.alphaF() * extraOpacityModifier));
    return dimmed;
  }
  friend bool operator==(const NonSelectedStateCorrections&, const NonSelectedStateCorrections&) = default;
};

// The state of one editor action. Concrete states add their own fields and a clone.
class EditorActionCubitState : public ValueObject {
 public:
  EditorActionCubitState(std::string id, bool isAvailable) : id_(std::move(id)), isAvailable_(isAvailable) {}
  // Identifies the action in the editor; constant per action kind.
  const std::string& id() const { return id_; }
  bool isAvailable() const { return isAvailable_; }
  // This state with another availability; the id is kept.
  Value<EditorActionCubitState> copyWithAvailable(bool isAvailable) const {
    auto copy = clone();
    copy->isAvailable_ = isAvailable;
    return Value<EditorActionCubitState>(std::move(copy));
  }

 protected:
  virtual std::shared_ptr<EditorActionCubitState> clone() const {
    return std::make_shared<EditorActionCubitState>(*this);
  }
  bool sameFields(const ValueObject& other) const override {
    const auto& o = sameClass<EditorActionCubitState>(other);
    return id_ == o.id_ && isAvailable_ == o.isAvailable_;
  }

 private:
  std::string id_;
  bool isAvailable_;
};

using SupportedFigureTypes = std::vector<std::pair<FigureType, FigureToolState>>;

struct EditorCubitState {
  Value<FigureToolCubitState> activeFigureToolState;
  Value<NonFigureToolCubitState> activeNonFigureToolState;
  FigureList nonEditableFigures;
  FigureList overlayFigures;
  // The editable figures, without the one the active figure tool holds.
  FigureList figures;
  Value<CoordinatesProcessor> coordinatesProcessor;
  SupportedFigureTypes supportedFigureTypes;
  std::vector<Value<EditorActionCubitState>> editorActionStates;
  std::optional<ActivityIndicatorConfig> editorActivityIndicator;
  NonSelectedStateCorrections nonSelectedStateCorrections;

  // `figures` with the active figure last (and no other figure of its uid).
  std::vector<Value<Figure>> editableAndActiveFigures() const;
  std::vector<Value<EditorActionCubitState>> availableEditorActions() const;
  // Flags of the tool state that receives input: the non-figure tool's, else the figure tool's.
  bool toolListensScreenTap() const;
  bool toolListensScreenDoubleTap() const;
  bool toolListensScreenPan() const;
  bool toolListensScreenPointerDown() const;
  bool toolListensScreenMousePointerMoveWithNoButtonsPressed() const;
  const ToolCubitState* inputToolState() const;
  bool inputToolFlag(bool (ToolCubitState::*flag)() const) const;

  friend bool operator==(const EditorCubitState& a, const EditorCubitState& b) {
    return a.figures == b.figures && a.activeFigureToolState == b.activeFigureToolState &&
           a.activeNonFigureToolState == b.activeNonFigureToolState &&
           a.coordinatesProcessor == b.coordinatesProcessor && a.supportedFigureTypes == b.supportedFigureTypes &&
           a.editorActionStates == b.editorActionStates && a.nonEditableFigures == b.nonEditableFigures &&
           a.overlayFigures == b.overlayFigures && a.editorActivityIndicator == b.editorActivityIndicator &&
           a.nonSelectedStateCorrections == b.nonSelectedStateCorrections;
  }
};

}  // namespace annotation_editor
