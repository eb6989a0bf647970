#include "annotation_editor/src/tools/lidar_cuboid/bloc/lidar_cuboid_tool_cubit.h"

#include <gtest/gtest.h>

#include <functional>
#include <typeindex>

#include "annotation_editor/src/lidar/lidar_universal_editor_cubit.h"
#include "annotation_editor/src/lidar/testing/lidar_fixtures.h"
#include "annotation_editor/src/lidar/utils/editor_handles_mesh_manager.h"
#include "annotation_editor/src/testing/test_tools.h"
#include "platform/async/fake_time.h"
#include "platform/testing/qt_test_env.h"
#include "platform/testing/task_runner.h"

namespace annotation_editor {
namespace {

using namespace annotation_editor::testing;
using Category = CuboidDocumentMutationCategory;
using Application = CuboidDocumentMutationApplication;

const LidarFrameKey F1 = frameKey(1), F2 = frameKey(2), F3 = frameKey(3);

// The points-selection sub-tool: the test says when points are selected.
class FakePointsSelection : public CuboidPointsSelection {
 public:
  struct State : ClonableToolState<State, ToolCubitState> {
    // Every publication is a new state, as a fresh activation of the real sub-tool is.
    State(bool selected, Value<Figure> figure, int serial)
        : ClonableToolState({}, {}), selected(selected), figure(std::move(figure)), serial(serial) {}
    bool selected;
    Value<Figure> figure;
    int serial;

   protected:
    bool sameFields(const ValueObject& other) const override { return serial == sameClass<State>(other).serial; }
  };
  class Tool : public FigureToolCubit {
   public:
    Tool() : FigureToolCubit(makeValue<State>(false, Value<Figure>(), 0)) {}
    void activate(const Value<Figure>&) override {}
    void onDeactivated() override { publish(false, {}); }
    void select(Value<Figure> figure) { publish(true, std::move(figure)); }
    void publish(bool selected, Value<Figure> figure) { emit(makeValue<State>(selected, std::move(figure), ++serial_)); }

   private:
    int serial_ = 0;
  };

  FigureToolCubit& tool() override { return subTool; }
  void activateForPlacement(const LidarSequence&) override {
    ++activations;
    subTool.publish(false, {});
  }
  bool hasPointsSelected(const ToolCubitState& s) const override { return static_cast<const State&>(s).selected; }
  Value<Figure> selectionFigure(const ToolCubitState& s) const override { return static_cast<const State&>(s).figure; }

  Tool subTool;
  int activations = 0;
};

PointCloudCuboid cuboidAtX(double x) { return entry({.x = x}).cuboid(); }

class CuboidToolTest : public platform::testing::QtTest {
 protected:
  platform::FakeClock clock;
  platform::FakeTimerService timers{clock};
  LidarSequence sequence{{{F1, 30}, {F2, 30}, {F3, 30}}, {F1, F2, F3}};
  CuboidTrack trackA = cuboidTrack("a", {{F1, entry({.x = 0})}, {F2, entry({.x = 0})}});
  std::shared_ptr<FakePointsSelection> points = std::make_shared<FakePointsSelection>();
  int fits = 0;
  std::vector<QUuid> fitUids;
  std::vector<CuboidTrackEditingMode> fitModes;
  std::optional<ostrel_common::CuboidRaycastInfo> pick;
  std::vector<ostrel_common::AnalyticsEvent> events;
  std::shared_ptr<LidarCuboidToolCubit> tool;
  std::unique_ptr<LidarUniversalEditorCubit> editor;
  std::vector<CuboidDocumentCommit> commits;
  std::vector<PendingCuboidDocumentMutationBatch> batches;
  platform::Subscription commitSubscription;
  platform::Subscription batchSubscription;

  void make(bool readOnly = false, std::vector<Value<Figure>> figures = {}) {
    LidarCuboidToolCubit::Config config;
    config.sequence = sequence;
    config.activeFrame = F1;
    config.availableObjects = {AnnotationObject::fromNames("car", "cars")};
    config.isReadOnly = readOnly;
    config.pointsSelection = points;
    config.fitSelectionPreview = [this](const LidarFrameKey&, const LidarCuboidInstanceFigure&, const ToolCubitState&,
                                        CuboidTrackEditingMode mode, const QUuid& uid) {
      ++fits;
      fitModes.push_back(mode);
      fitUids.push_back(uid);
      return std::optional<PointCloudCuboid>(cuboidAtX(42));
    };
    config.pickCuboidAt = [this](QPointF) { return pick; };
    config.onAnalyticsEvent = [this](const ostrel_common::AnalyticsEvent& e) { events.push_back(e); };
    config.timers = &timers;
    tool = std::make_shared<LidarCuboidToolCubit>(std::move(config));
    if (figures.empty()) figures = {Value<Figure>(trackA)};
    editor = std::make_unique<LidarUniversalEditorCubit>(
        F1, std::vector<std::shared_ptr<EditorActionCubit>>{}, FigureTools{{typeid(LidarCuboidInstanceFigure), tool}},
        std::move(figures), sequence, FigureList(), std::vector<std::shared_ptr<NonFigureToolCubit>>{}, nullptr, nullptr,
        timers);
    commitSubscription = editor->cuboidDocumentCommits().listen([this](const CuboidDocumentCommit& c) { commits.push_back(c); });
    batchSubscription =
        tool->documentMutationBatches().listen([this](const PendingCuboidDocumentMutationBatch& b) { batches.push_back(b); });
  }

