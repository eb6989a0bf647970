#pragma once
// Listeners the lidar editor screen attaches to its editor: the cuboid selection reported to the
// host, the cross-frame move notice of the 3D polyline tool, and the tracking of the current
// figures a host reads when it saves.
#include <QUuid>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "annotation_editor/src/editor/bloc/editor_cubit_listeners.h"
#include "annotation_editor/src/lidar/lidar_figures.h"

namespace annotation_editor {

// Cuboid tool states that show one track: the cuboid of the active frame, when there is one.
class ActiveFrameCuboidToolState {
 public:
  virtual ~ActiveFrameCuboidToolState() = default;
  virtual std::optional<ostrel_common::PointCloudCuboid> activeFrameCuboid() const = 0;
};

// 3D polyline tool states that may ask for a notice after moving a vertex shared by other frames.
class CrossFrameToastToolState {
 public:
  virtual ~CrossFrameToastToolState() = default;
  virtual std::optional<std::string> pendingCrossFrameToast() const = 0;
};

std::optional<ostrel_common::PointCloudCuboid> getActiveFrameCuboid(const EditorCubitState& state);

// Tells the host the tracking uid of the active frame's cuboid whenever it changes.
class UpdateCuboidSelectionListener : public EditorCubitListener {
 public:
  explicit UpdateCuboidSelectionListener(std::function<void(const std::optional<QUuid>&)> onSelectedCuboidTrackingUidChanged)
      : onChanged_(std::move(onSelectedCuboidTrackingUidChanged)) {}
  bool listenWhen(const EditorCubitState& previous, const EditorCubitState& current) const override;
  void listen(const EditorCubitState& state) override;

 private:
  std::function<void(const std::optional<QUuid>&)> onChanged_;
};

// Shows the 3D polyline tool's cross-frame notice once per new text.
class CrossFrameMoveToastListener : public EditorCubitListener {
 public:
  explicit CrossFrameMoveToastListener(std::function<void(const std::string&)> showInfo) : showInfo_(std::move(showInfo)) {}
  bool listenWhen(const EditorCubitState& previous, const EditorCubitState& current) const override;
  void listen(const EditorCubitState& state) override;

 private:
  std::function<void(const std::string&)> showInfo_;
};

// Keeps the editor's current figures (the figures, then the one being edited) for a host that
// saves them itself.
class CurrentFiguresTrackingEditorCubitListener : public EditorCubitListener {
 public:
  void listen(const EditorCubitState& state) override;
  const std::optional<std::vector<Value<Figure>>>& currentFigures() const { return currentFigures_; }

 private:
  std::optional<std::vector<Value<Figure>>> currentFigures_;
};

}  // namespace annotation_editor
