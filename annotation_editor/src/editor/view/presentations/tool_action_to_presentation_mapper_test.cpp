#include "annotation_editor/src/editor/view/presentations/tool_action_to_presentation_mapper.h"

#include <gtest/gtest.h>

#include "annotation_editor/src/tools/ai_segmentation/ai_segmentation_tool_actions.h"
#include "annotation_editor/src/tools/polygon/polygon_tool_actions.h"
#include "annotation_editor/src/tools/v2_image_segmentation/v2_image_segmentation_tool_actions.h"

namespace annotation_editor {
namespace {

const AnnotationEditorTheme kTheme = buildCommonAnnotationEditorTheme();

Value<EditorLayoutElementPresentation> present(Value<ToolAction> action) {
  return DefaultToolActionToPresentationMapper(kTheme).getPresentation(action);
}

const IconButtonFields& iconOf(const Value<EditorLayoutElementPresentation>& p) {
  const auto* icon = p.as<IconButtonPresentation>();
  if (!icon) throw std::logic_error("not an icon button: " + (p ? p->describe() : std::string("nothing")));
  return icon->fields();
}

TEST(ToolActionPresentations, IconButtonsCarryGlyphTooltipAndHighlight) {
  struct Case {
    Value<ToolAction> action;
    char32_t glyph;
    std::string tooltip;
    bool highlighted;
  };
  const std::vector<Case> cases = {
      {makeValue<ToolActionToggleMoveMode>(false), 0xF047, "enter move mode", false},
      {makeValue<ToolActionToggleMoveMode>(true), 0xF047, "Exit move mode", true},
      {makeValue<PolygonToolActionTogglePlacementMode>(PlacementModeFields{PolygonPointPlacementMode::mouse}), 0xF245,
       "Switch to tap mode", true},
      {makeValue<PolygonToolActionTogglePlacementMode>(PlacementModeFields{}), 0xF05B, "Switch to mouse mode", false},
      {makeValue<ToggleMagneticLassoAction>(MagneticLassoFields{true, true, false}), 0xF076,
       "Lasso snapping is warming up — a drag started now will be freehand (G)", false},
      {makeValue<ToggleMagneticLassoAction>(MagneticLassoFields{true, true, true}), 0xF076,
       "Lasso snapping to image edges (G)", true},
      {makeValue<ToolActionToggleEdgeCurve>(true), 0xF068, "Make straight", true},
      {makeValue<BrushModeAction>(BrushModeFields{true, MaskBrushMode::eraser, true}), 0xF12D,
       "Brush: erasing — click to add (B add, E erase)", false},
  };
  for (const auto& c : cases) {
    const auto value = present(c.action);
    const auto& fields = iconOf(value);
    EXPECT_EQ(fields.icon, c.glyph) << c.tooltip;
    ASSERT_TRUE(fields.tooltipInfo) << c.tooltip;
    EXPECT_EQ(fields.tooltipInfo->tooltipMessage, c.tooltip);
    EXPECT_EQ(fields.backgroundColor == QColor::fromRgba(kTheme.actionButtonsTheme().backgroundColorHighlighted),
              c.highlighted)
        << c.tooltip;
  }
}

TEST(ToolActionPresentations, BrushModesColourAddingAndErasingButNotInScissorMode) {
  const auto bg = [](BrushModeFields f) { return iconOf(present(makeValue<BrushModeAction>(f))).backgroundColor; };
  EXPECT_EQ(bg({true, MaskBrushMode::brush, true}), QColor::fromRgba(0xFF00FF00));
  EXPECT_EQ(bg({true, MaskBrushMode::eraser, true}), QColor::fromRgba(0xFFFF6B6B));
  EXPECT_EQ(bg({true, MaskBrushMode::lasso, true}), std::nullopt);
  const auto scissor = iconOf(present(makeValue<BrushModeAction>(BrushModeFields{true, MaskBrushMode::brush, false})));
  EXPECT_EQ(scissor.backgroundColor, std::nullopt);
  EXPECT_EQ(scissor.tooltipInfo->tooltipMessage, "Brush tool (B to add, E to erase)");
  const auto lasso = iconOf(present(makeValue<LassoModeAction>(BrushModeFields{true, MaskBrushMode::lassoEraser})));
  EXPECT_EQ(lasso.backgroundColor, QColor::fromRgba(0xFFFF6B6B));
}

TEST(ToolActionPresentations, UnavailableActionsFollowAvailabilityOrShowTheDisabledLook) {
  const auto merge = iconOf(present(makeValue<StartMaskMergeAction>(Availability{false})));
  EXPECT_FALSE(merge.enabled);
  EXPECT_EQ(merge.disabledTooltipInfo->tooltipMessage, "Not available at this step");
  EXPECT_EQ(present(makeValue<StartMaskMergeAction>(Availability{false}))->elementKey(), "mask-merge-start");

  // A done action that is not available keeps its button enabled but looks disabled.
  const auto done = iconOf(present(makeValue<ToolActionDone>(false)));
  EXPECT_TRUE(done.enabled);
  EXPECT_EQ(done.icon, kDoneGlyph);
  EXPECT_EQ(done.iconColor, QColor::fromRgba(0xFF676B73));
  EXPECT_EQ(done.backgroundColor, QColor::fromRgba(0xFF000000));
  EXPECT_EQ(iconOf(present(makeValue<ToolActionDone>(true))).iconColor, std::nullopt);

  const auto confirm = present(makeValue<ConfirmInstanceMaskMergeAction>("Merge 2 masks", false));
  EXPECT_EQ(confirm->elementKey(), "jx-instance-mask-merge-confirm");
  EXPECT_EQ(iconOf(confirm).tooltipInfo->tooltipMessage, "Merge 2 masks");
  EXPECT_EQ(iconOf(confirm).iconColor, QColor::fromRgba(0xFF676B73));
}

TEST(ToolActionPresentations, TextButtons) {
  const auto buttons = kTheme.actionButtonsTheme();
  struct Case {
    Value<ToolAction> action;
    std::string text;
    std::optional<QRgb> background;
    bool expanded;
  };
  const std::vector<Case> cases = {
      {makeValue<PolygonToolActionCycleMagneticFilter>(MagneticFilterFields{0}), "Filter: Off", buttons.backgroundColor,
       false},
      {makeValue<PolygonToolActionCycleMagneticFilter>(MagneticFilterFields{1}), "Filter: Med",
       buttons.backgroundColorHighlighted, false},
      {makeValue<PolygonToolActionCycleMagneticFilter>(MagneticFilterFields{5}), "Filter: High",
       buttons.backgroundColorHighlighted, false},
      {makeValue<PolygonToolActionVertexPlaced>(), "Save point", std::nullopt, true},
      {makeValue<CycleLassoSensitivityAction>(LassoSensitivityFields{true, 0}), "Snap: Fine (D)",
       buttons.backgroundColor, false},
      {makeValue<FinishMaskMergeAction>(), "Done", std::nullopt, false},
      {makeValue<ToolActionSelectAll>(), "All", buttons.backgroundColor, false},
  };
  for (const auto& c : cases) {
    const auto value = present(c.action);
    const auto* p = value.as<TextButtonPresentation>();
    ASSERT_NE(p, nullptr) << c.text;
    EXPECT_EQ(p->text(), c.text);
    EXPECT_EQ(p->backgroundColor(), c.background ? std::optional(QColor::fromRgba(*c.background)) : std::nullopt)
        << c.text;
    EXPECT_EQ(p->expanded(), c.expanded) << c.text;
  }
}

TEST(ToolActionPresentations, PickersAndConfirmation) {
  const auto sizeValue = present(makeValue<BrushSizeAction>(20));
  const auto* size = sizeValue.as<ItemWithOptionsPresentation>();
  ASSERT_NE(size, nullptr);
  EXPECT_EQ(size->item().text(), "Size: 20");
  EXPECT_EQ(size->title(), "Brush Size");
  ASSERT_EQ(size->options().size(), 9u);
  EXPECT_EQ(size->options().back(), (std::pair<std::string, std::string>{"320", "320 px"}));
  EXPECT_EQ(size->selectedValue(), "20");

  const auto edgeValue = present(makeValue<ClassifyPolyline2dEdgeToolAction>(
      Polyline2dEdgeClassificationBy{"occlusion", {"occluded", "visible"}}, std::nullopt, false));
  const auto* edge = edgeValue.as<ItemWithOptionsPresentation>();
  ASSERT_NE(edge, nullptr);
  EXPECT_EQ(edge->item().text(), "occlusion:  - ");
  EXPECT_FALSE(edge->enabled());
  EXPECT_EQ(edge->selectedValue(), std::nullopt);

  const auto modelValue =
      present(makeValue<SelectSegmentationModelAction>(ostrel_common::SegmentationModelType::sam2Tiny));
  const auto* model = modelValue.as<ItemWithOptionsPresentation>();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->title(), "AI Model");
  ASSERT_EQ(model->options().size(), 4u);
  EXPECT_EQ(model->options().front().second, ostrel_common::modelPickerLabel(ostrel_common::SegmentationModelType::mobileSam));