  void TearDown() override {
    if (editor) editor->close();
    if (tool) tool->close();
  }

  template <typename S>
  const S* stateAs() const {
    return tool->state().as<S>();
  }
  CuboidTrack track() const { return tool->cuboidState().track(); }
  double xAt(const LidarFrameKey& key) const { return findFrame(track()->data().framesToCuboids, key)->cuboid().frameBasedPx(); }
  BaseEditingLidarCuboidToolStateCallbacksHandler& handler() const {
    return dynamic_cast<BaseEditingLidarCuboidToolStateCallbacksHandler&>(*tool->getCurrentStateCallbackHandler());
  }

  static CuboidTrack movedTo(const CuboidTrack& t, const LidarFrameKey& key, double x) {
    auto data = t->data();
    for (auto& e : data.framesToCuboids) {
      if (e.first == key) e.second = entry({.x = x});
    }
    return t->copyWith(std::move(data));
  }

  // What a finished drag of the active cuboid does: one history entry, then the new state.
  void drag(double x) {
    const auto& s = dynamic_cast<const EditingLidarCuboidToolCubitState&>(tool->cuboidState());
    auto& builder = handler().dragChangeBuilder();
    builder.captureInitialState(s.track()->data().framesToCuboids, {s.activeFrame()});
    const auto moved = movedTo(s.track(), s.activeFrame(), x);
    tool->changesHistory().changeAdded(builder.createChange(moved->data().framesToCuboids));
    tool->publish(tool->withHistoryEntryAdded(s, moved));
  }

  // What a key nudge does: the cuboid moves at once, the entry waits for the keys to go quiet.
  void nudge(double x) {
    const auto& s = tool->cuboidState();
    auto& debouncer = handler().keyboardDebouncer();
    debouncer.onKeyboardChange(s.track()->data().framesToCuboids, [&s] {
      return getAffectedFrames(s.activeFrame(), s.changesScope(), *s.track());
    });
    tool->publish(s.copyWith({.figure = movedTo(s.track(), s.activeFrame(), x)}));
    debouncer.scheduleAutoFinalization([this](const KeyboardChangeDebouncer::Finalizer& finalize) {
      tool->applyKeyboardChange(finalize(track()->data().framesToCuboids));
    });
  }

