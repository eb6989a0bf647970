#include "annotation_editor/src/lidar/ground_operator_panels.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "annotation_editor/src/lidar/ground_operator_panels_view.h"

#include "annotation_editor/src/testing/test_tools.h"
#include "platform/async/fake_time.h"
#include "platform/testing/qt_test_env.h"

namespace annotation_editor {
namespace {

using namespace annotation_editor::testing;

std::vector<Value<ToolAction>> groundActions() {
  return {makeValue<SetGroundBrushRadiusToolAction>(),   makeValue<SetGroundBrushStrengthToolAction>(),
          makeValue<SetGroundBrushFlatToolAction>(),     makeValue<SetGroundFillSamplesToolAction>(),
          makeValue<SetGroundFillDistanceToolAction>(),  makeValue<SetGroundOperatorParamToolAction>(),
          makeValue<ConfirmGroundOperatorToolAction>(), makeValue<CancelGroundOperatorToolAction>()};
}

// A ground tool that records the values it is sent.
class RecordingGroundTool : public TestFigureTool {
 public:
  RecordingGroundTool() : TestFigureTool({}, groundActions()) {}
  bool onToolActionWithConfigSelected(const Value<ToolAction>& action, const Value<ToolActionConfig>& config) override {
    std::string text = typeName(action.type()) + "=";
    if (const auto* c = config.as<GroundBrushRadiusConfig>()) text += std::to_string(c->value());
    if (const auto* c = config.as<GroundBrushFlatConfig>()) text += c->value() ? "on" : "off";
    if (const auto* c = config.as<GroundFillSamplesConfig>()) text += std::to_string(c->value());
    if (const auto* c = config.as<GroundFillDistanceConfig>()) text += std::to_string(c->value());
    if (const auto* c = config.as<GroundOperatorParamConfig>()) text += std::to_string(c->value());
    sent.push_back(text);
    return true;
  }
  std::vector<std::string> sent;
};

class GroundPanelsTest : public platform::testing::QtTest {
 protected:
  std::shared_ptr<RecordingGroundTool> tool = std::make_shared<RecordingGroundTool>();
  EditorCubit editor{emptyEditorState({typeid(TestFigure)}), {}, FigureTools{{typeid(TestFigure), tool}}, {}};
  platform::FakeClock clock;
  platform::FakeTimerService timers{clock};

  void SetUp() override { ASSERT_TRUE(editor.onFigureActivated(figure("ground"), true)); }
  std::size_t sentCount(const std::string& prefix) const {
    return std::count_if(tool->sent.begin(), tool->sent.end(), [&](const std::string& s) { return s.find(prefix) != std::string::npos; });
  }
};

TEST_F(GroundPanelsTest, BrushAndFillPanelsStartClampedAndSendOnRelease) {
  GroundBrushPanelModel brush(editor, 25, -0.2, false);
  EXPECT_EQ(brush.radiusReadout(), "20.00 m");
  EXPECT_EQ(brush.strengthReadout(), "0%");
  brush.onRadiusDragged(3);
  EXPECT_TRUE(tool->sent.empty()) << "nothing is sent while dragging";
  brush.onRadiusDragEnded(2.5);
  EXPECT_EQ(brush.radiusReadout(), "2.50 m");
  brush.toggleFlat();
  brush.setFlat(std::nullopt);
  ASSERT_EQ(tool->sent.size(), 3u);
  EXPECT_NE(tool->sent[0].find("SetGroundBrushRadiusToolAction=2.5"), std::string::npos) << tool->sent[0];
  EXPECT_NE(tool->sent[1].find("=on"), std::string::npos);
  EXPECT_NE(tool->sent[2].find("=off"), std::string::npos);

  GroundFillPanelModel fill(editor, 64, 4);
  EXPECT_EQ(fill.directions(), 32);
  EXPECT_EQ(fill.distance(), 8);
  fill.onDistanceDragEnded(100.5);
  EXPECT_EQ(fill.distance(), 101);
  EXPECT_NE(tool->sent.back().find("SetGroundFillDistanceToolAction=101"), std::string::npos);
}

TEST_F(GroundPanelsTest, OperatorPreviewsAreDebouncedAndSentOnRelease) {
  {
    GroundOperatorAdjustPanelModel panel(editor, GroundOperatorKind::suppressSpikes, 0.5, timers);
    EXPECT_EQ(panel.title(), "Suppress spikes");
    EXPECT_EQ(panel.readout(), "0.70 m \u00B7 2 passes");
    for (double v : {0.1, 0.2, 0.3}) {
      panel.onDragged(v);
      timers.advance(std::chrono::milliseconds(100));
    }
    EXPECT_EQ(sentCount("SetGroundOperatorParamToolAction"), 0u);
    timers.advance(std::chrono::milliseconds(150));
    EXPECT_EQ(sentCount("SetGroundOperatorParamToolAction=0.3"), 1u) << "a pause of 250 ms previews";
    panel.onDragged(0.9);
    panel.onDragEnded(1.0);
    timers.advance(std::chrono::seconds(1));
    EXPECT_EQ(sentCount("SetGroundOperatorParamToolAction"), 2u) << "the release cancels the pending preview";
    EXPECT_EQ(panel.readout(), "0.20 m \u00B7 3 passes");
    panel.onDragged(0.4);
  }
  timers.advance(std::chrono::seconds(1));
  EXPECT_EQ(sentCount("SetGroundOperatorParamToolAction"), 2u) << "a closed panel previews nothing";

  EXPECT_EQ(groundOperatorReadout(GroundOperatorKind::suppressSpikes, 0), "1.20 m \u00B7 1 pass");
  EXPECT_EQ(groundOperatorReadout(GroundOperatorKind::trim, 1), "radius 12");
  GroundOperatorAdjustPanelModel trim(editor, GroundOperatorKind::trim, 0.5, timers);
  EXPECT_EQ(trim.steps(), 12);
  trim.apply();
  EXPECT_EQ(tool->log.back(), "action:ConfirmGroundOperatorToolAction");
}

}  // namespace
}  // namespace annotation_editor

