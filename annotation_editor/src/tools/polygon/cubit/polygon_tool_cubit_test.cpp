#include "annotation_editor/src/tools/polygon/cubit/polygon_tool_cubit.h"

#include <gtest/gtest.h>

#include "annotation_editor/src/editor/bloc/editor_cubit.h"
#include "annotation_editor/src/editor/models/editor_config.h"
#include "annotation_editor/src/testing/test_tools.h"
#include "annotation_editor/src/tools/polygon/utils/polygon_handles.h"
#include "board/src/board/transformations/board_transformation.h"
#include "ostrel_common/models/support/uuid_util.h"
#include "platform/async/fake_time.h"
#include "platform/preferences/preference_store.h"
#include "platform/testing/debug_print_capture.h"
#include "platform/testing/qt_test_env.h"

namespace annotation_editor {
namespace {

using namespace annotation_editor::testing;
using ostrel_common::Offset;
using ostrel_common::Polyline2d;
using ostrel_common::Polyline2dType;

// Keeps points inside a 100 × 100 image.
class ClampToImage : public CoordinatesProcessor {
 public:
  QPointF process(QPointF p) const override { return {std::clamp(p.x(), 0.0, 100.0), std::clamp(p.y(), 0.0, 100.0)}; }
};

Value<PolygonFigure> figureOf(Polyline2d::Ptr polygon, std::string uid) {
  return makeValue<PolygonFigure>(std::move(uid), PolygonFigureData{std::move(polygon), std::nullopt}, PolygonFigureAttributes{});
}

struct PolygonToolTest : platform::testing::QtTest {
  PolygonToolCubit::Modifiers held;
  platform::FakeClock clock;
  platform::FakeTimerService timers{clock};
  platform::MemoryPreferenceStore prefs;
  AnnotationEditorSettingsRepository settings{prefs};
  std::int64_t nowMs = 0;
  std::vector<PolygonFinishedReport> reports;
  PolygonToolCubit::MagneticPathFinder magneticPath;
  std::shared_ptr<PolygonToolCubit> tool;
  std::unique_ptr<EditorCubit> editor;
  platform::testing::DebugPrintCapture prints;

  PolygonEditorConfig config(Polyline2dType type = Polyline2dType::singleLineClosed) {
    PolygonEditorConfig c;
    c.polylineType = type;
    c.polygonsMustBeUnique = false;
    c.overlapsAllowed = true;
    c.canRemoveFigures = true;
    return c.withOnPolygonFinished([this](const PolygonFinishedReport& r) { reports.push_back(r); });
  }

