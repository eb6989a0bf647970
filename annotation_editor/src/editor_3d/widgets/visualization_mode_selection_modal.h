#pragma once
// Picking the point colouring of a 3D view from a sheet of radio choices, and the editor action
// that opens it in the lidar segmentation editor.
#include <QWidget>

#include <vector>

#include "annotation_editor/src/editor_3d/models/visualization_mode.h"
#include "annotation_editor/src/editor_actions/simple_callback_editor_action_cubit.h"
#include "platform/state/subscription.h"

class QButtonGroup;
class QVBoxLayout;

namespace annotation_editor {

class Viewer3dControllerCubit;

class ChangeVisualizationEditorActionCubit : public SimpleCallbackEditorActionCubit {
 public:
  static constexpr const char* kId = "ChangeVisualizationEditorActionCubit";
  ChangeVisualizationEditorActionCubit()
      : SimpleCallbackEditorActionCubit([](const EditorCubitState&) { return true; }, kId) {}
};

// The offered modes in their order, panoptic colouring left out.
std::vector<VisualizationModePtr> visualizationModeChoices(const VisualizationSettings& settings);
// The choice shown as selected: the current mode, or while panoptic colouring is on the first
// labels mode (none without one).
VisualizationModePtr selectedVisualizationModeChoice(const VisualizationSettings& settings);

class VisualizationModeSelectionModal : public QWidget {
 public:
  explicit VisualizationModeSelectionModal(Viewer3dControllerCubit& controller, QWidget* parent = nullptr);
  // Opens the sheet at the bottom of the context's window; it closes itself after a choice.
  static VisualizationModeSelectionModal* showAsModalBottomSheet(QWidget* context, Viewer3dControllerCubit& controller);

  // The rows' labels and which one is checked (-1: none), for tests.
  std::vector<QString> rowLabels() const;
  int checkedRow() const;
  void choose(int row);
  void close();

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  void rebuildChoices();

  Viewer3dControllerCubit& controller_;
  QVBoxLayout* choices_ = nullptr;
  QButtonGroup* group_ = nullptr;
  std::vector<VisualizationModePtr> shown_;
  std::vector<VisualizationModePtr> availableSeen_;
  platform::Subscription subscription_;
};

}  // namespace annotation_editor