  bool select(const Value<ToolAction>& action) { return editor->onToolActionSelected(action); }
  static EditorKeyEvent down(LogicalKey key) { return {EditorKeyEvent::Kind::down, key}; }
};

template <typename T>
std::vector<std::type_index> actionTypes(const T& state) {
  std::vector<std::type_index> out;
  for (const auto& a : state.toolActions()) out.push_back(a.type());
  return out;
}

TEST_F(CuboidToolTest, ActivationOpensEditingPlacementOrViewOnlyAndClearsTheHistory) {
  make();
  ASSERT_TRUE(editor->onFigureActivated(Value<Figure>(trackA)));
  const auto* editing = stateAs<ChangingPositionLidarCuboidToolCubitState>();
  ASSERT_TRUE(editing);
  EXPECT_FALSE(editing->canUndo());
  ASSERT_TRUE(editing->activeCuboid());
  const std::vector<std::type_index> legacyOrder{
      typeid(CloneTrackCuboidToolAction), typeid(DeleteTrackLidarCuboidToolAction),
      typeid(RemoveCuboidFromFrameLidarCuboidToolAction), typeid(SwitchToRotationLidarCuboidToolAction),
      typeid(SwitchToChangingPositionLidarCuboidToolAction), typeid(SwitchToFaceMovementLidarCuboidToolAction),
      typeid(CopyToAllPreviousFramesToolAction), typeid(CopyToPreviousFrameToolAction), typeid(CopyToNextFrameToolAction),
      typeid(CopyToAllNextFramesToolAction), typeid(AlignWithGroundCuboidToolAction),
      typeid(AlignWithGroundFromOtherCuboidToolAction), typeid(AlignWithZFromOtherCuboidToolAction),
      typeid(ChangeActiveFrameLidarCuboidToolAction), typeid(ChangeCategoryLidarCuboidToolAction),
      typeid(ChangeScopeCuboidToolAction), typeid(ToolActionDone), typeid(ToggleSizeLockCuboidToolAction),
      typeid(EditCuboidDimensionsToolAction), typeid(EditCuboidTrackingUidToolAction),
      typeid(ConvertToKeyFrameTrackCuboidToolAction), typeid(LidarToolActionUndo), typeid(LidarToolActionRedo)};
  EXPECT_EQ(actionTypes(*editing), legacyOrder);
  drag(1);
  ASSERT_TRUE(stateAs<EditingLidarCuboidToolCubitState>()->canUndo());

  // Leaving and coming back on a frame without a cuboid: placement on that track, nothing to undo.
  ASSERT_TRUE(editor->onToolActionOptionSelected(makeValue<ChangeActiveFrameLidarCuboidToolAction>(), F3));
  const auto* placing = stateAs<InitialPlacementWithPointCloudLidarCuboidToolCubitState>();
  ASSERT_TRUE(placing);
  EXPECT_EQ(placing->activeFrame(), F3);
  EXPECT_EQ(placing->track()->uid(), "a");
  EXPECT_EQ(points->activations, 1);

  tool->onDeactivated();
  ASSERT_TRUE(stateAs<DeactivatedLidarCuboidToolCubitState>());
  EXPECT_TRUE(tool->allFramesWithData().empty());
  tool->activate(Value<Figure>(trackA));
  EXPECT_FALSE(stateAs<EditingLidarCuboidToolCubitState>()->canUndo());
  EXPECT_FALSE(stateAs<EditingLidarCuboidToolCubitState>()->canRedo());
}

TEST_F(CuboidToolTest, ViewOnlyShowsTheTrackWithoutEditing) {
  make(true);
  EXPECT_FALSE(tool->canAddMoreFigures());
  for (const auto& frame : {F1, F3}) {
    tool->onDeactivated();
    editor->onToolActionOptionSelected(makeValue<ChangeActiveFrameLidarCuboidToolAction>(), frame);
    tool->activate(Value<Figure>(trackA));
    const auto* viewOnly = stateAs<ViewOnlyLidarCuboidToolCubitState>();
    ASSERT_TRUE(viewOnly);
    EXPECT_EQ(viewOnly->activeFrameCuboid().has_value(), frame == F1);
    EXPECT_FALSE(viewOnly->listensToScreenTap());
    EXPECT_EQ(actionTypes(*viewOnly), (std::vector<std::type_index>{typeid(ChangeActiveFrameLidarCuboidToolAction),
                                                                    typeid(ChangeCategoryLidarCuboidToolAction),
                                                                    typeid(ToolActionDone)}));
  }
  EXPECT_FALSE(tool->onKeyEvent(down(logical_keys::digit7), {}));
  EXPECT_TRUE(stateAs<ViewOnlyLidarCuboidToolCubitState>());
}

TEST_F(CuboidToolTest, EveryEditUndoAndRedoLandsInTheDocumentOnceWithConsecutiveRevisions) {
  make();
  ASSERT_TRUE(editor->onFigureActivated(Value<Figure>(trackA)));
  // Two entries recorded before one publication travel as one batch.
  const auto& s = dynamic_cast<const EditingLidarCuboidToolCubitState&>(tool->cuboidState());
  const auto oneStep = movedTo(s.track(), F1, 1);
  tool->changesHistory().changeAdded(std::make_shared<const CuboidTransformChange>(
      CuboidFrames{{F1, entry({.x = 1})}}, CuboidFrames{{F1, entry({.x = 0})}}));
  tool->changesHistory().changeAdded(std::make_shared<const CuboidTransformChange>(
      CuboidFrames{{F2, entry({.x = 5})}}, CuboidFrames{{F2, entry({.x = 0})}}));
  tool->publish(tool->withHistoryEntryAdded(s, movedTo(oneStep, F2, 5)));
  ASSERT_EQ(batches.size(), 1u);
  EXPECT_EQ(batches[0].mutations.size(), 2u);
  EXPECT_EQ(batches[0].appliedDocumentFrameCount, 2);
  EXPECT_EQ(batches[0].appliedDocumentTrackingUid, kCar);
  ASSERT_EQ(commits.size(), 2u);
  EXPECT_EQ(commits[0].revision(), 1);
  EXPECT_EQ(commits[1].revision(), 2);

  tool->publish(tool->cuboidState().copyWith({}));
  EXPECT_EQ(batches.size(), 1u) << "a state without pending mutations carries no batch";

  ASSERT_TRUE(select(makeValue<LidarToolActionUndo>(LidarToolActionStatus::notActivated)));
  EXPECT_EQ(xAt(F2), 0);
  EXPECT_EQ(xAt(F1), 1);
  ASSERT_TRUE(select(makeValue<LidarToolActionRedo>(LidarToolActionStatus::notActivated)));
  EXPECT_EQ(xAt(F2), 5);
  ASSERT_EQ(commits.size(), 4u);
  EXPECT_TRUE(commits[2].has(Category::undo));
  EXPECT_TRUE(commits[3].has(Category::redo));
  EXPECT_EQ(commits[3].revision(), 4);
  EXPECT_TRUE(stateAs<EditingLidarCuboidToolCubitState>()->canUndo());
  EXPECT_FALSE(stateAs<EditingLidarCuboidToolCubitState>()->canRedo());

  // Undo back to before the first edit leaves nothing to undo, and no second commit of it.
  select(makeValue<LidarToolActionUndo>(LidarToolActionStatus::notActivated));
  select(makeValue<LidarToolActionUndo>(LidarToolActionStatus::notActivated));
  select(makeValue<LidarToolActionUndo>(LidarToolActionStatus::notActivated));
  EXPECT_EQ(commits.size(), 6u);
  EXPECT_EQ(xAt(F1), 0);
  EXPECT_FALSE(stateAs<EditingLidarCuboidToolCubitState>()->canUndo());
}

TEST_F(CuboidToolTest, KeyNudgesBecomeOneEntry300MsAfterTheLastKeyOrWhenAnotherEditStarts) {
  make();
  ASSERT_TRUE(editor->onFigureActivated(Value<Figure>(trackA)));
  nudge(0.025);
  nudge(0.05);
  EXPECT_TRUE(commits.empty());
  timers.advance(std::chrono::milliseconds(299));
  EXPECT_TRUE(commits.empty());
  timers.advance(std::chrono::milliseconds(1));
  ASSERT_EQ(commits.size(), 1u);
  EXPECT_EQ(xAt(F1), 0.05);

  // A drag started inside the debounce time first records the nudge on its own.
  nudge(0.075);
  tool->onHandle3dMoveStarts(tool->state()->handles().front(), QVector3D());
  EXPECT_EQ(commits.size(), 2u);
  drag(1);
  EXPECT_EQ(commits.size(), 3u);
  timers.advance(std::chrono::milliseconds(400));
  EXPECT_EQ(commits.size(), 3u) << "never recorded twice";

  ASSERT_TRUE(select(makeValue<LidarToolActionUndo>(LidarToolActionStatus::notActivated)));
  EXPECT_EQ(xAt(F1), 0.075);

  // Finishing with a nudge still pending hands it to the document first, once.
  nudge(2);
  platform::testing::run(editor->onFigureToolFinished(true));
  ASSERT_EQ(commits.size(), 5u);
  EXPECT_EQ(timers.pendingCount(), 0u);
  EXPECT_TRUE(stateAs<DeactivatedLidarCuboidToolCubitState>());
  const auto kept = editor->lidarState().allCuboidFigures();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(findFrame(kept[0]->data().framesToCuboids, F1)->cuboid().frameBasedPx(), 2);
}

TEST_F(CuboidToolTest, TransactionsWaitForPendingNudgesToReachTheDocument) {
  make();
  ASSERT_TRUE(editor->onFigureActivated(Value<Figure>(trackA)));
  nudge(3);
  EXPECT_TRUE(tool->prepareForCuboidDocumentTransaction());
  ASSERT_EQ(commits.size(), 1u);
  tool->changesHistory().changeAdded(std::make_shared<const CuboidTransformChange>(
      CuboidFrames{{F1, entry({.x = 4})}}, CuboidFrames{{F1, entry({.x = 3})}}));
  EXPECT_FALSE(tool->prepareForCuboidDocumentTransaction()) << "a recorded edit not yet published";
  EXPECT_EQ(tool->takePendingDocumentMutations().size(), 1u);
  EXPECT_TRUE(tool->prepareForCuboidDocumentTransaction());

  // Leaving the tool never drops a recorded edit that was not published yet.
  tool->changesHistory().changeAdded(std::make_shared<const CuboidTransformChange>(
      CuboidFrames{{F1, entry({.x = 5})}}, CuboidFrames{{F1, entry({.x = 4})}}));
  platform::testing::run(editor->onFigureToolFinished(true));
  EXPECT_EQ(commits.size(), 2u);
}

TEST_F(CuboidToolTest, ModeKeysSwitchEditingStatesAndPlacementsSwallowThem) {
  make();
  ASSERT_TRUE(editor->onFigureActivated(Value<Figure>(trackA)));
  EXPECT_TRUE(tool->onKeyEvent(down(logical_keys::digit7), {}));
  const auto* rotating = stateAs<RotatingLidarCuboidToolCubitState>();
  ASSERT_TRUE(rotating);
  ASSERT_EQ(rotating->handles().size(), 3u);
  EXPECT_FALSE(rotating->handleInteractionInProgress());
  // While one ring is dragged it stays current and the other two step back.
  const auto dragging = rotating->copyWith({.activeHandleUid = Nullable<std::string>(std::string("LeftAxisRotateObject3dHandleLidar"))});
  std::vector<HandleStatusInSimilarHandlesGroup> statuses;
  for (const auto& h : dragging->handles()) statuses.push_back(h.as<LidarHandle>()->statusInGroup());
  EXPECT_EQ(statuses, (std::vector<HandleStatusInSimilarHandlesGroup>{HandleStatusInSimilarHandlesGroup::otherActive,
                                                                      HandleStatusInSimilarHandlesGroup::currentActive,
                                                                      HandleStatusInSimilarHandlesGroup::otherActive}));
  EXPECT_TRUE(dragging->handleInteractionInProgress());
  EXPECT_EQ(dragging->handles()[0]->uid(), "ForwardAxisRotateObject3dHandleLidar");
  EXPECT_FALSE(tool->onKeyEvent(down(logical_keys::digit7), {})) << "7 while rotating is not taken";
  EXPECT_TRUE(select(makeValue<SwitchToRotationLidarCuboidToolAction>(LidarToolActionStatus::activated)));
  EXPECT_TRUE(stateAs<RotatingLidarCuboidToolCubitState>());
  EXPECT_TRUE(tool->onKeyEvent(down(logical_keys::digit9), {}));
  const auto* faces = stateAs<MovingFacesLidarCuboidToolCubitState>();
  ASSERT_TRUE(faces);
  ASSERT_EQ(faces->handles().size(), 6u);
  const auto faceDrag = faces->copyWith({.activeHandleUid = Nullable<std::string>(std::string("MoveFace3dHandleLidarTopFace"))});
  for (const auto& h : faceDrag->handles()) {
    EXPECT_EQ(h.as<LidarHandle>()->statusInGroup(), HandleStatusInSimilarHandlesGroup::otherActive)
        << "no face is drawn during a face drag";
  }
  for (const auto& action : faces->toolActions()) {
    if (const auto* sw = action.as<SwitchToFaceMovementLidarCuboidToolAction>()) {
      EXPECT_EQ(sw->status(), LidarToolActionStatus::activated);
    }
    EXPECT_FALSE(action.as<ChangeScopeCuboidToolAction>()) << "resizing reaches every unlocked frame";
  }
  EXPECT_TRUE(select(makeValue<SwitchToChangingPositionLidarCuboidToolAction>(LidarToolActionStatus::notActivated)));
  EXPECT_TRUE(stateAs<ChangingPositionLidarCuboidToolCubitState>());

  // Placing from a reference cuboid: the mode keys are taken and change nothing.
  const auto& s = dynamic_cast<const EditingLidarCuboidToolCubitState&>(tool->cuboidState());
  tool->transitionToEditingStateForUndoRedo(makeValue<InitialPlacementWithReferenceCuboidLidarCuboidToolCubitState>(
      s.context(), s.track(), EditingStateFields{}, cuboidAtX(7)));
  const auto before = tool->state();
  EXPECT_TRUE(tool->onKeyEvent(down(logical_keys::digit7), {}));
  EXPECT_TRUE(tool->onKeyEvent(down(logical_keys::keyC), {}));
  EXPECT_EQ(tool->state(), before);
}

// The scene draws every handle the tool publishes on the active frame, and a hit on any drawn
// handle leads back to the very handle the tool published.
TEST_F(CuboidToolTest, SceneDrawsAndPicksThePublishedHandlesOfEveryMode) {
  make();
  ASSERT_TRUE(editor->onFigureActivated(Value<Figure>(trackA)));
  Editor3dContentInteractionsCubit interactions;
  EditorHandlesMeshManager scene({F1, F2, F3}, interactions, {F1});
  for (const auto key : {logical_keys::digit8, logical_keys::digit7, logical_keys::digit9}) {
    tool->onKeyEvent(down(key), {});
    std::vector<Value<Handle3d>> published;
    for (const auto& h : tool->state()->handles()) published.push_back(h.cast<Handle3d>());
    ASSERT_FALSE(published.empty());
    scene.replaceAllHandles(published);
    ASSERT_EQ(scene.handleObjectsByFrame().size(), 1u);
    EXPECT_EQ(scene.handleObjectsByFrame()[0].first, F1);
    const auto& drawn = scene.handleObjectsByFrame()[0].second;
    ASSERT_EQ(drawn.size(), published.size());
    for (std::size_t i = 0; i < drawn.size(); ++i) {
      EXPECT_TRUE(drawn[i].first == published[i]) << published[i]->uid();
      // Every tagged part of the drawing (move pairs tag their arrows, not the pair) picks it.
      int tagged = 0;
      std::function<void(const platform::scene3d::Object3D&)> visit = [&](const platform::scene3d::Object3D& o) {
        if (const auto picked = EditorHandlesMeshManager::handleOf(o)) {
          ++tagged;
          EXPECT_TRUE(picked->sameObject(published[i])) << published[i]->uid();
        }
        for (const auto& child : o.children()) visit(*child);
      };
      visit(*drawn[i].second);
      EXPECT_GT(tagged, 0) << published[i]->uid();
    }
  }
}

TEST_F(CuboidToolTest, ScopeOptionsSetTheChangesScope) {
  make();
  ASSERT_TRUE(editor->onFigureActivated(Value<Figure>(trackA)));
  const auto action = makeValue<ChangeScopeCuboidToolAction>(ChangeScopeFields{});
  ASSERT_TRUE(editor->onToolActionOptionSelected(action, CuboidScopeMenuOption::allFrames));
  EXPECT_TRUE(std::holds_alternative<AllFramesChangesScope>(tool->cuboidState().changesScope()));
  editor->onToolActionOptionSelected(action, SpecifiedFramesChangesScope{{1, 2, 3, 7}});
  const auto& scope = tool->cuboidState().changesScope();
  ASSERT_TRUE(std::holds_alternative<SpecifiedFramesChangesScope>(scope));
  for (const auto& a : tool->state()->toolActions()) {
    if (const auto* sc = a.as<ChangeScopeCuboidToolAction>()) {
      EXPECT_EQ(sc->fields().specifiedFramesText, "1-3, 7");
      EXPECT_EQ(sc->fields().trackFrameIndices, (std::vector<std::int64_t>{1, 2}));
    }
  }
  editor->onToolActionOptionSelected(action, CuboidScopeMenuOption::specificFrames);
  EXPECT_TRUE(std::holds_alternative<SpecifiedFramesChangesScope>(tool->cuboidState().changesScope()))
      << "specific frames only opens the popup";
}

TEST_F(CuboidToolTest, SelectionPreviewIsFittedOncePerSelectionAndKeepsItsUid) {
  make();
  editor->onFigureCreateRequested(typeid(LidarCuboidInstanceFigure), std::string("cuboid_key_frames"));
  ASSERT_TRUE(stateAs<InitialPlacementWithPointCloudLidarCuboidToolCubitState>());
  EXPECT_FALSE(stateAs<InitialPlacementWithPointCloudLidarCuboidToolCubitState>()->previewCuboid());

  const auto selection = Value<Figure>(cuboidTrack("selection", {}));
  points->subTool.select(selection);
  const auto* placing = stateAs<InitialPlacementWithPointCloudLidarCuboidToolCubitState>();
  ASSERT_TRUE(placing && placing->previewCuboid());
  EXPECT_EQ(placing->previewCuboid()->frameBasedPx(), 42);
  tool->publish(placing->copyWith({}));
  EXPECT_EQ(fits, 1) << "same selection, frame and track";
  EXPECT_EQ(tool->cuboidState().selectionPreviewCuboid()->frameBasedPx(), 42);

  points->subTool.onDeactivated();
  EXPECT_FALSE(stateAs<InitialPlacementWithPointCloudLidarCuboidToolCubitState>()->previewCuboid());
  points->subTool.select(Value<Figure>(cuboidTrack("selection-2", {})));
  ASSERT_EQ(fits, 2);
  EXPECT_EQ(fitUids[0], fitUids[1]) << "the uid is reserved for the whole placement";
  EXPECT_EQ(fitUids[0].version(), QUuid::Time);
  EXPECT_EQ(fitModes[0], CuboidTrackEditingMode::keyFrames) << "a new track takes the chosen creation variant";
  EXPECT_TRUE(tool->cuboidState().track()->data().framesToCuboids.empty());
}

TEST_F(CuboidToolTest, CategoryChangeIsUndoableAndReachesTheDocument) {
  make();
  ASSERT_TRUE(editor->onFigureActivated(Value<Figure>(trackA)));
  editor->onFigureWithDownstreamClassificationsObjectChangeRequested(AnnotationObject::fromNames("truck", "trucks"));
  EXPECT_EQ(track()->data().annotationObject->objectName, "truck");
  EXPECT_EQ(track()->data().framesToCuboids[1].second.cuboid().label(), "truck");
  ASSERT_EQ(commits.size(), 1u);
  EXPECT_TRUE(commits[0].has(Category::objectIdentity));
  select(makeValue<LidarToolActionUndo>(LidarToolActionStatus::notActivated));
  EXPECT_EQ(track()->data().annotationObject->objectName, "car");
  EXPECT_EQ(commits.size(), 2u);
}

TEST_F(CuboidToolTest, BatchesRestrictTheTrackAndReplayCompoundsInOrder) {
  make();
  ASSERT_TRUE(editor->onFigureActivated(Value<Figure>(trackA)));
  // Placing at F3 interpolated F2; the undo replays the two children in reverse.
  auto placement = std::make_shared<const FrameCuboidAdditionRemovalChange>(F3, std::nullopt, entry({.x = 3}),
                                                                            track()->classificationResults(),
                                                                            track()->classificationResults());
  auto interpolation = std::make_shared<const CuboidTransformChange>(CuboidFrames{{F2, entry({.x = 1.5})}},
                                                                     CuboidFrames{{F2, entry({.x = 0})}});
  const auto compound = std::make_shared<const CompoundChange>(std::vector<CuboidChange>{placement, interpolation});
  const auto& s = tool->cuboidState();
  tool->changesHistory().changeAdded(compound);
  tool->publish(tool->withHistoryEntryAdded(s, compound->redo(s.track())));
  ASSERT_EQ(batches.size(), 1u);
  const auto& applied = batches[0].figure->data().framesToCuboids;
  ASSERT_EQ(applied.size(), 2u) << "only the touched frames";
  EXPECT_EQ(applied[0].first, F3);
  EXPECT_EQ(batches[0].appliedDocumentFrameCount, 3);

  select(makeValue<LidarToolActionUndo>(LidarToolActionStatus::notActivated));
  ASSERT_EQ(batches.size(), 2u);
  EXPECT_EQ(batches[1].mutations[0].application, Application::undo);
  const auto& undone = batches[1].figure->data().framesToCuboids;
  ASSERT_EQ(undone.size(), 1u);
  EXPECT_EQ(undone[0].first, F2);
  EXPECT_EQ(undone[0].second.cuboid().frameBasedPx(), 0);
  EXPECT_EQ(commits.size(), 2u);
}

TEST_F(CuboidToolTest, APlacementIsUndoneWithTheAnswersAndTheDocumentSeesOnlyStoredOnes) {
  make();
  ASSERT_TRUE(editor->onFigureActivated(Value<Figure>(trackA)));
  FigureClassificationResult sequenceAnswer;
  FigureClassificationResult frameAnswer;
  frameAnswer.frameKeyString = F3.key;
  const auto before = track();
  const auto answersAfter = makeClassificationList({sequenceAnswer, frameAnswer});

  // A brand-new track: nothing of it was in the document.
  EXPECT_TRUE(classificationsBeforeNewFramePlacement(*cuboidTrack("new", {{F3, entry({})}}), F3)->empty());
  const auto withAnswers = before->copyWith(std::nullopt, answersAfter);
  EXPECT_EQ(*classificationsBeforeNewFramePlacement(*withAnswers, F3), ClassificationForest{sequenceAnswer});

  const auto placed = entry({.x = 3});
  const auto interpolation = std::make_shared<const CuboidTransformChange>(CuboidFrames{{F2, entry({.x = 1.5})}},
                                                                           CuboidFrames{{F2, entry({.x = 0})}});
  ASSERT_TRUE(tool->recordNewFramePlacement(F3, std::nullopt, placed, interpolation, before->classificationResults(),
                                            makeClassificationList(), answersAfter));
  auto data = before->data();
  data.framesToCuboids.set(data.framesToCuboids[1].first, entry({.x = 1.5}));
  data.framesToCuboids.emplace_back(F3, placed);
  tool->publish(tool->withHistoryEntryAdded(tool->cuboidState(), before->copyWith(data, answersAfter)));
  ASSERT_EQ(commits.size(), 1u);

  select(makeValue<LidarToolActionUndo>(LidarToolActionStatus::notActivated));
  EXPECT_EQ(track()->data().framesToCuboids.size(), 2u);
  EXPECT_EQ(xAt(F2), 0);
  EXPECT_TRUE(track()->results().empty());
  EXPECT_EQ(commits.size(), 2u);
}

TEST_F(CuboidToolTest, CloningOpensANewTrackWithItsOwnTrackingUid) {
  make();
  ASSERT_TRUE(editor->onFigureActivated(Value<Figure>(trackA)));
  const auto action = makeValue<CloneTrackCuboidToolAction>(
      true, std::vector<CloneCuboidToolActionOption>{CloneCuboidToolActionOption::entireTrack,
                                                     CloneCuboidToolActionOption::currentFrame});
  ASSERT_TRUE(editor->onToolActionOptionSelected(action, CloneCuboidToolActionOption::currentFrame));
  const auto clone = track();
  EXPECT_NE(clone->uid(), "a");
  ASSERT_EQ(clone->data().framesToCuboids.size(), 1u);
  const auto& entry = clone->data().framesToCuboids.front().second;
  EXPECT_TRUE(entry.cuboid().isKeyFrame());
  EXPECT_NE(clone->data().trackingUid(), trackA->data().trackingUid());
  EXPECT_EQ(entry.creationOrigin(), ostrel_common::DatasetObjectEditionOrigin::cloned);
  ASSERT_EQ(commits.size(), 1u);
  EXPECT_EQ(commits[0].objectMutations().front().kind, CuboidObjectMutationKind::created);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, "lidar_cuboid_clone_used");
  EXPECT_EQ(events[0].properties.at("clone_type"), "currentFrame");