  void make(std::vector<Value<Figure>> figures = {}, std::optional<PolygonEditorConfig> c = {},
            bool clampToImage = false) {
    PolygonToolOptions options;
    options.settingsRepository = &settings;
    options.timers = &timers;
    options.modifiers = [this] { return held; };
    options.boardTransformation = [](EditorCubit&) {
      return board::BoardTransformation(board::Matrix4::scaling(1), {QRectF(0, 0, 800, 600), QSizeF(800, 600)});
    };
    options.magneticPath = [this](Offset a, Offset b, MagneticSnapMode m, int level) { return magneticPath(a, b, m, level); };
    options.clock = [this] { return nowMs; };
    tool = std::make_shared<PolygonToolCubit>(PolygonFigureAttributes{}, c ? *c : config(), options);
    auto state = emptyEditorState({typeid(PolygonFigure)}, std::move(figures));
    if (clampToImage) state.coordinatesProcessor = makeValue<ClampToImage>();
    editor = std::make_unique<EditorCubit>(std::move(state), std::vector<std::shared_ptr<EditorActionCubit>>{},
                                           FigureTools{{typeid(PolygonFigure), tool}},
                                           std::vector<std::shared_ptr<NonFigureToolCubit>>{});
  }
  void TearDown() override {
    platform::testing::pumpEvents(0);
    editor.reset();
    QtTest::TearDown();
  }
  const PolygonToolCubitState& polygonState() const { return *tool->state().as<PolygonToolCubitState>(); }
  std::vector<Offset> vertices() const { return polygonState().polygon()->getAllVertices(); }
  void click(QPointF p) {
    tool->onPointerDown(PointerType::primary, p, p);
    tool->onPointerUp(PointerType::primary, p);
  }
  Value<Handle> vertexHandleAt(QPointF p) const {
    for (const auto& h : tool->state()->handles()) {
      if (const auto* d = h.as<DefaultHandle>(); d && d->position() == p) return h;
    }
    ADD_FAILURE() << "no vertex handle at " << p.x() << "," << p.y();
    return {};
  }
  void edit(const Value<PolygonFigure>& figure) { ASSERT_TRUE(editor->onFigureActivated(figure, true)); }
};

TEST_F(PolygonToolTest, DrawsAPolygonByClicksAndFinishesItWithOneReport) {
  settings.savePolygonPointPlacementMode(PolygonPointPlacementMode::mouse);
  make();
  editor->onFigureCreateRequested(typeid(PolygonFigure));
  ASSERT_TRUE(tool->state().as<AddingSegmentPolygonToolState>());
  EXPECT_EQ(tool->placementMode(), PolygonPointPlacementMode::mouse);

  const std::vector<QPointF> points{{10, 10}, {60, 10}, {60, 60}};
  for (const auto& p : points) {
    nowMs += 400;
    click(p);
    EXPECT_TRUE(polygonState().storeToUndoRedo());
  }
  // A press and release farther apart than 6 pixels is a drag, not a click.
  tool->onPointerDown(PointerType::primary, {10, 80}, {});
  tool->onPointerUp(PointerType::primary, {10, 86.1});
  // The secondary button never places.
  tool->onPointerDown(PointerType::secondary, {30, 80}, {});
  tool->onPointerUp(PointerType::secondary, {30, 80});
  EXPECT_EQ(vertices(), (std::vector<Offset>{{10, 10}, {60, 10}, {60, 60}}));
  EXPECT_TRUE(polygonState().polygon()->hasEnoughVertices());

  ASSERT_TRUE(tool->onToolActionSelected(makeValue<ToolActionCompleteStep>()));
  const auto* selected = tool->state().as<SelectedPolygonToolState>();
  ASSERT_TRUE(selected);
  EXPECT_FALSE(selected->polygonFigure().data().pendingVertexConfig);
  const std::string uid = selected->polygonFigure().uid();

  ASSERT_TRUE(tool->onToolActionSelected(makeValue<ToolActionDone>(true)));
  ASSERT_TRUE(platform::testing::waitUntil([&] { return editor->state().figures.size() == 1; }));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].figureId, uid);
  EXPECT_EQ(reports[0].vertexCount, 3);
  EXPECT_FALSE(reports[0].isEdit);
  // The clock starts with the first change.
  EXPECT_EQ(reports[0].burstDurationMs, 800);
  // The tool is ready for the next polygon.
  EXPECT_TRUE(tool->state().as<AddingSegmentPolygonToolState>());
}

TEST_F(PolygonToolTest, ADragIsOneUndoStepAndCarriesGluedVerticesAlong) {
  const auto neighbour = figureOf(Polyline2d::fromVerticesPositionsList(true, {{50, 0}, {90, 0}, {90, 40}}), "neighbour");
  const auto far = figureOf(Polyline2d::fromVerticesPositionsList(true, {{80, 80}, {95, 80}, {95, 95}}), "far");
  make({neighbour, far});
  edit(figureOf(Polyline2d::fromVerticesPositionsList(true, {{0, 0}, {50, 0}, {0, 50}}), "edited"));
  ASSERT_TRUE(tool->state().as<SelectedPolygonToolState>());

  const auto handle = vertexHandleAt({50, 0});
  ASSERT_TRUE(tool->onHandleMoved(handle, PointerType::primary, {5, 5}));
  EXPECT_FALSE(polygonState().storeToUndoRedo());
  ASSERT_TRUE(tool->onHandleMoved(handle, PointerType::primary, {10, 10}));
  EXPECT_FALSE(polygonState().storeToUndoRedo());
  EXPECT_EQ(vertices()[1], (Offset{60, 10}));
  // The neighbour's vertex that sat at the same spot follows from the second event on.
  const auto* moved = editor->state().figures[0].as<PolygonFigure>();
  EXPECT_EQ(moved->data().polygon->getAllVertices()[0], (Offset{60, 10}));
  ASSERT_TRUE(tool->onHandleMoveFinished(vertexHandleAt({60, 10})));
  EXPECT_TRUE(polygonState().storeToUndoRedo());
  EXPECT_FALSE(polygonState().moveGestureDetails());

  // Released 9 pixels from another polygon's vertex: snapped onto it.
  const auto near = vertexHandleAt({0, 50});
  ASSERT_TRUE(tool->onHandleMoved(near, PointerType::primary, {71, 30}));
  ASSERT_TRUE(tool->onHandleMoved(near, PointerType::primary, {71, 30}));
  ASSERT_TRUE(tool->onHandleMoveFinished(vertexHandleAt({71, 80})));
  EXPECT_EQ(vertices()[2], (Offset{80, 80}));
}

