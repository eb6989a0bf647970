#pragma once
// The tool that draws and edits 2D polygons, polylines and polyline graphs on an image. Its
// modes are the polygon tool states; each is answered by its own input handler. Besides the
// state machine it keeps the point placement mode (saved as a preference), the magnetic drawing
// switches with a debounced preview of the traced path, and measures each burst of editing.
#include <functional>
#include <optional>
#include <vector>

#include "annotation_editor/src/common/settings/annotation_editor_settings_repository.h"
#include "annotation_editor/src/tools/common/active_duration_tracker.h"
#include "annotation_editor/src/tools/common/editor_board_transformation.h"
#include "annotation_editor/src/tools/common/tool_cubit_with_callback_handlers.h"
#include "annotation_editor/src/tools/polygon/cubit/polygon_tool_states.h"
#include "platform/async/timer_service.h"

namespace board {
class BoardTransformation;
}

namespace annotation_editor {

// Distances of the tool in screen pixels, so they look the same at every zoom.
struct PolygonSettings {
  static constexpr double snapToDistance = 10.0;
  static constexpr double duplicateOffset = 16.0;
  static double snapToDistanceSquaredWorldSpace(const board::BoardTransformation& transformation);
  static double duplicateOffsetWorldSpace(const board::BoardTransformation& transformation);
};

class HandleMoveProcessor;

// Which of Shift and Control (Command) is held now.
struct PolygonToolModifiers {
  bool shift = false;
  bool control = false;
};

// The edge-following path between two board points, as the image's edge tracer finds it.
using PolygonMagneticPathFinder = std::function<std::optional<std::vector<ostrel_common::Offset>>(
    ostrel_common::Offset from, ostrel_common::Offset to, MagneticSnapMode mode, int filterLevel)>;

struct PolygonToolOptions {
  // Where the placement mode is saved; without one it is neither read nor saved.
  AnnotationEditorSettingsRepository* settingsRepository = nullptr;
  // The application's timers when none is given.
  platform::TimerService* timers = nullptr;
  // The application's keyboard modifiers when none is given.
  std::function<PolygonToolModifiers()> modifiers{};
  // The 2D editor's board view when none is given.
  BoardTransformationReader boardTransformation{};
  // No magnetic drawing without one.
  PolygonMagneticPathFinder magneticPath{};
  ActiveDurationTracker::Clock clock{};
};

class PolygonToolCubit : public ToolCubitWithCallbackHandlers {
 public:
  using Modifiers = PolygonToolModifiers;
  using ModifiersReader = std::function<Modifiers()>;
  using MagneticPathFinder = PolygonMagneticPathFinder;
  using Options = PolygonToolOptions;

  PolygonToolCubit(PolygonFigureAttributes attributes, PolygonEditorConfig config, Options options = Options());
  ~PolygonToolCubit() override;

  void bindTo(EditorCubit& editor) override;
  void activate(const Value<Figure>& figure) override;
  void onDeactivated() override;
  bool canAddMoreFigures() const override;
  void close() override;

  // The magnetic and placement switches of the adding state.
  void toggleMagneticMode();
  void toggleMagneticSnapMode();
  void cycleMagneticFilter();
  void togglePointPlacementMode();
  // Traces the preview 80 ms after the last request, while magnetic mode is on.
  void requestMagneticPreview();
  // The traced path of at least 3 points, else none.
  std::optional<std::vector<ostrel_common::Offset>> magneticTrace(ostrel_common::Offset from,
                                                                  ostrel_common::Offset to) const;

  PolygonPointPlacementMode placementMode() const { return placementMode_; }
  bool magneticModeEnabled() const { return magneticModeEnabled_; }
  MagneticSnapMode magneticSnapMode() const { return magneticSnapMode_; }
  int magneticFilterLevel() const { return magneticFilterLevel_; }
  const PolygonEditorConfig& config() const { return config_; }

  // Every polygon figure of the editor: the editable ones, then the others.
  static std::vector<Value<PolygonFigure>> getAllPolygonFigures(const EditorCubit& editor);

 protected:
  EditorCallbacksHandlers createEditorCallbacksHandlers(EditorCubit& editor) override;
  // Merges duplicated vertices, tracks the editing burst and carries the magnetic switches.
  void publishToolState(const ToolStateValue& next) override;

 private:
  Value<AddingSegmentPolygonToolState> createInitialFigureCreationState() const;
  void reportBurst(const std::string& figureId, int vertexCount);
  void emitMagneticPreview();
  // The adding state again with the same handles, not an undo step, its preview path dropped.
  void refreshAddingState(AddingSegmentPolygonToolState::CopyArgs args);

  PolygonFigureAttributes attributes_;
  PolygonEditorConfig config_;
  Options options_;
  PolygonPointPlacementMode placementMode_;
  bool magneticModeEnabled_ = false;
  MagneticSnapMode magneticSnapMode_ = MagneticSnapMode::edge;
  int magneticFilterLevel_ = 0;
  platform::TimerHandle previewTimer_;
  std::shared_ptr<HandleMoveProcessor> handleMoveProcessor_;
  ActiveDurationTracker durationTracker_;
  bool isEdit_ = false;
  bool edited_ = false;
  bool activating_ = false;
};

}  // namespace annotation_editor
