#include "annotation_editor/src/tools/box/direct/box_tool_cubit.h"

#include <gtest/gtest.h>

#include "annotation_editor/src/editor/bloc/editor_cubit.h"
#include "annotation_editor/src/testing/test_tools.h"
#include "annotation_editor/src/tools/cuboid/cuboid_tool_actions.h"
#include "board/src/board/transformations/board_transformation.h"
#include "platform/testing/debug_print_capture.h"
#include "platform/testing/qt_test_env.h"

namespace annotation_editor {
namespace {

using namespace annotation_editor::testing;

QRectF ltrb(double l, double t, double r, double b) { return QRectF(QPointF(l, t), QPointF(r, b)); }

struct BoxToolTest : platform::testing::QtTest {
  BoxToolCubit::Modifiers held;
  double scale = 1;  // screen pixels per board unit
  std::shared_ptr<BoxToolCubit> tool;
  std::unique_ptr<EditorCubit> editor;
  platform::testing::DebugPrintCapture prints;

  void make(std::vector<Value<Figure>> figures = {}, BoxEditorConfig config = BoxEditorConfig::create(true)) {
    tool = std::make_shared<BoxToolCubit>(
        config, PolygonBasedBoxFigureAttributes{}, [this] { return held; },
        [this](EditorCubit&) {
          return board::BoardTransformation(board::Matrix4::scaling(scale),
                                            {QRectF(0, 0, 800, 600), QSizeF(800, 600)});
        });
    editor = std::make_unique<EditorCubit>(emptyEditorState({typeid(BoxFigure)}, std::move(figures)),
                                           std::vector<std::shared_ptr<EditorActionCubit>>{},
                                           FigureTools{{typeid(BoxFigure), tool}},
                                           std::vector<std::shared_ptr<NonFigureToolCubit>>{});
  }
  void TearDown() override {
    platform::testing::pumpEvents(0);
    editor.reset();
    QtTest::TearDown();
  }
  // Edits a box of the rectangle, as the editor's active figure.
  void editBox(const QRectF& rect, BoxAlternatives alternatives = {}) {
    const auto box = BoxFigure::fromRect({}, rect, std::string("edited"), alternatives);
    ASSERT_TRUE(editor->onFigureActivated(box, true));
    ASSERT_TRUE(editing());
  }
  const EditingBoxToolState* editing() const { return tool->state().as<EditingBoxToolState>(); }
  QRectF boxRect() const { return *editing()->boxFigure().rect(); }
  Value<Handle> handleWithUid(const std::string& uid) const {
    for (const auto& h : tool->state()->handles()) {
      if (h->uid() == uid) return h;
    }
    ADD_FAILURE() << "no handle " << uid;
    return {};
  }
  // One drag of a handle through the given accumulated offsets, then its end.
  void drag(const std::string& uid, std::vector<QPointF> offsets, PointerType type = PointerType::primary,
            bool finish = true) {
    const auto h = handleWithUid(uid);
    for (const auto& offset : offsets) ASSERT_TRUE(tool->onHandleMoved(h, type, offset));
    if (finish) ASSERT_TRUE(tool->onHandleMoveFinished(h));
  }
};

TEST_F(BoxToolTest, TwoTapsPlaceANormalisedBoxAndDegenerateTapsAreIgnored) {
  make();
  scale = 2;  // global positions are twice the board positions
  editor->onFigureCreateRequested(typeid(BoxFigure));
  const auto* first = tool->state().as<PlacingFirstCornerBoxToolState>();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->extraInfoList(), (std::vector<Value<ExtraInfo>>{makeValue<BoxCornerPlacementExtraInfo>(
                                        "Tap to place first corner", BoxCornerPlacementStep::first)}));
  EXPECT_FALSE(tool->onKeyEvent({EditorKeyEvent::Kind::down, logical_keys::escape}, {}));

  tool->onTap({200, 100}, {});
  const auto* second = tool->state().as<PlacingSecondCornerBoxToolState>();
  ASSERT_TRUE(second);
  EXPECT_EQ(second->firstCorner(), QPointF(100, 50));
  EXPECT_TRUE(second->storeToUndoRedo());
  // Hovering above and to the left: the preview is normalised with the hover point at the top left.
  tool->onHoverPointerMove({40, 20}, {});
  EXPECT_EQ(tool->state().as<PlacingSecondCornerBoxToolState>()->previewRect(), ltrb(20, 10, 100, 50));
  // Same row, same point: no box, still placing.
  tool->onTap({400, 100}, {});
  tool->onTap({200, 100}, {});
  ASSERT_TRUE(tool->state().as<PlacingSecondCornerBoxToolState>());
  // Escape goes back to the first corner; then the corners in the other order.
  EXPECT_TRUE(tool->onKeyEvent({EditorKeyEvent::Kind::down, logical_keys::escape}, {}));
  ASSERT_TRUE(tool->state().as<PlacingFirstCornerBoxToolState>());
  tool->onTap({300, 300}, {});
  tool->onTap({100, 200}, {});
  ASSERT_TRUE(editing());
  EXPECT_EQ(boxRect(), ltrb(50, 100, 150, 150));
  EXPECT_TRUE(editing()->storeToUndoRedo());
  EXPECT_FALSE(editing()->isMoveMode());

