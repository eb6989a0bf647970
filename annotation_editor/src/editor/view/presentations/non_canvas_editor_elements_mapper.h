#pragma once
// Turns one editor state into the controls beside the canvas: for every place of the hosting
// view, the ordered elements drawn there.
#include <exception>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "annotation_editor/src/common/utils/programming_errors.h"
#include "annotation_editor/src/editor/view/presentations/non_canvas_elements_presentation_resolver.h"

namespace annotation_editor {

// Where the hosting view places each kind of element. Every place it returns is one of
// allPossibleLocations().
template <typename Location>
class NonCanvasElementsLocationResolver {
 public:
  virtual ~NonCanvasElementsLocationResolver() = default;
  virtual std::vector<Location> allPossibleLocations() const = 0;
  virtual Location createFigureElementLocation() const = 0;
  virtual Location getToolActionLocation(const Value<ToolAction>& toolAction) const = 0;
  virtual Location getExtraInfoLocation() const = 0;
  virtual Location getEditorActionLocation(const Value<EditorActionCubitState>& state) const = 0;
  virtual Location getUndoLocation() const = 0;
  virtual Location getRedoLocation() const = 0;
  virtual Location getActivityIndicatorLocation() const = 0;
};

// Which view an element builds.
enum class ElementView { General, UndoRedo, ActivityOverlay };

// An element with the view it builds; equal by the element.
struct EditorLayoutElementToWidget {
  Value<EditorLayoutElement> element;
  ElementView view = ElementView::General;
  friend bool operator==(const EditorLayoutElementToWidget& a, const EditorLayoutElementToWidget& b) {
    return a.element == b.element;
  }
};

template <typename Location>
class NonCanvasEditorElementsMapper {
 public:
  using Layout = std::vector<std::pair<Location, std::vector<EditorLayoutElementToWidget>>>;

  NonCanvasEditorElementsMapper(bool hideCreateFigureElementsWhileToolIsActive,
                                std::shared_ptr<const NonCanvasElementsLocationResolver<Location>> locationResolver,
                                std::shared_ptr<const NonCanvasElementsPresentationResolver> presentationResolver,
                                bool showUndoRedo)
      : hideCreateFigureElementsWhileToolIsActive_(hideCreateFigureElementsWhileToolIsActive),
        locationResolver_(std::move(locationResolver)),
        presentationResolver_(std::move(presentationResolver)),
        showUndoRedo_(showUndoRedo) {}

  // Every place of allPossibleLocations, in that order, with its elements.
  Layout getLayout(const EditorCubitState& state) const {
    Layout layout;
    for (const auto& location : locationResolver_->allPossibleLocations()) layout.push_back({location, {}});
    const auto append = [&layout](const Location& location, Value<EditorLayoutElement> element, ElementView view) {
      for (auto& entry : layout) {
        if (entry.first == location) {
          entry.second.push_back({std::move(element), view});
          return;
        }
      }
      reportProgrammingError("Location is not one of the possible locations");
    };
    const auto& resolver = *presentationResolver_;
    const auto& places = *locationResolver_;
    const bool toolActive = state.activeFigureToolState || state.activeNonFigureToolState;

    if (!(hideCreateFigureElementsWhileToolIsActive_ && toolActive)) {
      for (const auto& [type, toolState] : state.supportedFigureTypes) {
        for (auto& element : resolver.getCreateFigureElements(type, toolState)) {
          append(places.createFigureElementLocation(), std::move(element), ElementView::General);
        }
      }
    }
    if (toolActive) {
      const ToolCubitState& actionSource = state.activeNonFigureToolState
                                               ? static_cast<const ToolCubitState&>(*state.activeNonFigureToolState)
                                               : static_cast<const ToolCubitState&>(*state.activeFigureToolState);
      for (const auto& action : actionSource.toolActions()) {
        append(places.getToolActionLocation(action), resolver.getToolActionLayoutElement(action), ElementView::General);
      }
    }
    if (state.activeFigureToolState) {
      for (const auto& info : state.activeFigureToolState->extraInfoList()) {
        try {
          auto presentation = resolver.extraInfoMapper().getPresentation(info);
          append(places.getExtraInfoLocation(), makeValue<ExtraInfoEditorLayoutElement>(std::move(presentation)),
                 ElementView::General);
        } catch (const std::exception& e) {
          reportProgrammingError(e.what());
        }
      }
    }
    for (const auto& actionState : state.availableEditorActions()) {
      append(places.getEditorActionLocation(actionState), resolver.getEditorActionLayoutElement(actionState),
             ElementView::General);
    }
    if (showUndoRedo_) {
      append(places.getUndoLocation(), resolver.getUndoLayoutElement(), ElementView::UndoRedo);
      append(places.getRedoLocation(), resolver.getRedoLayoutElement(), ElementView::UndoRedo);
    }
    std::optional<ActivityIndicatorConfig> indicator;
    if (state.activeNonFigureToolState) indicator = state.activeNonFigureToolState->activityIndicator();
    if (!indicator && state.activeFigureToolState) indicator = state.activeFigureToolState->activityIndicator();
    if (!indicator) indicator = state.editorActivityIndicator;
    if (indicator) {
      append(places.getActivityIndicatorLocation(), resolver.getActivityIndicatorLayoutElement(*indicator),
             ElementView::ActivityOverlay);
    }
    return layout;
  }

 private:
  bool hideCreateFigureElementsWhileToolIsActive_;
  std::shared_ptr<const NonCanvasElementsLocationResolver<Location>> locationResolver_;
  std::shared_ptr<const NonCanvasElementsPresentationResolver> presentationResolver_;
  bool showUndoRedo_;
};

}  // namespace annotation_editor
