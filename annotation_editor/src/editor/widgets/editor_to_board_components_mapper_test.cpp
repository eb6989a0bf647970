#include "annotation_editor/src/editor/widgets/editor_to_board_components_mapper.h"

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <cmath>

#include "annotation_editor/src/editor/utils/coordinates_processors.h"
#include "annotation_editor/src/editor/widgets/board_components/segmentation_board_components.h"
#include "board/src/board/components/canvas_touches_sender_board_component.h"
#include "board/src/board/components/grid_component.h"
#include "platform/testing/qt_test_env.h"

namespace annotation_editor {
namespace {

const AnnotationEditorTheme kTheme = buildCommonAnnotationEditorTheme(QColor(Qt::blue).rgba());

Value<Figure> polygon(const std::string& uid, bool ignoresCorrections = false) {
  PolygonFigureAttributes attrs;
  attrs.ignoresNonSelectedStateCorrections = ignoresCorrections;
  attrs.stroke = StrokeAttributes{Qt::red, 2};
  return makeValue<PolygonFigure>(
      uid, PolygonFigureData{ostrel_common::Polyline2d::fromVerticesPositionsList(true, {{0, 0}, {10, 0}, {10, 10}}),
                             std::nullopt},
      attrs);
}

Value<Figure> lasso(const std::string& uid) {
  return makeValue<PolygonFigureWithMutableList>(uid, ostrel_common::PolygonDataWithMutableList(),
                                                 StrokeAndFillAttributes{});
}

Value<Figure> brush(const std::string& uid) {
  return makeValue<BrushPreviewFigure>(uid, BrushPreviewFigureData{}, NoFigureAttributes{});
}

struct Made {
  std::string figureUid;
  bool tappable;
  double opacity;
};

std::vector<Made> figuresOf(const board::BoardComponents& components) {
  std::vector<Made> out;
  for (const auto& c : components) {
    if (const auto* f = dynamic_cast<const PainterBasedFigureBoardComponent*>(c.get())) {
      out.push_back({f->paintParams().figure->uid(), f->tappable(), f->paintParams().corrections.extraOpacityModifier});
    }
  }
  return out;
}

board::BoardComponents map(const EditorCanvasContent& content) {
  return EditorToBoardComponentsMapping::editorComponents(content, makeValue<NoOpCoordinatesProcessor>(), kTheme,
                                                         DefaultHandleActionToPresentationMapper());
}

TEST(EditorToBoardComponentsMapping, FiguresByKindSelectionAndCorrections) {
  EditorCanvasContent content;
  content.nonSelectedStateCorrections.extraOpacityModifier = 0.5;
  content.nonSelectedStateCorrections.hiddenFigureTypes = {typeid(PolygonFigure)};
  content.nonEditableFigures = FigureList({polygon("fixed-hidden"), polygon("fixed-ignores", true), brush("fixed-brush")});
  content.figures = FigureList({polygon("selected"), polygon("other-hidden"), lasso("editable")});
  content.selectedFigure = polygon("selected");
  content.helperFigures = {brush("helper")};
  content.overlayFigures = FigureList({polygon("overlay")});
  const auto made = figuresOf(map(content));
  std::vector<std::string> uids;
  for (const auto& m : made) uids.push_back(m.figureUid);
  EXPECT_EQ(uids, (std::vector<std::string>{"fixed-ignores", "fixed-brush", "selected", "editable", "selected",
                                            "helper", "overlay"}));
  // Non-editable: never tappable; corrections unless the figure ignores them.
  EXPECT_EQ(made[0].opacity, 1.0);
  EXPECT_FALSE(made[0].tappable);
  EXPECT_EQ(made[1].opacity, 0.5);
  // The selected figure (hidden type) is drawn neutral and not tappable; others dimmed and tappable.
  EXPECT_FALSE(made[2].tappable);
  EXPECT_EQ(made[2].opacity, 1.0);
  EXPECT_TRUE(made[3].tappable);
  EXPECT_EQ(made[3].opacity, 0.5);
  // Previews are never tappable.
  EXPECT_FALSE(made[5].tappable);
  EXPECT_EQ(made[5].opacity, 0.5);
  // Overlays always neutral.
  EXPECT_EQ(made[6].opacity, 1.0);
  EXPECT_FALSE(made[6].tappable);
}

TEST(EditorToBoardComponentsMapping, OnlySelectedVertexHandlesWithActionsGetAMenu) {
  const std::vector<Value<HandleAction>> actions{makeValue<MoveHandleAction>(), makeValue<DeleteHandleAction>()};
  EditorCanvasContent content;
  content.handles = {makeValue<DefaultHandle>("selected-without", true, QPointF(1, 1)),
                     makeValue<DefaultHandle>("unselected-with", false, QPointF(2, 2), actions),
                     makeValue<DefaultHandle>("selected-with", true, QPointF(3, 3), actions)};
  const auto components = map(content);
  ASSERT_EQ(components.size(), 4u);
  const auto* menu = dynamic_cast<const HandleActionsBoardComponent*>(components.back().get());
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->actions().size(), 2u);
  EXPECT_GT(menu->layer(), components[0]->layer());
}

TEST(EditorToBoardComponentsMapping, NonEditorComponentsSurviveEveryUpdate) {
  const auto grid = std::make_shared<board::GridComponent>(10, 100, Qt::gray, Qt::darkGray, 5);
  const auto sender =
      std::make_shared<board::CanvasTouchesSenderBoardComponent>(std::make_shared<board::GestureLayerKey>("layer"));
  EditorCanvasContent first;
  first.figures = FigureList({polygon("a"), polygon("b")});
  auto components = EditorToBoardComponentsMapping::setComponents({grid, sender}, first, makeValue<NoOpCoordinatesProcessor>(),
                                                                   kTheme, {});
  ASSERT_EQ(components.size(), 4u);
  EditorCanvasContent second;
  second.figures = FigureList({polygon("c")});
  components = EditorToBoardComponentsMapping::setComponents(components, second, makeValue<NoOpCoordinatesProcessor>(),
                                                             kTheme, {});
  ASSERT_EQ(components.size(), 3u);
  EXPECT_EQ(components[0], grid);
  EXPECT_EQ(components[1], sender);
}

class OrderedHandle : public Handle {
 public:
  OrderedHandle(std::string uid, int order) : Handle(std::move(uid), false), order_(order) {}
  int handleOrderInUi() const override { return order_; }
  Value<Handle> copyWith(bool) const override { return makeValue<OrderedHandle>(uid(), order_); }