TEST_F(PolygonToolTest, ShiftDragMovesTheWholeShapeAndStopsAtTheImageBorder) {
  make({}, std::nullopt, true);
  edit(figureOf(Polyline2d::fromVerticesPositionsList(true, {{10, 10}, {30, 10}, {30, 30}}), "edited"));
  held.shift = true;
  const auto handle = vertexHandleAt({10, 10});
  ASSERT_TRUE(tool->onHandleMoved(handle, PointerType::primary, {50, 0}));
  ASSERT_TRUE(tool->onHandleMoved(handle, PointerType::primary, {200, 0}));
  ASSERT_TRUE(tool->onHandleMoveFinished(vertexHandleAt({80, 10})));
  // The right edge stops at 100; the shape keeps its size.
  EXPECT_EQ(vertices(), (std::vector<Offset>{{80, 10}, {100, 10}, {100, 30}}));
  EXPECT_TRUE(polygonState().storeToUndoRedo());
}

TEST_F(PolygonToolTest, DeletingAVertexOfATriangleContinuesBetweenTheTwoLeft) {
  make();
  edit(figureOf(Polyline2d::fromVerticesPositionsList(true, {{0, 0}, {50, 0}, {0, 50}}), "edited"));
  const auto handle = vertexHandleAt({0, 50});
  ASSERT_TRUE(tool->onHandleActionSelected(handle, makeValue<DeleteHandleAction>()));
  const auto* adding = tool->state().as<AddingSegmentPolygonToolState>();
  ASSERT_TRUE(adding);
  EXPECT_EQ(vertices().size(), 2u);
  EXPECT_EQ(adding->polygonFigure().data().pendingVertexConfig->firstConnectionVertexIndex, 0);
  EXPECT_EQ(adding->polygonFigure().data().pendingVertexConfig->secondConnectionVertexIndex, 1);
}

TEST_F(PolygonToolTest, PlacementModeIsSavedAndTheSwitchesCarryIntoTheAddingState) {
  make();
  editor->onFigureCreateRequested(typeid(PolygonFigure));
  EXPECT_EQ(tool->placementMode(), PolygonPointPlacementMode::centerReticle);
  ASSERT_TRUE(tool->onToolActionSelected(
      makeValue<PolygonToolActionTogglePlacementMode>(PlacementModeFields{PolygonPointPlacementMode::centerReticle})));
  EXPECT_EQ(settings.getPolygonPointPlacementMode(), PolygonPointPlacementMode::mouse);
  EXPECT_EQ(tool->state().as<AddingSegmentPolygonToolState>()->mode(), PolygonPointPlacementMode::mouse);

  for (int i = 0; i < 3; ++i) tool->cycleMagneticFilter();
  EXPECT_EQ(tool->magneticFilterLevel(), 0);
  // M toggles magnetic mode; C only while it is on.
  EXPECT_FALSE(tool->onKeyEvent({EditorKeyEvent::Kind::down, 0x63}, {}));
  EXPECT_TRUE(tool->onKeyEvent({EditorKeyEvent::Kind::down, 0x6d}, {}));
  EXPECT_TRUE(tool->onKeyEvent({EditorKeyEvent::Kind::down, 0x63}, {}));
  const auto* adding = tool->state().as<AddingSegmentPolygonToolState>();
  EXPECT_TRUE(adding->magneticModeEnabled());
  EXPECT_EQ(adding->magneticSnapMode(), MagneticSnapMode::centreline);
  timers.advance(std::chrono::milliseconds(100));
}