  // Done hands the box to the editor.
  EXPECT_TRUE(editor->onToolActionSelected(makeValue<ToolActionDone>()));
  ASSERT_TRUE(platform::testing::waitUntil([&] { return editor->state().figures.size() == 1; }));
  EXPECT_EQ(editor->state().figures[0].as<BoxFigure>()->rect(), ltrb(50, 100, 150, 150));
  EXPECT_TRUE(tool->state().as<PlacingFirstCornerBoxToolState>());
}

TEST_F(BoxToolTest, EditingOffersItsActionsAndHandles) {
  make({}, BoxEditorConfig::create(false));
  editBox(ltrb(0, 0, 100, 50));
  std::vector<std::string> uids;
  for (const auto& h : editing()->handles()) uids.push_back(h->uid());
  EXPECT_EQ(uids, (std::vector<std::string>{"box_corner_topLeft", "box_corner_topRight", "box_corner_bottomLeft",
                                            "box_corner_bottomRight", "box_edge_top", "box_edge_bottom",
                                            "box_edge_left", "box_edge_right"}));
  EXPECT_EQ(editing()->handles()[3].as<BoxCornerHandle>()->fields().position, QPointF(100, 50));
  EXPECT_EQ(editing()->handles()[3]->handleOrderInUi(), 100);
  // No removal, no boxes to switch between.
  EXPECT_EQ(editing()->toolActions(),
            (std::vector<Value<ToolAction>>{makeValue<ToolActionDone>(true), makeValue<ToolActionToggleMoveMode>(false)}));
  EXPECT_TRUE(tool->onToolActionSelected(makeValue<ToolActionToggleMoveMode>(false)));
  EXPECT_TRUE(editing()->isMoveMode());
  EXPECT_TRUE(editing()->handles()[0].as<BoxCornerHandle>()->fields().isMoveMode);
}

TEST_F(BoxToolTest, HandleDragsFollowTheStartOfTheDrag) {
  struct Case {
    const char* handle;
    QPointF offset;
    bool alt;
    QRectF expected;
  } cases[] = {
      {"box_edge_right", {30, 7}, false, ltrb(0, 0, 130, 50)},
      {"box_edge_right", {30, 7}, true, ltrb(-30, 0, 130, 50)},
      {"box_corner_topLeft", {10, 10}, false, ltrb(10, 10, 100, 50)},
      {"box_corner_topLeft", {10, 10}, true, ltrb(10, 10, 90, 40)},
      {"box_corner_topLeft", {150, 80}, false, ltrb(100, 50, 150, 80)},
      {"box_edge_left", {150, 0}, false, ltrb(100, 0, 150, 50)},
      {"box_edge_top", {0, -20}, true, ltrb(0, -20, 100, 70)},
  };
  for (const auto& c : cases) {
    make();
    editBox(ltrb(0, 0, 100, 50));
    held.alt = c.alt;
    // The updates carry the offset accumulated since the start: only the last one counts.
    drag(c.handle, {c.offset / 2, c.offset}, PointerType::primary, false);
    EXPECT_EQ(boxRect(), c.expected) << c.handle << (c.alt ? " with Alt" : "");
    EXPECT_FALSE(editing()->storeToUndoRedo());
    ASSERT_TRUE(tool->onHandleMoveFinished(handleWithUid(c.handle)));
    EXPECT_TRUE(editing()->storeToUndoRedo());
    EXPECT_EQ(boxRect(), c.expected);
  }
}

TEST_F(BoxToolTest, ControlSnapsMovedSidesToOtherBoxesStrictlyWithinTenPixels) {
  struct Case {
    std::vector<QRectF> others;
    double dragRightTo;
    double expectedRight;
  } cases[] = {
      {{ltrb(104, -20, 200, 80)}, 97, 104},
      {{ltrb(104, -20, 200, 80)}, 93, 93},   // 11 away
      {{ltrb(104, 70, 200, 90)}, 97, 97},    // 20 below: no vertical overlap within 10
      {{ltrb(104, 0, 200, 50), ltrb(96, 0, 200, 50)}, 100, 104},  // equally near: the earlier box
  };
  for (const auto& c : cases) {
    std::vector<Value<Figure>> figures;
    for (std::size_t i = 0; i < c.others.size(); ++i) {
      figures.push_back(BoxFigure::fromRect({}, c.others[i], "other" + std::to_string(i)));
    }
    make(figures);
    editBox(ltrb(0, 0, 100, 50));
    held.control = true;
    drag("box_edge_right", {{c.dragRightTo - 100, 0}});
    EXPECT_EQ(boxRect().right(), c.expectedRight) << c.dragRightTo;
  }
  // At zoom 2 ten screen pixels are five board units.
  make({BoxFigure::fromRect({}, ltrb(104, -20, 200, 80), std::string("other"))});
  scale = 2;
  editBox(ltrb(0, 0, 100, 50));
  held.control = true;
  drag("box_edge_right", {{-3, 0}});
  EXPECT_EQ(boxRect().right(), 97);
}

TEST_F(BoxToolTest, SecondaryButtonMovesTheWholeBoxForOneDrag) {
  make();
  editBox(ltrb(0, 0, 100, 50));
  drag("box_edge_right", {{10, 5}}, PointerType::secondary, false);
  EXPECT_EQ(boxRect(), ltrb(10, 5, 110, 55));
  EXPECT_TRUE(editing()->isMoveMode());
  ASSERT_TRUE(tool->onHandleMoveFinished(handleWithUid("box_edge_right")));
  EXPECT_FALSE(editing()->isMoveMode());

  // A secondary press turns move mode on; its release turns it off through the editor.
  tool->onPointerDown(PointerType::secondary, {}, {});
  EXPECT_TRUE(editing()->isMoveMode());
  tool->onPointerUp(PointerType::secondary, {});
  EXPECT_TRUE(editing()->isMoveMode());  // on the next turn
  EXPECT_TRUE(platform::testing::waitUntil([&] { return !editing()->isMoveMode(); }));
  // In move mode a primary drag of any handle moves the box too.
  tool->onToolActionSelected(makeValue<ToolActionToggleMoveMode>(false));
  drag("box_corner_topLeft", {{-10, -5}});
  EXPECT_EQ(boxRect(), ltrb(0, 0, 100, 50));
  EXPECT_TRUE(editing()->isMoveMode());
}

TEST_F(BoxToolTest, ToggleSwitchesBetweenOriginalAndRefinedBox) {
  make();
  editBox(ltrb(10, 10, 50, 50), {.originalBox = ltrb(0, 0, 60, 60)});
  const auto toggle = [&] {
    for (const auto& a : editing()->toolActions()) {
      if (a.as<ToggleOriginalBoxToolAction>()) return a;
    }
    return Value<ToolAction>();
  };
  ASSERT_TRUE(toggle());
  EXPECT_FALSE(toggle().as<ToggleOriginalBoxToolAction>()->fields().originalShown);
  ASSERT_TRUE(tool->onToolActionSelected(toggle()));
  EXPECT_EQ(boxRect(), ltrb(0, 0, 60, 60));
  EXPECT_EQ(editing()->boxFigure().refinedBox(), ltrb(10, 10, 50, 50));
  EXPECT_TRUE(editing()->storeToUndoRedo());
  EXPECT_TRUE(toggle().as<ToggleOriginalBoxToolAction>()->fields().originalShown);
  ASSERT_TRUE(tool->onToolActionSelected(toggle()));
  EXPECT_EQ(boxRect(), ltrb(10, 10, 50, 50));
  EXPECT_EQ(editing()->boxFigure().originalBox(), ltrb(0, 0, 60, 60));
  EXPECT_FALSE(editing()->boxFigure().isShowingOriginalBox());
}

TEST_F(BoxToolTest, FigureLimitAndABoxlessFigure) {
  make({BoxFigure::fromRect({}, ltrb(0, 0, 1, 1), std::string("a"))}, BoxEditorConfig::create(true, 1));
  EXPECT_FALSE(tool->canAddMoreFigures());
  make({BoxFigure::fromRect({}, ltrb(0, 0, 1, 1), std::string("a"))}, BoxEditorConfig::create(true));
  EXPECT_TRUE(tool->canAddMoreFigures());

  const auto boxless = makeValue<BoxFigure>(std::string("x"), PolygonBasedBoxFigureData{}, PolygonBasedBoxFigureAttributes{});
  tool->activate(boxless);
  EXPECT_TRUE(prints.printed("Editing state should always have a box! Check the code flow for issues"));
  EXPECT_TRUE(editing()->handles().empty());
  EXPECT_FALSE(editing()->canDeactivate().as<CanDeactivateDeactivationResult>()->figure());
}

}  // namespace
}  // namespace annotation_editor
