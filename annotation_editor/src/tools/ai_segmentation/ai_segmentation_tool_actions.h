#pragma once
// Commands the AI-assisted segmentation tool offers.
#include <string>
#include <utility>
#include <vector>

#include "annotation_editor/src/common/models/tool_action.h"
#include "ostrel_common/models/mask/segmentation_types.h"

namespace annotation_editor {

class CancelAiSegmentationToolAction : public ToolAction {};
class SwitchToRectModeAiSegmentationToolAction : public ToolAction {};
class SwitchToPointModeAiSegmentationToolAction : public ToolAction {};
class NextMaskAiSegmentationToolAction : public ToolAction {};
class PreviousMaskAiSegmentationToolAction : public ToolAction {};

// Cancels a running segmentation after the user confirms.
class CancelAiSegmentationToolActionWithConfirmation : public ToolActionWithConfirmation {
 public:
  std::string confirmationTitle() const override { return "Cancel Segmentation"; }
  std::string confirmationText() const override { return "Are you sure you want to cancel the ongoing segmentation?"; }
};

// Picks the segmentation model.
class SelectSegmentationModelAction : public ToolActionWithOptions<ostrel_common::SegmentationModelType> {
 public:
  explicit SelectSegmentationModelAction(ostrel_common::SegmentationModelType current) : current_(current) {}
  ostrel_common::SegmentationModelType current() const { return current_; }
  std::vector<ostrel_common::SegmentationModelType> options() const override {
    return {ostrel_common::kSegmentationModelTypes.begin(), ostrel_common::kSegmentationModelTypes.end()};
  }
  std::string optionKey(const ostrel_common::SegmentationModelType& option) const override {
    return std::string(ostrel_common::name(option));
  }

 protected:
  bool sameFields(const ValueObject& other) const override {
    return current_ == sameClass<SelectSegmentationModelAction>(other).current_;
  }

 private:
  ostrel_common::SegmentationModelType current_;
};

}  // namespace annotation_editor
