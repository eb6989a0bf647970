#pragma once
// Commands the image mask tool and its instance-merge tool offer.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "annotation_editor/src/common/models/tool_action.h"
#include "annotation_editor/src/tools/v2_image_segmentation/models/v2_image_segmentation_figure.h"
#include "ostrel_common/models/support/annotation_object.h"

namespace annotation_editor {

// The painting modes of the mask tool.
enum class MaskBrushMode { brush, eraser, polygon, polygonEraser, lasso, lassoEraser };

// Polygon and lasso modes draw an outline; brush and eraser paint discs.
constexpr bool isOutlineDrawing(MaskBrushMode mode) {
  return mode != MaskBrushMode::brush && mode != MaskBrushMode::eraser;
}
constexpr bool isErasingMode(MaskBrushMode mode) {
  return mode == MaskBrushMode::eraser || mode == MaskBrushMode::polygonEraser || mode == MaskBrushMode::lassoEraser;
}

// How tightly the magnetic lasso snaps; the successor of smooth is fine.
enum class LassoSensitivity { fine, normal, smooth };

// Confirms the instance merge; the message is its tooltip.
class ConfirmInstanceMaskMergeAction : public ToolActionDone {
 public:
  ConfirmInstanceMaskMergeAction(std::string tooltipMessage, bool isAvailable)
      : ToolActionDone(isAvailable), tooltipMessage_(std::move(tooltipMessage)) {}
  const std::string& tooltipMessage() const { return tooltipMessage_; }

 protected:
  bool sameFields(const ValueObject& other) const override {
    return isAvailable() == sameClass<ConfirmInstanceMaskMergeAction>(other).isAvailable() &&
           tooltipMessage_ == sameClass<ConfirmInstanceMaskMergeAction>(other).tooltipMessage_;
  }

 private:
  std::string tooltipMessage_;
};

class FinishMaskMergeAction : public ToolActionDone {
 public:
  using ToolActionDone::ToolActionDone;
};

struct MessageFields {
  std::string tooltipMessage;
  friend bool operator==(const MessageFields&, const MessageFields&) = default;
};
class CancelInstanceMaskMergeAction : public ToolActionWithFields<MessageFields> {
 public:
  using ToolActionWithFields::ToolActionWithFields;
};

struct ActiveFields {
  bool active = false;
  friend bool operator==(const ActiveFields&, const ActiveFields&) = default;
};
class ClipMaskToReferencePolylineAction : public ToolActionWithFields<ActiveFields> {
 public:
  using ToolActionWithFields::ToolActionWithFields;
};

class StartMaskMergeAction : public DisablableToolActionWithFields<Availability> {
 public:
  using DisablableToolActionWithFields::DisablableToolActionWithFields;
};
class StartAiSegmentationAction : public DisablableToolActionWithFields<Availability> {
 public:
  using DisablableToolActionWithFields::DisablableToolActionWithFields;
};
class ContractMaskAction : public DisablableToolActionWithFields<Availability> {
 public:
  using DisablableToolActionWithFields::DisablableToolActionWithFields;
};
class ExpandMaskAction : public DisablableToolActionWithFields<Availability> {
 public:
  using DisablableToolActionWithFields::DisablableToolActionWithFields;
};
class FillHolesAction : public DisablableToolActionWithFields<Availability> {
 public:
  using DisablableToolActionWithFields::DisablableToolActionWithFields;
};
class SeparateMaskIslandsAction : public DisablableToolActionWithFields<Availability> {
 public:
  using DisablableToolActionWithFields::DisablableToolActionWithFields;
};

struct MaskOverrideFields {
  bool isAvailable = true;
  bool override = false;
  friend bool operator==(const MaskOverrideFields&, const MaskOverrideFields&) = default;
};
class ToggleMaskOverrideAction : public DisablableToolActionWithFields<MaskOverrideFields> {
 public:
  using DisablableToolActionWithFields::DisablableToolActionWithFields;
};

struct ScissorModeFields {
  bool isAvailable = true;
  bool active = false;
  friend bool operator==(const ScissorModeFields&, const ScissorModeFields&) = default;
};
class ScissorModeAction : public DisablableToolActionWithFields<ScissorModeFields> {
 public:
  using DisablableToolActionWithFields::DisablableToolActionWithFields;
};

struct MagneticLassoFields {
  bool isAvailable = true;
  bool enabled = false;
  bool ready = false;
  friend bool operator==(const MagneticLassoFields&, const MagneticLassoFields&) = default;
};
class ToggleMagneticLassoAction : public DisablableToolActionWithFields<MagneticLassoFields> {
 public:
  using DisablableToolActionWithFields::DisablableToolActionWithFields;
};

struct LassoSensitivityFields {
  bool isAvailable = true;
  int sensitivity = 1;  // 0 fine, 1 normal, 2 smooth
  friend bool operator==(const LassoSensitivityFields&, const LassoSensitivityFields&) = default;
};
class CycleLassoSensitivityAction : public DisablableToolActionWithFields<LassoSensitivityFields> {
 public:
  using DisablableToolActionWithFields::DisablableToolActionWithFields;
};

struct BrushModeFields {
  bool isAvailable = true;
  MaskBrushMode currentMode = MaskBrushMode::brush;
  // False while scissor mode is on (brush mode action only).
  bool outsideScissorMode = true;
  friend bool operator==(const BrushModeFields&, const BrushModeFields&) = default;
};
class LassoModeAction : public DisablableToolActionWithFields<BrushModeFields> {
 public:
  using DisablableToolActionWithFields::DisablableToolActionWithFields;
};
class PolygonModeAction : public DisablableToolActionWithFields<BrushModeFields> {
 public:
  using DisablableToolActionWithFields::DisablableToolActionWithFields;
};
class BrushModeAction : public DisablableToolActionWithFields<BrushModeFields> {
 public:
  using DisablableToolActionWithFields::DisablableToolActionWithFields;
};

// Picks the object class that new strokes paint.
class SelectObjectAction : public ToolActionWithOptions<ostrel_common::AnnotationObject> {
 public:
  SelectObjectAction(ostrel_common::AnnotationObject current, std::vector<ostrel_common::AnnotationObject> objects)
      : current_(std::move(current)), objects_(std::move(objects)) {}
  const ostrel_common::AnnotationObject& current() const { return current_; }
  std::vector<ostrel_common::AnnotationObject> options() const override { return objects_; }
  std::string optionKey(const ostrel_common::AnnotationObject& object) const override { return object.objectName; }

