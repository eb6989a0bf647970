#pragma once
// Which mask tools a task allows at a step, how refused tools are shown, whether the override
// mode is fixed, and the tool to start with. Read from the "tools" member of a task.
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "annotation_editor/src/tools/v2_image_segmentation/utils/mask_figure_lookup.h"
#include "annotation_editor/src/tools/v2_image_segmentation/v2_image_segmentation_tool_actions.h"

namespace annotation_editor {

enum class SegmentationTool {
  brush,
  eraser,
  polygon,
  lasso,
  magneticLasso,
  fillHoles,
  scissors,
  growShrink,
  ai,
  maskLock,
  merge,
  segmentUnmasked,
};

// The id used in configuration ("magnetic_lasso").
std::string segmentationToolId(SegmentationTool tool);
// The label used in messages ("Lasso edge snapping").
std::string segmentationToolLabel(SegmentationTool tool);
std::optional<SegmentationTool> segmentationToolFromId(const std::string& id);
// The painting mode of a painting tool; none for the others.
std::optional<MaskBrushMode> brushModeOf(SegmentationTool tool);
// The tool that governs a painting mode.
SegmentationTool segmentationToolForMode(MaskBrushMode mode);

enum class DisallowedToolPresentation { disabled, notify };

// A refused tool (none for the fixed override mode) and what the user may use instead.
struct ToolNotAllowed {
  std::optional<SegmentationTool> tool;
  std::vector<SegmentationTool> alternatives;
  std::string message() const;
  friend bool operator==(const ToolNotAllowed&, const ToolNotAllowed&) = default;
};

class ImageSegmentationToolPolicy {
 public:
  // Allows everything, shows refused tools disabled, leaves the override mode to the user.
  ImageSegmentationToolPolicy() = default;
  ImageSegmentationToolPolicy(std::optional<std::set<SegmentationTool>> allowed,
                              DisallowedToolPresentation disallowedPresentation,
                              std::optional<MaskOverrideMode> maskOverride, std::optional<SegmentationTool> initial)
      : allowed_(std::move(allowed)),
        disallowedPresentation_(disallowedPresentation),
        maskOverride_(maskOverride),
        initial_(initial) {}

  // A null pointer or JSON null gives the default policy. Malformed input throws
  // ostrel_common::FormatException; an "allowed" member that is no list throws nlohmann's type_error.
  static ImageSegmentationToolPolicy fromConfig(const nlohmann::json* config);

  const std::optional<std::set<SegmentationTool>>& allowed() const { return allowed_; }
  DisallowedToolPresentation disallowedPresentation() const { return disallowedPresentation_; }
  const std::optional<MaskOverrideMode>& maskOverride() const { return maskOverride_; }
  const std::optional<SegmentationTool>& initial() const { return initial_; }

  bool allows(SegmentationTool tool) const { return !allowed_ || allowed_->contains(tool); }
  // Brush, polygon, lasso, ai, eraser, in this order, where allowed.
  std::vector<SegmentationTool> allowedDrawingTools() const;
  bool allowsPainting() const;
  // The enabled flag of the tool's action.
  bool presentsAvailable(SegmentationTool tool) const {
    return allows(tool) || disallowedPresentation_ == DisallowedToolPresentation::notify;
  }
  bool presentsMaskOverrideToggleAvailable() const {
    return !maskOverride_ || disallowedPresentation_ == DisallowedToolPresentation::notify;
  }
  std::optional<ToolNotAllowed> refusalFor(SegmentationTool tool) const;
  MaskBrushMode initialMode() const;
  MaskBrushMode resolveMode() const;

  friend bool operator==(const ImageSegmentationToolPolicy&, const ImageSegmentationToolPolicy&) = default;

 private:
  std::optional<std::set<SegmentationTool>> allowed_;
  DisallowedToolPresentation disallowedPresentation_ = DisallowedToolPresentation::disabled;
  std::optional<MaskOverrideMode> maskOverride_;
  std::optional<SegmentationTool> initial_;
};

}  // namespace annotation_editor