TEST_F(PolygonToolTest, MagneticDrawingAddsTheTracedPathAsOneStepAndPreviewsAfter80Ms) {
  int traces = 0;
  magneticPath = [&traces](Offset from, Offset to, MagneticSnapMode, int) -> std::optional<std::vector<Offset>> {
    ++traces;
    return std::vector<Offset>{from, {(from.x + to.x) / 2, from.y}, to};
  };
  make();
  editor->onFigureCreateRequested(typeid(PolygonFigure));
  tool->toggleMagneticMode();
  tool->togglePointPlacementMode();  // mouse
  click({10, 10});
  click({50, 10});
  EXPECT_EQ(vertices(), (std::vector<Offset>{{10, 10}, {30, 10}, {50, 10}}));
  EXPECT_TRUE(polygonState().storeToUndoRedo());
  // The next vertex closes the traced chain into a ring.
  const auto& next = *polygonState().polygonFigure().data().pendingVertexConfig;
  EXPECT_EQ(next.firstConnectionVertexIndex, 2);
  EXPECT_EQ(next.secondConnectionVertexIndex, 0);

  traces = 0;
  tool->onHoverPointerMove({400, 300}, {});
  tool->onHoverPointerMove({400, 300}, {});
  timers.advance(std::chrono::milliseconds(79));
  EXPECT_EQ(traces, 0);
  timers.advance(std::chrono::milliseconds(1));
  EXPECT_EQ(traces, 1);
  const auto& pending = polygonState().polygonFigure().data().pendingVertexConfig;
  ASSERT_TRUE(pending && pending->previewPath);
  EXPECT_EQ(pending->previewPath->back(), (Offset{400, 300}));
  EXPECT_FALSE(polygonState().storeToUndoRedo());
}

}  // namespace
}  // namespace annotation_editor

namespace annotation_editor {
namespace {

TEST_F(PolygonToolTest, SelectedEdgesAreCurvedAlongTheChainShapedAndReversed) {
  make({}, config(Polyline2dType::singleLineOpen));
  edit(figureOf(Polyline2d::fromVerticesPositionsList(false, {{0, 0}, {6, 0}, {6, 6}}), "edited"));
  auto edgeHandle = [this](std::size_t index) {
    std::vector<Value<Handle>> edges;
    for (const auto& h : tool->state()->handles()) {
      if (h.as<Polyline2dEdgeSelectionHandle>()) edges.push_back(h);
    }
    return edges.at(index);
  };
  ASSERT_TRUE(tool->onHandleTap(edgeHandle(0)));
  const auto* edges = tool->state().as<EdgesSelectedPolygonToolState>();
  ASSERT_TRUE(edges);
  ASSERT_TRUE(tool->onHandleTap(edgeHandle(1)));
  ASSERT_EQ(tool->state().as<EdgesSelectedPolygonToolState>()->selectedEdges().size(), 2u);

  std::vector<bool> recorded;
  auto subscription = tool->listen([&recorded](const ToolStateValue& s) { recorded.push_back(s->storeToUndoRedo()); });
  ASSERT_TRUE(tool->onToolActionSelected(makeValue<ToolActionToggleEdgeCurve>(false)));
  // The change is one recorded step (the undo point before it is the recorded state already shown).
  EXPECT_EQ(recorded, (std::vector<bool>{true}));
  const auto& sides = polygonState().polygon()->sidesList();
  ASSERT_TRUE(sides[0].curve);
  EXPECT_EQ(*sides[0].curve, (ostrel_common::Polyline2dEdgeCurve{{1, 0}, {5, -1}}));
  EXPECT_EQ(*sides[1].curve, (ostrel_common::Polyline2dEdgeCurve{{7, 1}, {6, 5}}));

  // Dragging a control point: intermediate states are not undo steps, the release is.
  Value<Handle> cp1;
  for (const auto& h : tool->state()->handles()) {
    if (const auto* c = h.as<Polyline2dCurveHandle>(); c && c->fields().side == CurveSide::cp1) {
      cp1 = h;
      break;
    }
  }
  ASSERT_TRUE(cp1);
  recorded.clear();
  ASSERT_TRUE(tool->onHandleMoved(cp1, PointerType::primary, {0, 1}));
  ASSERT_TRUE(tool->onHandleMoved(cp1, PointerType::primary, {0, 2}));
  ASSERT_TRUE(tool->onHandleMoveFinished(cp1));
  EXPECT_EQ(recorded, (std::vector<bool>{false, false, true}));
  EXPECT_EQ(polygonState().polygon()->sidesList()[0].curve->cp1, (Offset{1, 2}));

  ASSERT_TRUE(tool->onToolActionSelected(makeValue<ToolActionSwapDirection>()));
  const auto* swapped = tool->state().as<EdgesSelectedPolygonToolState>();
  ASSERT_EQ(swapped->selectedEdges().size(), 2u);
  EXPECT_EQ(swapped->selectedEdges()[0].from.position, (Offset{6, 0}));

  ASSERT_TRUE(tool->onToolActionSelected(makeValue<ToolActionSelectNone>()));
  EXPECT_TRUE(tool->state().as<EdgesSelectedPolygonToolState>()->selectedEdges().empty());
  ASSERT_TRUE(tool->onToolActionSelected(makeValue<ToolActionCompleteStep>()));
  EXPECT_TRUE(tool->state().as<SelectedPolygonToolState>());
}

}  // namespace
}  // namespace annotation_editor