  ASSERT_TRUE(editor->onToolActionOptionSelected(action, CloneCuboidToolActionOption::entireTrack));
  EXPECT_NE(track()->uid(), clone->uid());
  EXPECT_EQ(editor->lidarState().allCuboidFigures().size(), 3u);
}

TEST(CuboidPresetCategoryTest, OnlyAVehiclePresetNamesAnUncategorisedTrack) {
  const std::vector<AnnotationObject> offered{AnnotationObject::fromNames("pedestrian", "pedestrians"),
                                              AnnotationObject::fromNames("Vehicle", "Vehicles")};
  const auto blank = cuboidTrack("t", {{F1, entry({})}}, {}, std::nullopt);
  const auto named = inferObjectFromPresetIfUnset(blank, offered, "VEHICLE.small_vehicle.sedan");
  ASSERT_TRUE(named->data().annotationObject);
  EXPECT_EQ(named->data().annotationObject->objectName, "Vehicle");
  EXPECT_EQ(named->data().framesToCuboids[0].second.cuboid().label(), "Vehicle");
  EXPECT_EQ(inferObjectFromPresetIfUnset(blank, offered, "pedestrian.adult"), blank);
  const auto car = cuboidTrack("c", {{F1, entry({})}});
  EXPECT_EQ(inferObjectFromPresetIfUnset(car, offered, "vehicle.van"), car) << "a category is never replaced";
}

ostrel_common::LidarFrameCuboidData raised(double z, QUuid objectId) {
  ostrel_common::PointCloudCuboid::Fields fields;
  fields.objectId = objectId;
  fields.frameBasedPz = z;
  fields.dx = 4;
  fields.dy = 2;
  fields.dz = 1.5;
  return ostrel_common::LidarFrameCuboidData(ostrel_common::PointCloudCuboid(fields));
}

TEST_F(CuboidToolTest, AlignsWithTheHeightOrGroundOfACuboidPickedByTap) {
  const QUuid truck("eeeeeeee-0000-4000-8000-000000000001");
  const auto other = cuboidTrack("b", {{F1, raised(3, truck)}});
  make(false, {Value<Figure>(trackA), Value<Figure>(other)});
  ASSERT_TRUE(editor->onFigureActivated(Value<Figure>(trackA)));
  const auto worldZ = [this](const LidarFrameKey& key) {
    return findFrame(track()->data().framesToCuboids, key)->cuboid().worldPz();
  };

  ASSERT_TRUE(select(makeValue<AlignWithZFromOtherCuboidToolAction>()));
  ASSERT_TRUE(tool->state()->listensToScreenTap());
  tool->onTap({}, {});
  EXPECT_FALSE(stateAs<EditingLidarCuboidToolCubitState>()->actionThatTriggeredFigureSelection()) << "nothing hit";
  EXPECT_EQ(worldZ(F1), 0);

  pick = ostrel_common::CuboidRaycastInfo{F1, truck};
  select(makeValue<AlignWithZFromOtherCuboidToolAction>());
  tool->onTap({}, {});
  EXPECT_FLOAT_EQ(worldZ(F1), 3) << "the bottoms meet";
  EXPECT_FALSE(tool->state()->listensToScreenTap());
  ASSERT_EQ(commits.size(), 1u);
  select(makeValue<LidarToolActionUndo>(LidarToolActionStatus::notActivated));
  EXPECT_FLOAT_EQ(worldZ(F1), 0);

  // Every frame of the track, but only where the other track has a cuboid.
  select(makeValue<AlignWithGroundFromOtherCuboidToolAction>(true));
  tool->onTap({}, {});
  EXPECT_FLOAT_EQ(worldZ(F1), 3);
  EXPECT_FLOAT_EQ(worldZ(F2), 0);
  EXPECT_FALSE(findFrame(track()->data().framesToCuboids, F1)->creationOrigin()) << "the active frame keeps its origin";
  EXPECT_EQ(commits.size(), 3u);

  select(makeValue<AlignWithZFromOtherCuboidToolAction>());
  ASSERT_TRUE(tool->onKeyEvent(down(logical_keys::escape), {}));
  EXPECT_FALSE(tool->state()->listensToScreenTap());
}

}  // namespace
}  // namespace annotation_editor
