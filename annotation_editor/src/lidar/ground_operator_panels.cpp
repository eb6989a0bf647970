#include "annotation_editor/src/lidar/ground_operator_panels.h"

#include <QString>
#include <algorithm>
#include <cmath>

namespace annotation_editor {

namespace {

std::string fixed(double value, int decimals) { return QString::number(value, 'f', decimals).toStdString(); }

// Halves away from zero.
int nearestWhole(double value) { return static_cast<int>(std::round(value)); }

template <typename Action, typename Config, typename T>
void send(EditorCubit& editor, T value) {
  editor.onToolActionWithConfigSelected(makeValue<Action>(), makeValue<Config>(value));
}

}  // namespace

std::string groundOperatorReadout(GroundOperatorKind kind, double value) {
  const double v = std::clamp(value, 0.0, 1.0);
  if (kind == GroundOperatorKind::trim) return "radius " + std::to_string(nearestWhole(12 * v));
  const int passes = nearestWhole(2 * v) + 1;
  return fixed(1.2 - v, 2) + " m \u00B7 " + std::to_string(passes) + " pass" + (passes == 1 ? "" : "es");
}

GroundBrushPanelModel::GroundBrushPanelModel(EditorCubit& editor, double radius, double strength, bool flat)
    : editor_(editor), radius_(std::clamp(radius, 0.1, 20.0)), strength_(std::clamp(strength, 0.0, 1.0)), flat_(flat) {}

std::string GroundBrushPanelModel::radiusReadout() const { return fixed(radius_, 2) + " m"; }
std::string GroundBrushPanelModel::strengthReadout() const { return std::to_string(nearestWhole(100 * strength_)) + "%"; }

void GroundBrushPanelModel::onRadiusDragEnded(double value) {
  radius_ = value;
  send<SetGroundBrushRadiusToolAction, GroundBrushRadiusConfig>(editor_, value);
}

void GroundBrushPanelModel::onStrengthDragEnded(double value) {
  strength_ = value;
  send<SetGroundBrushStrengthToolAction, GroundBrushStrengthConfig>(editor_, value);
}

void GroundBrushPanelModel::toggleFlat() { setFlat(!flat_); }

void GroundBrushPanelModel::setFlat(std::optional<bool> value) {
  flat_ = value.value_or(false);
  send<SetGroundBrushFlatToolAction, GroundBrushFlatConfig>(editor_, flat_);
}

GroundFillPanelModel::GroundFillPanelModel(EditorCubit& editor, int directionCount, int searchDistanceCells)
    : editor_(editor), directions_(std::clamp(directionCount, 4, 32)), distance_(std::clamp(searchDistanceCells, 8, 256)) {}

void GroundFillPanelModel::onDirectionsDragged(double value) { directions_ = nearestWhole(value); }

void GroundFillPanelModel::onDirectionsDragEnded(double value) {
  directions_ = nearestWhole(value);
  send<SetGroundFillSamplesToolAction, GroundFillSamplesConfig>(editor_, directions_);
}

void GroundFillPanelModel::onDistanceDragged(double value) { distance_ = nearestWhole(value); }

void GroundFillPanelModel::onDistanceDragEnded(double value) {
  distance_ = nearestWhole(value);
  send<SetGroundFillDistanceToolAction, GroundFillDistanceConfig>(editor_, distance_);
}

GroundOperatorAdjustPanelModel::GroundOperatorAdjustPanelModel(EditorCubit& editor, GroundOperatorKind kind, double value,
                                                               platform::TimerService& timers)
    : editor_(editor), kind_(kind), value_(value), timers_(timers) {}

GroundOperatorAdjustPanelModel::~GroundOperatorAdjustPanelModel() { debounce_.cancel(); }

std::string GroundOperatorAdjustPanelModel::title() const {
  return kind_ == GroundOperatorKind::trim ? "Trim unsupported ground" : "Suppress spikes";
}

std::string GroundOperatorAdjustPanelModel::sliderLabel() const {
  return kind_ == GroundOperatorKind::trim ? "Keep radius" : "Strength";
}

std::optional<int> GroundOperatorAdjustPanelModel::steps() const {
  return kind_ == GroundOperatorKind::trim ? std::optional<int>(12) : std::nullopt;
}

void GroundOperatorAdjustPanelModel::onDragged(double value) {
  value_ = value;
  pending_ = value;
  debounce_ = timers_.singleShot(std::chrono::milliseconds(250), [this] {
    // Clear the handle before sending: the send may lead to this panel being rebuilt.
    auto fired = std::move(debounce_);
    sendPreview(pending_);
  });
}

void GroundOperatorAdjustPanelModel::onDragEnded(double value) {
  debounce_.cancel();
  value_ = value;
  sendPreview(value);
}

void GroundOperatorAdjustPanelModel::sendPreview(double value) {
  send<SetGroundOperatorParamToolAction, GroundOperatorParamConfig>(editor_, value);
}

void GroundOperatorAdjustPanelModel::apply() { editor_.onToolActionSelected(makeValue<ConfirmGroundOperatorToolAction>()); }

void GroundOperatorAdjustPanelModel::cancel() { editor_.onToolActionSelected(makeValue<CancelGroundOperatorToolAction>()); }

}  // namespace annotation_editor