namespace annotation_editor {
namespace {

// Every side joins two vertices the polygon still has.
void expectNoDanglingSides(const Polyline2d& polygon) {
  for (const auto& side : polygon.sidesList()) {
    for (const auto& end : {side.from, side.to}) {
      EXPECT_TRUE(std::any_of(polygon.vertices().begin(), polygon.vertices().end(),
                              [&end](const auto& v) { return v.uid == end.uid; }));
    }
  }
}

TEST_F(PolygonToolTest, AGraphIsClosedBySnappingToItsOwnVertexAndLosesBranchesCleanly) {
  settings.savePolygonPointPlacementMode(PolygonPointPlacementMode::mouse);
  make({}, config(Polyline2dType::complex));
  editor->onFigureCreateRequested(typeid(PolygonFigure));
  for (const QPointF& p : {QPointF(10, 10), QPointF(60, 10), QPointF(60, 60)}) click(p);
  // 5 pixels from the first vertex: the loop closes and the segment ends.
  click({14, 13});
  const auto* selected = tool->state().as<SelectedPolygonToolState>();
  ASSERT_TRUE(selected);
  EXPECT_EQ(selected->polygon()->vertices().size(), 3u);
  EXPECT_EQ(selected->polygon()->totalConnectionsCount(), 3);

  // A branch hanging off vertex (60, 10).
  ASSERT_TRUE(tool->onToolActionSelected(makeValue<PolygonToolActionAddSegment>()));
  ASSERT_TRUE(tool->onHandleActionSelected(vertexHandleAt({60, 10}),
                                           makeValue<AddMoreVerticesToPolylineWithNoBranchesHandleAction>()));
  click({90, 10});
  click({90, 40});
  ASSERT_TRUE(tool->onToolActionSelected(makeValue<ToolActionCompleteStep>()));
  ASSERT_EQ(vertices().size(), 5u);

  ASSERT_TRUE(tool->onHandleActionSelected(vertexHandleAt({60, 10}), makeValue<DeleteBranchHandleAction>(QPointF(60, 10))));
  ASSERT_TRUE(tool->state().as<SelectBranchToRemovePolygonToolState>());
  Value<Handle> towardBranch;
  for (const auto& h : tool->state()->handles()) {
    if (h.as<Polyline2dVertexSelectionHandle>()->fields().vertex == QPointF(90, 10)) towardBranch = h;
  }
  ASSERT_TRUE(towardBranch);
  ASSERT_TRUE(tool->onHandleTap(towardBranch));
  ASSERT_TRUE(tool->state().as<SelectedPolygonToolState>());
  EXPECT_EQ(vertices(), (std::vector<Offset>{{10, 10}, {60, 10}, {60, 60}}));
  expectNoDanglingSides(*polygonState().polygon());

  // Deleting a vertex of the ring leaves no side to it.
  ASSERT_TRUE(tool->onHandleActionSelected(vertexHandleAt({60, 60}), makeValue<DeleteHandleAction>()));
  ASSERT_TRUE(tool->state().as<SelectedPolygonToolState>());
  expectNoDanglingSides(*polygonState().polygon());
}

TEST_F(PolygonToolTest, ControlKeepsAClickOffOtherVerticesAndASingleLineNeverSnapsToItself) {
  settings.savePolygonPointPlacementMode(PolygonPointPlacementMode::mouse);
  const auto other = figureOf(Polyline2d::fromVerticesPositionsList(true, {{50, 50}, {90, 50}, {90, 90}}), "other");
  make({other});
  editor->onFigureCreateRequested(typeid(PolygonFigure));
  click({10, 10});
  click({45, 45});  // within 10 pixels of (50, 50): snapped
  held.control = true;
  click({88, 52});  // near (90, 50), but Control is held
  held.control = false;
  click({12, 12});  // near the own first vertex: a single line adds a vertex
  EXPECT_EQ(vertices(), (std::vector<Offset>{{10, 10}, {50, 50}, {88, 52}, {12, 12}}));
  EXPECT_TRUE(tool->state().as<AddingSegmentPolygonToolState>());
}

TEST_F(PolygonToolTest, DuplicatesAwayFromTheImageBorderAndRespectsTheLimit) {
  auto c = config();
  c.maxFigures = 3;
  make({}, c, true);
  // Touches the right and bottom border of the 100 × 100 image: the copy goes up and left.
  edit(figureOf(Polyline2d::fromVerticesPositionsList(true, {{60, 60}, {100, 60}, {100, 100}}), "edited"));
  ASSERT_TRUE(tool->onKeyEvent({EditorKeyEvent::Kind::down, 0x64}, {0x200000106}));  // Command+D
  ASSERT_TRUE(platform::testing::waitUntil([&] { return editor->state().figures.size() == 1; }));
  EXPECT_EQ(vertices(), (std::vector<Offset>{{44, 44}, {84, 44}, {84, 84}}));
  EXPECT_NE(polygonState().polygonFigure().uid(), "edited");
  // D alone is not a shortcut.
  EXPECT_FALSE(tool->onKeyEvent({EditorKeyEvent::Kind::down, 0x64}, {}));

  ASSERT_TRUE(tool->onToolActionSelected(makeValue<PolygonToolActionDuplicate>()));
  ASSERT_TRUE(platform::testing::waitUntil([&] { return editor->state().figures.size() == 2; }));
  // Three polygons now: a further duplicate does nothing.
  ASSERT_TRUE(tool->onToolActionSelected(makeValue<PolygonToolActionDuplicate>()));
  platform::testing::pumpEvents(20);
  EXPECT_EQ(editor->state().figures.size(), 2u);
}

}  // namespace
}  // namespace annotation_editor

