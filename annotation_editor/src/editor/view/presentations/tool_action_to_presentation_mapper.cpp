#include "annotation_editor/src/editor/view/presentations/tool_action_to_presentation_mapper.h"

#include <string>
#include <typeinfo>

#include "annotation_editor/src/tools/ai_segmentation/ai_segmentation_tool_actions.h"
#include "annotation_editor/src/tools/lidar_cuboid/bloc/lidar_cuboid_tool_actions.h"
#include "annotation_editor/src/tools/polygon/polygon_tool_actions.h"
#include "annotation_editor/src/tools/v2_image_segmentation/v2_image_segmentation_tool_actions.h"

namespace annotation_editor {
namespace {

constexpr QRgb kGrey = 0xFF676B73;
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kGreen = 0xFF00FF00;
constexpr QRgb kRed = 0xFFFF6B6B;

using Presentation = Value<EditorLayoutElementPresentation>;

EditorLayoutElementTooltipInfo tip(std::string message) { return {std::move(message), false}; }

Presentation icon(IconButtonFields fields, std::optional<std::string> key = std::nullopt) {
  return makeValue<IconButtonPresentation>(std::move(fields), std::move(key));
}

Presentation iconWithTooltip(char32_t glyph, std::string tooltip) {
  return icon({.icon = glyph, .tooltipInfo = tip(std::move(tooltip))});
}

// Enabled follows the action's availability, with the shared tooltip while unavailable.
IconButtonFields followingAvailability(char32_t glyph, std::string tooltip, bool available,
                                       std::optional<QColor> background = std::nullopt) {
  return {.icon = glyph,
          .backgroundColor = std::move(background),
          .tooltipInfo = tip(std::move(tooltip)),
          .enabled = available,
          .disabledTooltipInfo = notAvailableAtThisStepTooltip()};
}

// Grey on black while the button itself stays enabled.
void applyDisabledLook(IconButtonFields& fields) {
  fields.iconColor = QColor::fromRgba(kGrey);
  fields.backgroundColor = QColor::fromRgba(kBlack);
}

std::optional<QColor> highlightedIf(bool on, const ActionButtonsTheme& theme) {
  if (!on) return std::nullopt;
  return QColor::fromRgba(theme.backgroundColorHighlighted);
}

Presentation text(std::string label, std::optional<QRgb> background, bool expanded, bool enabled = true,
                  std::optional<std::string> key = std::nullopt) {
  std::optional<QColor> color;
  if (background) color = QColor::fromRgba(*background);
  return makeValue<TextButtonPresentation>(std::move(label), color, std::nullopt, expanded, enabled, std::move(key));
}

// Green while adding in this tool's mode, red while erasing in it, none otherwise.
std::optional<QColor> modeBackground(MaskBrushMode current, MaskBrushMode adding, MaskBrushMode erasing) {
  if (current == adding) return QColor::fromRgba(kGreen);
  if (current == erasing) return QColor::fromRgba(kRed);
  return std::nullopt;
}

void requireKnownMode(MaskBrushMode mode) {
  switch (mode) {
    case MaskBrushMode::brush:
    case MaskBrushMode::eraser:
    case MaskBrushMode::polygon:
    case MaskBrushMode::polygonEraser:
    case MaskBrushMode::lasso:
    case MaskBrushMode::lassoEraser:
      return;
  }
  throw std::logic_error("Unknown brush mode");
}

template <typename T>
const T* exactly(const Value<ToolAction>& action) {
  return typeid(*action) == typeid(T) ? static_cast<const T*>(action.get()) : nullptr;
}

Presentation maskModePresentation(const Value<ToolAction>& action) {
  if (const auto* a = exactly<LassoModeAction>(action)) {
    const auto& f = a->fields();
    requireKnownMode(f.currentMode);
    std::string tooltip = "Lasso tool (S to add, Shift+S to erase)";
    if (f.currentMode == MaskBrushMode::lasso) {
      tooltip = "Lasso: adding — click to erase (S add, Shift+S erase). Drag to outline, release to apply";
    } else if (f.currentMode == MaskBrushMode::lassoEraser) {
      tooltip = "Lasso: erasing — click to add (S add, Shift+S erase). Drag to outline, release to apply";
    }
    return icon(followingAvailability(
        0xF8C8, tooltip, f.isAvailable, modeBackground(f.currentMode, MaskBrushMode::lasso, MaskBrushMode::lassoEraser)));
  }
  if (const auto* a = exactly<PolygonModeAction>(action)) {
    const auto& f = a->fields();
    requireKnownMode(f.currentMode);
    std::string tooltip = "Polygon tool (P to add, Shift+P to erase)";
    if (f.currentMode == MaskBrushMode::polygon) {
      tooltip =
          "Polygon: adding — click to erase (P add, Shift+P erase). Enter to close, Esc to cancel, Backspace to "
          "undo vertex";
    } else if (f.currentMode == MaskBrushMode::polygonEraser) {
      tooltip =
          "Polygon: erasing — click to add (P add, Shift+P erase). Enter to close, Esc to cancel, Backspace to "
          "undo vertex";
    }
    return icon(followingAvailability(0xF5EE, tooltip, f.isAvailable,
                                      modeBackground(f.currentMode, MaskBrushMode::polygon,
                                                     MaskBrushMode::polygonEraser)));
  }
  if (const auto* a = exactly<BrushModeAction>(action)) {
    const auto& f = a->fields();
    requireKnownMode(f.currentMode);
    std::string tooltip = "Brush tool (B to add, E to erase)";
    std::optional<QColor> background;
    if (f.outsideScissorMode) {
      if (f.currentMode == MaskBrushMode::brush) tooltip = "Brush: adding — click to erase (B add, E erase)";
      if (f.currentMode == MaskBrushMode::eraser) tooltip = "Brush: erasing — click to add (B add, E erase)";
      background = modeBackground(f.currentMode, MaskBrushMode::brush, MaskBrushMode::eraser);
    }
    const char32_t glyph = f.currentMode == MaskBrushMode::eraser ? 0xF12D : 0xF1FC;
    return icon(followingAvailability(glyph, tooltip, f.isAvailable, background));
  }
  return {};
}

Presentation maskPresentation(const Value<ToolAction>& action, const ActionButtonsTheme& theme) {
  if (const auto* a = exactly<CancelInstanceMaskMergeAction>(action)) {
    return icon({.icon = 0xF00D, .tooltipInfo = tip(a->fields().tooltipMessage)}, "jx-instance-mask-merge-cancel");
  }
  if (const auto* a = exactly<ClipMaskToReferencePolylineAction>(action)) {
    const bool clipping = a->fields().active;
    return icon({.icon = 0xF565,
                 .backgroundColor = highlightedIf(clipping, theme),
                 .tooltipInfo = tip(clipping ? "Cancel 2D outline clipping (Esc)" : "Clip mask with 2D outline")});
  }
  if (const auto* a = exactly<StartMaskMergeAction>(action)) {
    return icon(followingAvailability(0xF247, "Merge masks", a->isAvailable()), "mask-merge-start");
  }
  if (const auto* a = exactly<ToggleMaskOverrideAction>(action)) {
    const bool on = a->fields().override;
    return icon(followingAvailability(
        on ? 0xF5BF : 0xF3ED,
        on ? "Override other masks: new strokes claim overlapping pixels (press O to disable)"
           : "Don't override other masks: existing pixels stay with their mask (press O to enable override)",
        a->isAvailable(), highlightedIf(on, theme)));
  }
  if (const auto* a = exactly<StartAiSegmentationAction>(action)) {
    return icon(followingAvailability(0xF890, "AI-assisted segmentation", a->isAvailable()));
  }
  if (const auto* a = exactly<ContractMaskAction>(action)) {
    return icon(followingAvailability(0xE0A5, "Shrink mask by one pixel ([)", a->isAvailable()));
  }
  if (const auto* a = exactly<ExpandMaskAction>(action)) {
    return icon(followingAvailability(0xF31D, "Grow mask by one pixel (])", a->isAvailable()));
  }
  if (const auto* a = exactly<ScissorModeAction>(action)) {
    const bool active = a->fields().active;
    return icon(followingAvailability(
        0xF0C4,
        active ? "Split mask: left-click to add points, right-click or Enter to split. Esc cancels (X)"
               : "Split mask along a cut line (X)",
        a->isAvailable(), highlightedIf(active, theme)));
  }
  if (const auto* a = exactly<FillHolesAction>(action)) {
    return icon(followingAvailability(0xF576, "Fill holes in mask", a->isAvailable()));
  }
  if (const auto* a = exactly<ToggleMagneticLassoAction>(action)) {
    const auto& f = a->fields();
    std::string tooltip = "Lasso snapping is off — outline follows your cursor exactly (G)";
    if (f.enabled) {
      tooltip = f.ready ? "Lasso snapping to image edges (G)"
                        : "Lasso snapping is warming up — a drag started now will be freehand (G)";
    }
    return icon(followingAvailability(0xF076, tooltip, f.isAvailable, highlightedIf(f.enabled && f.ready, theme)));
  }
  if (auto mode = maskModePresentation(action)) return mode;
  if (exactly<FinishMaskMergeAction>(action)) return text("Done", std::nullopt, false, true, "mask-merge-done");
  if (const auto* a = exactly<SeparateMaskIslandsAction>(action)) {
    return text("Separate islands", theme.backgroundColor, false, a->isAvailable(), "mask-separate-islands");
  }
  if (const auto* a = exactly<CycleLassoSensitivityAction>(action)) {
    const int s = a->fields().sensitivity;
    const std::string level = s <= 0 ? "Fine" : s == 1 ? "Normal" : "Smooth";
    return text("Snap: " + level + " (D)", theme.backgroundColor, false, a->isAvailable());
  }
  if (const auto* a = exactly<SelectObjectAction>(action)) {
    OptionCategoryPresentation category;
    for (const auto& object : a->options()) category.options.emplace_back(a->optionKey(object), object.objectName);
    const auto& current = a->current().objectName;
    return makeValue<ItemWithGroupedOptionsPresentation>(
        TextButtonPresentation(current, QColor::fromRgba(theme.backgroundColor), std::nullopt, false, true),
        "Select Object", true, std::vector<OptionCategoryPresentation>{category}, a->optionKey(a->current()));
  }
  if (const auto* a = exactly<BrushSizeAction>(action)) {
    PresentationOptions options;
    for (int size : a->options()) options.emplace_back(a->optionKey(size), std::to_string(size) + " px");
    return makeValue<ItemWithOptionsPresentation>(
        TextButtonPresentation("Size: " + std::to_string(a->size()), QColor::fromRgba(theme.backgroundColor),
                               std::nullopt, false, true),
        "Brush Size", true, options, a->optionKey(a->size()));
  }
  if (exactly<EditMaskTrackingUidToolAction>(action)) return makeValue<HideItemEditorLayoutElementPresentation>();
  return {};
}

Presentation polygonPresentation(const Value<ToolAction>& action, const ActionButtonsTheme& theme) {
  if (exactly<ClosePolygonAction>(action)) return iconWithTooltip(0xF00C, "Close polygon (Enter)");
  if (const auto* a = exactly<PolygonToolActionToggleMagneticMode>(action)) {
    const bool on = a->fields().on;
    return icon({.icon = 0xF076,
                 .backgroundColor = highlightedIf(on, theme),
                 .tooltipInfo = tip(on ? "Magnetic edge-follow: On (M)" : "Magnetic edge-follow: Off (M)")});
  }
  if (const auto* a = exactly<PolygonToolActionTogglePlacementMode>(action)) {
    const bool mouse = a->fields().mode == PolygonPointPlacementMode::mouse;
    return icon({.icon = mouse ? char32_t{0xF245} : char32_t{0xF05B},
                 .backgroundColor = highlightedIf(mouse, theme),
                 .tooltipInfo = tip(mouse ? "Switch to tap mode" : "Switch to mouse mode")});
  }
  if (exactly<PolygonToolActionDuplicate>(action)) return iconWithTooltip(0xF24D, "Duplicate (Ctrl/Cmd+D)");
  if (const auto* a = exactly<PolygonToolActionCycleMagneticFilter>(action)) {
    const int level = a->fields().level;
    const std::string label = level <= 0 ? "Filter: Off" : level == 1 ? "Filter: Med" : "Filter: High";
    return text(label, level <= 0 ? theme.backgroundColor : theme.backgroundColorHighlighted, false);
  }
  if (const auto* a = exactly<PolygonToolActionToggleMagneticSnapMode>(action)) {
    return text(a->fields().mode == MagneticSnapMode::centreline ? "Center" : "Edge", theme.backgroundColor, false);
  }
  if (exactly<PolygonToolActionAddSegment>(action)) return text("Add segment", std::nullopt, true);
  if (exactly<PolygonToolActionVertexPlaced>(action)) return text("Save point", std::nullopt, true);
  if (const auto* a = exactly<ClassifyPolyline2dEdgeToolAction>(action)) {
    const auto& name = a->classification().name;
    PresentationOptions options;
    for (const auto& c : a->options()) options.emplace_back(c, c);
    const std::string label = a->currentClass() ? name + ": " + *a->currentClass() : name + ":  - ";
    return makeValue<ItemWithOptionsPresentation>(
        TextButtonPresentation(label, QColor::fromRgba(theme.backgroundColor), std::nullopt, false, true), name,
        a->enabled(), options, a->currentClass());
  }
  return {};
}

Presentation aiPresentation(const Value<ToolAction>& action, const ActionButtonsTheme& theme) {
  if (exactly<CancelAiSegmentationToolAction>(action)) return iconWithTooltip(0xF00D, "Cancel");
  if (exactly<SwitchToRectModeAiSegmentationToolAction>(action)) return iconWithTooltip(0xF5EF, "Box mode");
  if (exactly<SwitchToPointModeAiSegmentationToolAction>(action)) return iconWithTooltip(0xF3C5, "Point mode");
  if (exactly<NextMaskAiSegmentationToolAction>(action) || exactly<PreviousMaskAiSegmentationToolAction>(action)) {
    IconButtonFields fields{.icon = exactly<NextMaskAiSegmentationToolAction>(action) ? char32_t{0xF054}
                                                                                        : char32_t{0xF053},
                            .tooltipInfo = tip(exactly<NextMaskAiSegmentationToolAction>(action) ? "Next mask"
                                                                                                  : "Previous mask")};
    applyDisabledLook(fields);
    return icon(std::move(fields));
  }
  if (const auto* a = exactly<SelectSegmentationModelAction>(action)) {
    PresentationOptions options;
    for (auto model : a->options()) options.emplace_back(a->optionKey(model), ostrel_common::modelPickerLabel(model));
    return makeValue<ItemWithOptionsPresentation>(
        TextButtonPresentation(std::string(ostrel_common::modelInfo(a->current()).displayName),
                               QColor::fromRgba(theme.backgroundColor), std::nullopt, false, true),
        "AI Model", true, options, a->optionKey(a->current()));
  }
  if (const auto* a = exactly<CancelAiSegmentationToolActionWithConfirmation>(action)) {
    return makeValue<ItemWithConfirmationPresentation>(iconWithTooltip(0xF00D, "Cancel"), a->confirmationTitle(),
                                                       a->confirmationText(), std::nullopt);
  }
  return {};
}

Presentation genericPresentation(const Value<ToolAction>& action, const ActionButtonsTheme& theme,
                                 char32_t removeGlyph) {
  if (const auto* a = exactly<ToolActionToggleMoveMode>(action)) {
    const bool on = a->moveModeOn();
    return icon({.icon = 0xF047,
                 .backgroundColor = highlightedIf(on, theme),
                 .tooltipInfo = tip(on ? "Exit move mode" : "enter move mode")});
  }
  if (const auto* a = exactly<ToolActionToggleEdgeCurve>(action)) {
    const bool curved = a->curved();
    return icon({.icon = curved ? char32_t{0xF068} : char32_t{0xF55B},
                 .backgroundColor = highlightedIf(curved, theme),
                 .tooltipInfo = tip(curved ? "Make straight" : "Make curved")});
  }
  if (exactly<ToolActionSwapDirection>(action)) return iconWithTooltip(0xF883, "Toggle direction");
  if (exactly<ToolActionCopy>(action)) return icon({.icon = 0xF0C5});
  if (exactly<ToolActionStartEditing>(action)) return iconWithTooltip(0xF303, "Edit");
  if (exactly<ToolActionRemoveFigure>(action)) return iconWithTooltip(removeGlyph, "Delete");
  if (exactly<UseOtherFrameAsReferenceCuboidToolAction>(action)) {
    return iconWithTooltip(0xF0C5, "Copy from another frame");
  }
  if (const auto* a = exactly<ToggleOriginalBoxToolAction>(action)) {
    return text(a->fields().originalShown ? "Use refined box" : "Use original box", theme.backgroundColor, true);
  }
  if (exactly<ToolActionGoBack>(action)) return text("Back", theme.backgroundColor, false);
  if (exactly<ToolActionInvertSelection>(action)) return text("Invert", theme.backgroundColor, false);
  if (exactly<ToolActionSelectNone>(action)) return text("None", theme.backgroundColor, false);
  if (exactly<ToolActionSelectAll>(action)) return text("All", theme.backgroundColor, false);
  return {};
}

}  // namespace

const EditorLayoutElementTooltipInfo& notAvailableAtThisStepTooltip() {
  static const EditorLayoutElementTooltipInfo info{"Not available at this step", false};
  return info;
}

Value<EditorLayoutElementPresentation> DelegatingToolActionToPresentationMapper::getPresentation(
    const Value<ToolAction>& action) const {
  for (const auto& mapper : mappers_) {
    if (auto presentation = mapper->getPresentation(action)) return presentation;
  }
  return {};
}

Value<EditorLayoutElementPresentation> DefaultToolActionToPresentationMapper::getPresentation(
    const Value<ToolAction>& action) const {
  if (!action) return {};
  const auto& buttons = theme_.actionButtonsTheme();
  if (exactly<ToolActionCompleteStep>(action)) return icon({.icon = 0xF00C});
  if (const auto* a = exactly<ConfirmInstanceMaskMergeAction>(action)) {
    IconButtonFields fields{.icon = doneGlyph_, .tooltipInfo = tip(a->tooltipMessage())};
    if (!a->isAvailable()) applyDisabledLook(fields);
    return icon(std::move(fields), "jx-instance-mask-merge-confirm");
  }
  if (exactly<FinishMaskMergeAction>(action)) return text("Done", std::nullopt, false, true, "mask-merge-done");
  if (const auto* done = action.as<ToolActionDone>()) {
    IconButtonFields fields{.icon = doneGlyph_};
    if (!done->isAvailable()) applyDisabledLook(fields);
    return icon(std::move(fields));
  }
  if (auto p = genericPresentation(action, buttons, removeGlyph_)) return p;
  if (auto p = maskPresentation(action, buttons)) return p;
  if (auto p = polygonPresentation(action, buttons)) return p;
  return aiPresentation(action, buttons);
}

Value<EditorLayoutElementPresentation> JxToolActionToPresentationMapper::getPresentation(
    const Value<ToolAction>& action) const {
  if (action && exactly<PolygonToolActionVertexPlaced>(action)) return icon({.icon = 0x002B});
  return {};
}

}  // namespace annotation_editor