  const auto cancelValue = present(makeValue<CancelAiSegmentationToolActionWithConfirmation>());
  const auto* cancel = cancelValue.as<ItemWithConfirmationPresentation>();
  ASSERT_NE(cancel, nullptr);
  EXPECT_EQ(cancel->title(), "Cancel Segmentation");
  EXPECT_EQ(cancel->confirmLabel(), std::nullopt);
  EXPECT_EQ(iconOf(cancel->item()).icon, 0xF00Du);

  EXPECT_TRUE(present(makeValue<EditMaskTrackingUidToolAction>()).as<HideItemEditorLayoutElementPresentation>());
}

TEST(ToolActionPresentations, ChainAsksMappersInOrderAndUnknownActionsGetNothing) {
  const auto defaults = std::make_shared<DefaultToolActionToPresentationMapper>(kTheme);
  DelegatingToolActionToPresentationMapper withJx({std::make_shared<JxToolActionToPresentationMapper>(), defaults});
  DelegatingToolActionToPresentationMapper alone({defaults});
  const Value<ToolAction> vertex = makeValue<PolygonToolActionVertexPlaced>();
  EXPECT_EQ(iconOf(withJx.getPresentation(vertex)).icon, 0x2Bu);
  EXPECT_TRUE(alone.getPresentation(vertex).as<TextButtonPresentation>());
  // Jx knows nothing else: the done action falls through to the default mapper.
  EXPECT_EQ(iconOf(withJx.getPresentation(makeValue<ToolActionDone>())).icon, kDoneGlyph);

  class UnknownAction : public ToolAction {};
  EXPECT_FALSE(withJx.getPresentation(makeValue<UnknownAction>()));
}

TEST(ToolActionOptions, TheChosenKeyGivesTheTypedOption) {
  const BrushSizeAction size(3);
  ASSERT_TRUE(size.optionForKey("160"));
  EXPECT_EQ(std::any_cast<int>(*size.optionForKey("160")), 160);
  EXPECT_FALSE(size.optionForKey("7"));
}

}  // namespace
}  // namespace annotation_editor
