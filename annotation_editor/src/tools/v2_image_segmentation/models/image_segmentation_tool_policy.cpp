#include "annotation_editor/src/tools/v2_image_segmentation/models/image_segmentation_tool_policy.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>

#include "ostrel_common/models/support/model_errors.h"

namespace annotation_editor {

namespace {

struct ToolNames {
  SegmentationTool tool;
  const char* id;
  const char* label;
};

constexpr std::array<ToolNames, 12> kTools = {{
    {SegmentationTool::brush, "brush", "Brush"},
    {SegmentationTool::eraser, "eraser", "Eraser"},
    {SegmentationTool::polygon, "polygon", "Polygon"},
    {SegmentationTool::lasso, "lasso", "Lasso"},
    {SegmentationTool::magneticLasso, "magnetic_lasso", "Lasso edge snapping"},
    {SegmentationTool::fillHoles, "fill_holes", "Fill holes"},
    {SegmentationTool::scissors, "scissors", "Scissors"},
    {SegmentationTool::growShrink, "grow_shrink", "Grow / shrink"},
    {SegmentationTool::ai, "ai", "AI assist"},
    {SegmentationTool::maskLock, "mask_lock", "Mask lock"},
    {SegmentationTool::merge, "merge", "Merge masks"},
    {SegmentationTool::segmentUnmasked, "segment_unmasked", "Segment unmasked"},
}};

const ToolNames& namesOf(SegmentationTool tool) { return kTools[static_cast<std::size_t>(tool)]; }

// A member value as the error messages quote it: texts bare, anything else as JSON.
std::string quoted(const nlohmann::json& value) {
  return value.is_string() ? value.get<std::string>() : value.dump();
}

std::string unknownToolId(const nlohmann::json& value) { return "Unknown segmentation tool id: " + quoted(value); }

std::optional<nlohmann::json> member(const nlohmann::json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return std::nullopt;
  return *it;
}

}  // namespace

std::string segmentationToolId(SegmentationTool tool) { return namesOf(tool).id; }
std::string segmentationToolLabel(SegmentationTool tool) { return namesOf(tool).label; }

std::optional<SegmentationTool> segmentationToolFromId(const std::string& id) {
  for (const auto& names : kTools) {
    if (id == names.id) return names.tool;
  }
  return std::nullopt;
}

std::optional<MaskBrushMode> brushModeOf(SegmentationTool tool) {
  switch (tool) {
    case SegmentationTool::brush: return MaskBrushMode::brush;
    case SegmentationTool::eraser: return MaskBrushMode::eraser;
    case SegmentationTool::polygon: return MaskBrushMode::polygon;
    case SegmentationTool::lasso: return MaskBrushMode::lasso;
    default: return std::nullopt;
  }
}

SegmentationTool segmentationToolForMode(MaskBrushMode mode) {
  switch (mode) {
    case MaskBrushMode::brush: return SegmentationTool::brush;
    case MaskBrushMode::eraser: return SegmentationTool::eraser;
    case MaskBrushMode::polygon:
    case MaskBrushMode::polygonEraser: return SegmentationTool::polygon;
    case MaskBrushMode::lasso:
    case MaskBrushMode::lassoEraser: return SegmentationTool::lasso;
  }
  return SegmentationTool::brush;
}

std::string ToolNotAllowed::message() const {
  if (!tool) return "Override mode is fixed at this step";
  const auto label = segmentationToolLabel(*tool);
  if (alternatives.empty()) return label + " is not available at this step";
  std::string joined;
  for (std::size_t i = 0; i < alternatives.size(); ++i) {
    if (i) joined += " or ";
    joined += segmentationToolLabel(alternatives[i]);
  }
  return "Use " + joined + " at this step (" + label + " is not available)";
}

ImageSegmentationToolPolicy ImageSegmentationToolPolicy::fromConfig(const nlohmann::json* config) {
  if (!config || config->is_null()) return {};
  if (!config->is_object()) throw ostrel_common::FormatException("tools must be a JSON object: " + config->dump());

  std::optional<std::set<SegmentationTool>> allowed;
  if (const auto list = member(*config, "allowed")) {
    const auto& elements = list->get_ref<const nlohmann::json::array_t&>();  // type_error for a non-list
    std::set<SegmentationTool> tools;
    for (const auto& element : elements) {
      const auto tool = element.is_string() ? segmentationToolFromId(element.get<std::string>()) : std::nullopt;
      if (!tool) throw ostrel_common::FormatException(unknownToolId(element));
      tools.insert(*tool);
    }
    const bool usable = std::any_of(tools.begin(), tools.end(), [](SegmentationTool t) {
      return brushModeOf(t) || t == SegmentationTool::merge || t == SegmentationTool::segmentUnmasked;
    });
    if (!usable) {
      throw ostrel_common::FormatException(
          "tools.allowed must include a painting tool, merge or segment_unmasked: " + list->dump());
    }
    allowed = std::move(tools);
  }

  const auto initialValue = member(*config, "initial");

  std::optional<MaskOverrideMode> maskOverride;
  if (const auto value = member(*config, "mask_override")) {
    if (*value == "override") {
      maskOverride = MaskOverrideMode::override;
    } else if (*value == "preserve") {
      maskOverride = MaskOverrideMode::preserve;
    } else if (*value != "user") {
      throw ostrel_common::FormatException("Unknown mask_override: " + quoted(*value));
    }
  }

  auto presentation = DisallowedToolPresentation::disabled;
  if (const auto value = member(*config, "disallowed_presentation")) {
    if (*value == "notify") {
      presentation = DisallowedToolPresentation::notify;
    } else if (*value != "disabled") {
      throw ostrel_common::FormatException("Unknown disallowed_presentation: " + quoted(*value));
    }
  }

  std::optional<SegmentationTool> initial;
  if (initialValue) {
    initial = initialValue->is_string() ? segmentationToolFromId(initialValue->get<std::string>()) : std::nullopt;
    if (!initial) throw ostrel_common::FormatException(unknownToolId(*initialValue));
  }
  return {std::move(allowed), presentation, maskOverride, initial};
}

std::vector<SegmentationTool> ImageSegmentationToolPolicy::allowedDrawingTools() const {
  std::vector<SegmentationTool> tools;
  for (auto tool : {SegmentationTool::brush, SegmentationTool::polygon, SegmentationTool::lasso, SegmentationTool::ai,
                    SegmentationTool::eraser}) {
    if (allows(tool)) tools.push_back(tool);
  }
  return tools;
}

bool ImageSegmentationToolPolicy::allowsPainting() const {
  const auto tools = allowedDrawingTools();
  return std::any_of(tools.begin(), tools.end(), [](SegmentationTool t) { return brushModeOf(t).has_value(); });
}

std::optional<ToolNotAllowed> ImageSegmentationToolPolicy::refusalFor(SegmentationTool tool) const {
  if (allows(tool)) return std::nullopt;
  auto alternatives = allowedDrawingTools();
  if (allows(SegmentationTool::merge)) alternatives.push_back(SegmentationTool::merge);
  if (allows(SegmentationTool::segmentUnmasked)) alternatives.push_back(SegmentationTool::segmentUnmasked);
  return ToolNotAllowed{tool, std::move(alternatives)};
}

MaskBrushMode ImageSegmentationToolPolicy::initialMode() const {
  if (initial_ && allows(*initial_)) {
    if (const auto mode = brushModeOf(*initial_)) return *mode;
  }
  return resolveMode();
}

MaskBrushMode ImageSegmentationToolPolicy::resolveMode() const {
  if (allows(SegmentationTool::brush)) return MaskBrushMode::brush;
  if (initial_ && allows(*initial_)) {
    if (const auto mode = brushModeOf(*initial_)) return *mode;
  }
  for (auto tool : allowedDrawingTools()) {
    if (const auto mode = brushModeOf(tool)) return *mode;
  }
  return MaskBrushMode::brush;
}

}  // namespace annotation_editor