 protected:
  bool sameFields(const ValueObject& other) const override {
    return ToolActionWithOptions::sameFields(other) && current_ == sameClass<SelectObjectAction>(other).current_;
  }

 private:
  ostrel_common::AnnotationObject current_;
  std::vector<ostrel_common::AnnotationObject> objects_;
};

// Picks the brush size in pixels.
class BrushSizeAction : public ToolActionWithOptions<int> {
 public:
  explicit BrushSizeAction(int size) : size_(size) {}
  int size() const { return size_; }
  std::vector<int> options() const override { return {1, 3, 5, 10, 20, 40, 80, 160, 320}; }
  std::string optionKey(const int& option) const override { return std::to_string(option); }

 protected:
  bool sameFields(const ValueObject& other) const override { return size_ == sameClass<BrushSizeAction>(other).size_; }

 private:
  int size_;
};

// What the tracking-uid editor starts from: the mask's tracking uid and the offered uids.
struct EditMaskTrackingUidConfig {
  std::optional<std::string> trackingUid;
  std::vector<MaskUidSuggestion> uidSuggestions;
  friend bool operator==(const EditMaskTrackingUidConfig&, const EditMaskTrackingUidConfig&) = default;
};

// Published for the quick actions and confirmations; draws nothing.
class EditMaskTrackingUidToolAction : public ToolActionWithConfig<EditMaskTrackingUidConfig> {
 public:
  explicit EditMaskTrackingUidToolAction(EditMaskTrackingUidConfig config = {}) : config_(std::move(config)) {}
  const EditMaskTrackingUidConfig& config() const { return config_; }

 protected:
  bool sameFields(const ValueObject& other) const override {
    return config_ == sameClass<EditMaskTrackingUidToolAction>(other).config_;
  }

 private:
  EditMaskTrackingUidConfig config_;
};

}  // namespace annotation_editor