namespace annotation_editor {
namespace {

class GroundState : public ClonableToolState<GroundState, FigureToolCubitState>, public GroundEditingToolStateView {
 public:
  GroundState(Value<Figure> figure, std::optional<GroundBrushSessionView> brush, std::optional<GroundOperatorAdjustmentView> adjust)
      : ClonableToolState(groundActions(), std::move(figure), {}), brush_(brush), adjust_(adjust) {}
  std::optional<GroundBrushSessionView> brushSession() const override { return brush_; }
  std::optional<GroundFillSessionView> fillSession() const override { return std::nullopt; }
  std::optional<GroundOperatorAdjustmentView> adjustment() const override { return adjust_; }

 protected:
  bool sameFields(const ValueObject& other) const override {
    const auto& o = sameClass<GroundState>(other);
    return FigureToolCubitState::sameFields(other) && brush_.has_value() == o.brush_.has_value() &&
           (adjust_ ? std::optional(adjust_->kind) : std::nullopt) == (o.adjust_ ? std::optional(o.adjust_->kind) : std::nullopt);
  }

 private:
  std::optional<GroundBrushSessionView> brush_;
  std::optional<GroundOperatorAdjustmentView> adjust_;
};

// A ground tool whose confirm ends the adjustment, as the real tool does.
class ModeTool : public RecordingGroundTool {
 public:
  void enter(std::optional<GroundBrushSessionView> brush, std::optional<GroundOperatorAdjustmentView> adjust) {
    emit(makeValue<GroundState>(figureState().figure(), brush, adjust));
  }
  bool onToolActionSelected(const Value<ToolAction>& action) override {
    RecordingGroundTool::onToolActionSelected(action);
    if (action.as<ConfirmGroundOperatorToolAction>()) enter(std::nullopt, std::nullopt);
    return true;
  }
};

class GroundPanelsViewTest : public platform::testing::QtTest {};

TEST_F(GroundPanelsViewTest, PanelsFollowTheToolsModesAndApplyClosesTheAdjustment) {
  auto tool = std::make_shared<ModeTool>();
  EditorCubit editor(emptyEditorState({typeid(TestFigure)}), {}, FigureTools{{typeid(TestFigure), tool}}, {});
  ASSERT_TRUE(editor.onFigureActivated(figure("ground"), true));
  platform::FakeClock clock;
  platform::FakeTimerService timers(clock);
  GroundOperatorPanelsView view(editor, timers);
  EXPECT_FALSE(view.brushPanel());

  tool->enter(GroundBrushSessionView{25, 0.5, false}, std::nullopt);
  ASSERT_TRUE(view.brushPanel());
  bool clampedReadout = false;
  for (auto* label : view.brushPanel()->findChildren<QLabel*>()) clampedReadout = clampedReadout || label->text() == "20.00 m";
  EXPECT_TRUE(clampedReadout) << "the panel starts from the tool's radius, clamped";
  EXPECT_FALSE(view.adjustPanel());

  tool->enter(std::nullopt, GroundOperatorAdjustmentView{GroundOperatorKind::trim, 0.5});
  EXPECT_FALSE(view.brushPanel());
  ASSERT_TRUE(view.adjustPanel());
  QPushButton* apply = nullptr;
  for (auto* button : view.adjustPanel()->findChildren<QPushButton*>()) {
    if (button->text() == "Apply") apply = button;
  }
  ASSERT_TRUE(apply);
  apply->click();
  EXPECT_FALSE(view.adjustPanel()) << "the adjustment ended with the confirm";
  EXPECT_EQ(tool->log.back(), "action:ConfirmGroundOperatorToolAction");
  platform::testing::pumpEvents(0);
}

}  // namespace
}  // namespace annotation_editor