namespace annotation_editor {
namespace {

TEST_F(PolygonToolTest, CurveJointsStaySmoothWhileDraggingAndSnapStraightOnRelease) {
  make({}, config(Polyline2dType::singleLineOpen));
  edit(figureOf(Polyline2d::fromVerticesPositionsList(false, {{0, 0}, {6, 0}, {12, 0}}), "edited"));
  const auto polygon = polygonState().polygon();
  const auto curved = polygon->setEdgesCurves({{polygon->sidesList()[0], ostrel_common::Polyline2dEdgeCurve{{2, 0}, {4, 0}}},
                                               {polygon->sidesList()[1], ostrel_common::Polyline2dEdgeCurve{{8, 0}, {10, 0}}}});
  auto start = [&] {
    tool->restoreState(makeValue<EdgesSelectedPolygonToolState>(
        EdgesSelectedPolygonToolState::Pipeline{}, true, figureOf(curved, "edited"),
        std::make_shared<const EdgesSelectedPolygonToolState::Edges>(curved->sidesList())));
  };
  auto cp2OfFirst = [&]() -> Value<Handle> {
    for (const auto& h : tool->state()->handles()) {
      if (const auto* c = h.as<Polyline2dCurveHandle>();
          c && c->fields().side == CurveSide::cp2 && c->fields().edgeStart == QPointF(0, 0)) {
        return h;
      }
    }
    return {};
  };
  auto curveOf = [&](std::size_t i) { return *polygonState().polygon()->sidesList()[i].curve; };

  start();
  ASSERT_TRUE(cp2OfFirst());
  ASSERT_TRUE(tool->onHandleMoved(cp2OfFirst(), PointerType::primary, {0, 2}));
  // The neighbour's control point turns to stay opposite, keeping its length of 2.
  EXPECT_EQ(curveOf(0).cp2, (Offset{4, 2}));
  EXPECT_NEAR(curveOf(1).cp1.x, 6 + std::sqrt(2.0), 1e-9);
  EXPECT_NEAR(curveOf(1).cp1.y, -std::sqrt(2.0), 1e-9);
  EXPECT_EQ(curveOf(1).cp2, (Offset{10, 0}));
  ASSERT_TRUE(tool->onHandleMoveFinished(cp2OfFirst()));
  EXPECT_FALSE(tool->state().as<EdgesSelectedPolygonToolState>()->activeSmoothLink());

  // Control drags the point alone; released 5.7 degrees off the line, it snaps straight.
  start();
  held.control = true;
  ASSERT_TRUE(tool->onHandleMoved(cp2OfFirst(), PointerType::primary, {0, 0.2}));
  EXPECT_EQ(curveOf(1).cp1, (Offset{8, 0}));
  held.control = false;
  ASSERT_TRUE(tool->onHandleMoveFinished(cp2OfFirst()));
  EXPECT_NEAR(curveOf(0).cp2.x, 6 - std::hypot(2.0, 0.2), 1e-9);
  EXPECT_NEAR(curveOf(0).cp2.y, 0, 1e-9);
  EXPECT_TRUE(polygonState().storeToUndoRedo());
}

}  // namespace
}  // namespace annotation_editor

