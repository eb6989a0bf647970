#pragma once
// The values behind the floating ground panels of the lidar editor (brush, hole fill and the
// strength of a pending whole-ground operator). The panels never change the ground: they send
// tool actions with a value to the editor, and the ground tool applies, clamps and previews them.
#include <optional>
#include <string>

#include "annotation_editor/src/common/models/tool_action.h"
#include "annotation_editor/src/editor/bloc/editor_cubit.h"
#include "platform/async/timer_service.h"

namespace annotation_editor {

enum class GroundOperatorKind { suppressSpikes, trim };

// A tool action configuration holding one value.
template <typename T, typename Tag>
class GroundValueConfig : public ToolActionConfig {
 public:
  explicit GroundValueConfig(T value) : value_(value) {}
  T value() const { return value_; }

 protected:
  bool sameFields(const ValueObject& other) const override { return value_ == sameClass<GroundValueConfig>(other).value_; }

 private:
  T value_;
};

using GroundBrushRadiusConfig = GroundValueConfig<double, struct GroundBrushRadiusTag>;
using GroundBrushStrengthConfig = GroundValueConfig<double, struct GroundBrushStrengthTag>;
using GroundBrushFlatConfig = GroundValueConfig<bool, struct GroundBrushFlatTag>;
using GroundFillSamplesConfig = GroundValueConfig<int, struct GroundFillSamplesTag>;
using GroundFillDistanceConfig = GroundValueConfig<int, struct GroundFillDistanceTag>;
using GroundOperatorParamConfig = GroundValueConfig<double, struct GroundOperatorParamTag>;

// The ground tool's actions with a value, and the two that end an operator adjustment.
class SetGroundBrushRadiusToolAction : public ToolActionWithConfig<GroundBrushRadiusConfig> {};
class SetGroundBrushStrengthToolAction : public ToolActionWithConfig<GroundBrushStrengthConfig> {};
class SetGroundBrushFlatToolAction : public ToolActionWithConfig<GroundBrushFlatConfig> {};
class SetGroundFillSamplesToolAction : public ToolActionWithConfig<GroundFillSamplesConfig> {};
class SetGroundFillDistanceToolAction : public ToolActionWithConfig<GroundFillDistanceConfig> {};
class SetGroundOperatorParamToolAction : public ToolActionWithConfig<GroundOperatorParamConfig> {};
class ConfirmGroundOperatorToolAction : public ToolAction {};
class CancelGroundOperatorToolAction : public ToolAction {};

// The readout of an operator strength: "radius 6", "0.70 m · 2 passes".
std::string groundOperatorReadout(GroundOperatorKind kind, double value);

class GroundBrushPanelModel {
 public:
  GroundBrushPanelModel(EditorCubit& editor, double radius, double strength, bool flat);
  double radius() const { return radius_; }
  double strength() const { return strength_; }
  bool flat() const { return flat_; }
  std::string radiusReadout() const;    // "2.50 m"
  std::string strengthReadout() const;  // "40%"
  void onRadiusDragged(double value) { radius_ = value; }
  void onRadiusDragEnded(double value);
  void onStrengthDragged(double value) { strength_ = value; }
  void onStrengthDragEnded(double value);
  void toggleFlat();
  // The check box's new value; none counts as off.
  void setFlat(std::optional<bool> value);

 private:
  EditorCubit& editor_;
  double radius_;
  double strength_;
  bool flat_;
};

class GroundFillPanelModel {
 public:
  GroundFillPanelModel(EditorCubit& editor, int directionCount, int searchDistanceCells);
  int directions() const { return directions_; }
  int distance() const { return distance_; }
  void onDirectionsDragged(double value);
  void onDirectionsDragEnded(double value);
  void onDistanceDragged(double value);
  void onDistanceDragEnded(double value);

 private:
  EditorCubit& editor_;
  int directions_;
  int distance_;
};

class GroundOperatorAdjustPanelModel {
 public:
  GroundOperatorAdjustPanelModel(EditorCubit& editor, GroundOperatorKind kind, double value, platform::TimerService& timers);
  ~GroundOperatorAdjustPanelModel();

  std::string title() const;
  std::string sliderLabel() const;
  // Slider divisions: 12 for trimming, none (continuous) for spike suppression.
  std::optional<int> steps() const;
  double value() const { return value_; }
  std::string readout() const { return groundOperatorReadout(kind_, value_); }
  // Previews after 250 ms without a further drag step.
  void onDragged(double value);
  void onDragEnded(double value);
  void apply();
  void cancel();

 private:
  void sendPreview(double value);

  EditorCubit& editor_;
  GroundOperatorKind kind_;
  double value_;
  double pending_ = 0;
  platform::TimerService& timers_;
  platform::TimerHandle debounce_;
};

}  // namespace annotation_editor