 private:
  int order_;
};

class TestToolState : public ClonableToolState<TestToolState, FigureToolCubitState> {
 public:
  using ClonableToolState::ClonableToolState;
};

TEST(EditorCanvasContent, HandlesAreSortedByTheirOrderInTheInterface) {
  EditorCubitState state;
  state.activeFigureToolState = makeValue<TestToolState>(
      std::vector<Value<ToolAction>>{}, polygon("p"),
      std::vector<Value<Handle>>{makeValue<OrderedHandle>("two", 2), makeValue<OrderedHandle>("zero", 0),
                                 makeValue<OrderedHandle>("one", 1)},
      ToolStateOptions{.helperFigures = {brush("h")}});
  const auto content = EditorCanvasContent::of(state);
  ASSERT_EQ(content.handles.size(), 3u);
  EXPECT_EQ(content.handles[0]->uid(), "zero");
  EXPECT_EQ(content.handles[1]->uid(), "one");
  EXPECT_EQ(content.handles[2]->uid(), "two");
  EXPECT_EQ(content.selectedFigure->uid(), "p");
  ASSERT_EQ(content.helperFigures.size(), 1u);
}

TEST(HandleActionsBoardComponent, RadialPlacesAndConstantScreenSize) {
  auto angleOf = [](int i, int n) {
    const QPointF p = HandleActionsBoardComponent::buttonOffset(i, n);
    double degrees = std::atan2(p.y(), p.x()) * 180 / M_PI;
    if (degrees < 0) degrees += 360;
    return degrees;
  };
  EXPECT_NEAR(angleOf(0, 3), 180, 1e-9);
  EXPECT_NEAR(angleOf(1, 3), 250, 1e-9);
  EXPECT_NEAR(angleOf(2, 3), 320, 1e-9);
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(std::fmod(angleOf(i, 6) - (180 + 60 * i) + 720, 360), 0, 1e-9);

  const std::vector<Value<HandleAction>> actions{makeValue<MoveHandleAction>()};
  const HandleActionsBoardComponent menu(kTheme, makeValue<DefaultHandle>("h", true, QPointF(100, 100), actions), {},
                                         QPointF(100, 100));
  auto onScreen = [&](double s) {
    const board::BoardTransformation t(board::Matrix4::scaling(s),
                                       board::WidgetAndWindowSize{QRectF(0, 0, 500, 500), QSizeF(500, 500)});
    const QRectF r = menu.buttonRect(0, t);
    return QRectF(r.topLeft() * s - QPointF(100, 100) * s, r.size() * s);
  };
  const QRectF at1 = onScreen(1);
  const QRectF at2 = onScreen(2);
  EXPECT_NEAR(at1.width(), at2.width(), 1e-9);
  EXPECT_NEAR(at1.center().x(), at2.center().x(), 1e-9);
  EXPECT_NEAR(at1.center().x(), -50, 1e-9);  // 48 to the left, less half the padding

  // The button under the pointer names its action.
  const board::BoardTransformation t(board::Matrix4::scaling(1),
                                     board::WidgetAndWindowSize{QRectF(0, 0, 500, 500), QSizeF(500, 500)});
  EXPECT_EQ(menu.tooltipAt(QPointF(50, 100), t), QString("Move"));
  EXPECT_EQ(menu.tooltipAt(QPointF(100, 100), t), std::nullopt);
  EXPECT_TRUE(menu.hits(QPointF(50, 100), t));
  EXPECT_FALSE(menu.hits(QPointF(100, 100), t));
}

TEST(DefaultHandleActionToPresentationMapper, DeleteBranchShowsARedSlash) {
  const auto presentation = DefaultHandleActionToPresentationMapper().getPresentation(
      makeValue<DeleteBranchHandleAction>(QPointF(1, 2)));
  EXPECT_EQ(presentation.fields().icon, U'\xF126');
  ASSERT_TRUE(presentation.fields().overlayIconInfo);
  EXPECT_EQ(presentation.fields().overlayIconInfo->icon, U'\xF715');
  EXPECT_EQ(presentation.fields().overlayIconInfo->color, QColor::fromRgba(0xFFBC2929));
  EXPECT_EQ(presentation.fields().tooltipInfo->tooltipMessage, "Delete branch");
  EXPECT_EQ(DefaultHandleActionToPresentationMapper().getPresentation(makeValue<MoveHandleAction>()).fields().tooltipInfo
                ->tooltipMessage,
            "Move");
}

class HandlesDeselectionDetectorTest : public platform::testing::QtTest {};

TEST_F(HandlesDeselectionDetectorTest, FreeTapsAndViewChangesDeselect) {
  auto bloc = std::make_shared<board::BoardBloc>(board::ScaleConfig{}, board::noViewportCorrection, true);
  std::unique_ptr<board::Board> view(board::Board::fromBloc(bloc));
  int calls = 0;
  HandlesDeselectionDetector detector(*view, [&] { ++calls; });
  view->resize(300, 200);
  view->show();
  platform::testing::waitUntil([&] { return std::holds_alternative<board::BoardReady>(bloc->state()); });
  platform::testing::pumpEvents(20);
  EXPECT_GE(calls, 1);  // becoming ready (and placing the window) changes the view
  const int settled = calls;
  bloc->onPointerScroll(QPointF(10, 10), QPointF(0, -50));
  platform::testing::pumpEvents();
  EXPECT_EQ(calls, settled + 1);
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(50, 50), view->mapToGlobal(QPointF(50, 50)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(50, 50), view->mapToGlobal(QPointF(50, 50)), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(view.get(), &press);
  QCoreApplication::sendEvent(view.get(), &release);
  platform::testing::pumpEvents();
  EXPECT_EQ(calls, settled + 2);
}

}  // namespace
}  // namespace annotation_editor