namespace annotation_editor {
namespace {

TEST_F(PolygonToolTest, ABlockedPolygonStaysActiveAndShortOrUnchangedBurstsAreNotReported) {
  auto c = config();
  c.overlapsAllowed = false;
  c.maxFigures = 2;
  const auto cover = figureOf(Polyline2d::fromVerticesPositionsList(true, {{0, 0}, {100, 0}, {100, 100}, {0, 100}}), "cover");
  make({cover}, c);
  EXPECT_TRUE(tool->canAddMoreFigures());
  edit(figureOf(Polyline2d::fromVerticesPositionsList(true, {{10, 10}, {20, 10}, {20, 20}}), "inside"));
  const auto* blocked = tool->state().as<SelectedPolygonToolState>();
  ASSERT_TRUE(blocked && blocked->hasBlockingIssue());
  EXPECT_FALSE(tool->canAddMoreFigures());
  const auto before = tool->state();
  tool->activate(figureOf(Polyline2d::fromVerticesPositionsList(true, {{50, 50}, {60, 50}, {60, 60}}), "another"));
  EXPECT_TRUE(tool->state().sameObject(before));

  // Activated and left without a change: nothing to report, however long it took.
  make();
  edit(figureOf(Polyline2d::fromVerticesPositionsList(true, {{10, 10}, {20, 10}, {20, 20}}), "kept"));
  nowMs += 3000;
  tool->onDeactivated();
  // Changed within 99 ms: too short to report.
  tool->activate(figureOf(Polyline2d::fromVerticesPositionsList(true, {{10, 10}, {20, 10}, {20, 20}}), "kept"));
  const auto handle = vertexHandleAt({20, 20});
  ASSERT_TRUE(tool->onHandleMoved(handle, PointerType::primary, {40, 40}));
  nowMs += 99;
  ASSERT_TRUE(tool->onHandleMoveFinished(vertexHandleAt({60, 60})));
  tool->onDeactivated();
  EXPECT_TRUE(reports.empty());
}

}  // namespace
}  // namespace annotation_editor
