#pragma once
// The floating ground panels over the 3D canvas: each is shown exactly while the ground tool is
// in the matching mode and starts from the tool's values each time that mode starts.
#include <QWidget>
#include <memory>
#include <optional>

#include "annotation_editor/src/lidar/ground_operator_panels.h"

namespace annotation_editor {

struct GroundBrushSessionView {
  double radius = 0;
  double strength = 0;
  bool flat = false;
};
struct GroundFillSessionView {
  int directionCount = 0;
  int searchDistanceCells = 0;
};
struct GroundOperatorAdjustmentView {
  GroundOperatorKind kind = GroundOperatorKind::suppressSpikes;
  double value = 0.5;
};

// The ground editing tool's active state, as the panels read it.
class GroundEditingToolStateView {
 public:
  virtual ~GroundEditingToolStateView() = default;
  virtual std::optional<GroundBrushSessionView> brushSession() const = 0;
  virtual std::optional<GroundFillSessionView> fillSession() const = 0;
  virtual std::optional<GroundOperatorAdjustmentView> adjustment() const = 0;
};

// The three controls, top-centre over the canvas: operator adjust, fill, brush.
class GroundOperatorPanelsView : public QWidget {
 public:
  GroundOperatorPanelsView(EditorCubit& editor, platform::TimerService& timers, QWidget* parent = nullptr);
  ~GroundOperatorPanelsView() override;

  QWidget* brushPanel() const { return brushPanel_; }
  QWidget* fillPanel() const { return fillPanel_; }
  QWidget* adjustPanel() const { return adjustPanel_; }

 private:
  void follow(const EditorCubitState& state);

  EditorCubit& editor_;
  platform::TimerService& timers_;
  QWidget* brushPanel_ = nullptr;
  QWidget* fillPanel_ = nullptr;
  QWidget* adjustPanel_ = nullptr;
  std::optional<GroundOperatorKind> adjustKind_;
  std::shared_ptr<GroundOperatorAdjustPanelModel> adjustModel_;
  platform::Subscription subscription_;
};

}  // namespace annotation_editor
