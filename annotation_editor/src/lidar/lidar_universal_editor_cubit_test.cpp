#include "annotation_editor/src/lidar/lidar_universal_editor_cubit.h"

#include <gtest/gtest.h>

#include "annotation_editor/src/lidar/testing/lidar_fixtures.h"
#include "annotation_editor/src/testing/classification_fixture.h"
#include "annotation_editor/src/testing/test_tools.h"
#include "ostrel_common/models/support/model_errors.h"
#include "platform/async/fake_time.h"
#include "platform/testing/qt_test_env.h"
#include "platform/testing/task_runner.h"

namespace annotation_editor {
namespace {

using namespace annotation_editor::testing;
using Category = CuboidDocumentMutationCategory;

const LidarFrameKey F1 = frameKey(1), F2 = frameKey(2), F3 = frameKey(3);

// A cuboid track tool that publishes what the test tells it to.
class FakeCuboidTool : public FigureToolCubit,
                       public CuboidDocumentTool,
                       public ToolMaintainsFigureWithDownstreamClassifications {
 public:
  FakeCuboidTool() : FigureToolCubit(stateFor({})) {}

  void activate(const Value<Figure>& f) override {
    emit(stateFor(f ? f : Value<Figure>(cuboidTrack("new", {}))));
    if (onActivate) onActivate();
  }
  void onDeactivated() override { emit(stateFor({})); }
  bool onToolActionOptionSelected(const Value<ToolAction>& action, const std::any& option) override {
    if (action.as<ChangeActiveFrameLidarCuboidToolAction>()) frames.push_back(std::any_cast<LidarFrameKey>(option));
    return true;
  }

  // Emits the edited track and then its batch, as the real tool does.
  void edit(const CuboidTrack& track, std::vector<PendingCuboidDocumentMutation> mutations, std::int64_t frameCount) {
    const auto next = stateFor(Value<Figure>(track));
    emit(next);
    batches_.add({next.cast<FigureToolCubitState>(), track, frameCount, std::nullopt, std::move(mutations)});
  }

  platform::Stream<PendingCuboidDocumentMutationBatch> documentMutationBatches() const override { return batches_.stream(); }
  std::vector<PendingCuboidDocumentMutation> takePendingDocumentMutations() override { return std::exchange(pending, {}); }
  bool prepareForCuboidDocumentTransaction() override { return prepared; }
  void updateLidarSequence(const LidarSequence& sequence) override { sequences.push_back(sequence); }

  void replaceObjectAndClearClassifications(const AnnotationObject& object) override { objects.push_back(object); }
  void replaceClassifications(const ClassificationForest& results) override { replaced.push_back(results); }
  std::vector<LidarFrameKey> allFramesWithData() const override { return framesWithData; }

  std::vector<LidarFrameKey> frames;
  std::vector<PendingCuboidDocumentMutation> pending;
  std::vector<LidarSequence> sequences;
  std::vector<AnnotationObject> objects;
  std::vector<ClassificationForest> replaced;
  std::vector<LidarFrameKey> framesWithData;
  bool prepared = true;
  std::function<void()> onActivate;
  platform::StreamController<PendingCuboidDocumentMutationBatch> batches_;

 private:
  static Value<ToolCubitState> stateFor(Value<Figure> f) {
    return classifiedToolState(std::move(f), {makeValue<ChangeActiveFrameLidarCuboidToolAction>()});
  }
};

class LidarUniversalEditorCubitTest : public platform::testing::QtTest {
 protected:
  std::shared_ptr<FakeCuboidTool> cuboids = std::make_shared<FakeCuboidTool>();
  std::shared_ptr<TestFigureTool> other = std::make_shared<TestFigureTool>();
  CuboidTrack trackA = cuboidTrack("a", {{F1, entry({.x = 0})}, {F2, entry({.x = 0})}});
  CuboidTrack trackB = cuboidTrack("b", {{F3, entry({.x = 5})}});
  platform::FakeClock clock;
  platform::FakeTimerService timers{clock};
  LidarSequence sequence{{{F1, 30}, {F2, 30}, {F3, 30}}, {F1, F2, F3}};
  LidarUniversalEditorCubit::GroundAligner aligner = [](const std::vector<LidarSequenceFrame>&,
                                                         LidarUniversalEditorCubit::Points points,
                                                         const SurfaceResolver*) -> QCoro::Task<LidarUniversalEditorCubit::Points> {
    LidarUniversalEditorCubit::Points out;
    for (const auto& p : points) out.push_back(p.copyWith({.z = 7.0}));
    co_return out;
  };

  std::unique_ptr<LidarUniversalEditorCubit> make(std::vector<Value<Figure>> figures) {
    return std::make_unique<LidarUniversalEditorCubit>(
        F1, std::vector<std::shared_ptr<EditorActionCubit>>{},
        FigureTools{{typeid(LidarCuboidInstanceFigure), cuboids}, {typeid(TestFigure), other}}, std::move(figures), sequence,
        FigureList(), std::vector<std::shared_ptr<NonFigureToolCubit>>{}, nullptr, aligner, timers);
  }
};

TEST_F(LidarUniversalEditorCubitTest, BatchesBecomeConsecutiveCommitsThatSeeTheEdit) {
  auto editor = make({Value<Figure>(trackA), Value<Figure>(trackB)});
  std::vector<std::int64_t> revisions;
  std::vector<std::size_t> tracksSeen;
  auto subscription = editor->cuboidDocumentCommits().listen([&](const CuboidDocumentCommit& commit) {
    revisions.push_back(commit.revision());
    const auto all = editor->lidarState().allCuboidFigures();
    tracksSeen.push_back(all.size());
    EXPECT_EQ(all.back()->data().framesToCuboids.front().second.cuboid().frameBasedPx(), 1);
  });

  // Not the active tool: ignored.
  cuboids->edit(trackA, {mutation({{{F1, entry({.x = 0})}}}, {{{F1, entry({.x = 1})}}})}, 2);
  EXPECT_TRUE(revisions.empty());

  ASSERT_TRUE(editor->onFigureActivated(Value<Figure>(trackA)));
  const auto moved = cuboidTrack("a", {{F1, entry({.x = 1})}});
  cuboids->edit(moved,
                {mutation({{{F1, entry({.x = 0})}}}, {{{F1, entry({.x = 0.5})}}}),
                 mutation({{{F1, entry({.x = 0.5})}}}, {{{F1, entry({.x = 1})}}})},
                2);
  EXPECT_EQ(revisions, (std::vector<std::int64_t>{1, 2}));
  EXPECT_EQ(tracksSeen, (std::vector<std::size_t>{2, 2}));

  try {
    editor->commitCuboidDocumentMutation(CuboidDocumentCommit(4, {}, {}, false, {}));
    FAIL();
  } catch (const ostrel_common::StateError& e) {
    EXPECT_STREQ(e.what(), "Cuboid document revision must increase exactly once per commit. Current: 2, received: 4.");
  }
  EXPECT_EQ(editor->cuboidDocumentRevision(), 2);
}

TEST_F(LidarUniversalEditorCubitTest, TransactionsAreAtomicAndQueueBatchesBehindTheirCommit) {
  auto editor = make({Value<Figure>(trackB)});
  std::vector<std::pair<std::int64_t, bool>> commits;
  auto subscription = editor->cuboidDocumentCommits().listen([&](const CuboidDocumentCommit& c) {
    commits.emplace_back(c.revision(), c.has(Category::objectIdentity));
  });
  ASSERT_TRUE(editor->onFigureActivated(Value<Figure>(trackA), true));
  const auto editedAfter = cuboidTrack("a", {{F2, entry({.x = 0})}});
  const auto targetAfter = cuboidTrack("b", {{F3, entry({.x = 5})}, {F1, entry({.x = 0})}});
  const CuboidDocumentTransaction retrack(
      trackA, targetAfter,
      {CuboidDocumentFigureTransition(editedAfter, trackA, false), CuboidDocumentFigureTransition(targetAfter, trackB, false)},
      true);

  // An equal but different before object is refused; so is a tool with edits left pending.
  const CuboidDocumentTransaction stale(
      cuboidTrack("a", {{F1, entry({.x = 0})}, {F2, entry({.x = 0})}}), targetAfter,
      {CuboidDocumentFigureTransition(targetAfter, trackB, false)}, true);
  EXPECT_FALSE(editor->applyCuboidDocumentTransaction(stale));
  cuboids->prepared = false;
  EXPECT_FALSE(editor->applyCuboidDocumentTransaction(retrack));
  cuboids->prepared = true;
  EXPECT_TRUE(commits.empty());

  // The tool publishes a batch while it is handed the new track: it follows the transaction.
  cuboids->onActivate = [&] {
    cuboids->onActivate = nullptr;
    cuboids->edit(targetAfter, {mutation({{{F3, entry({.x = 5})}}}, {{{F3, entry({.x = 6})}}})}, 2);
  };
  ASSERT_TRUE(editor->applyCuboidDocumentTransaction(retrack));
  EXPECT_EQ(commits, (std::vector<std::pair<std::int64_t, bool>>{{1, true}, {2, false}}));
  const auto all = editor->lidarState().allCuboidFigures();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0]->uid(), "a");
  EXPECT_EQ(all[1]->uid(), "b");

  editor->close();
  EXPECT_FALSE(editor->applyCuboidDocumentTransaction(retrack));
}

TEST_F(LidarUniversalEditorCubitTest, DeletingTheActiveTrackCommitsPendingEditsThenTheRemoval) {
  auto editor = make({});
  std::vector<std::pair<std::int64_t, CuboidObjectMutationKind>> commits;
  auto subscription = editor->cuboidDocumentCommits().listen([&](const CuboidDocumentCommit& c) {
    commits.emplace_back(c.revision(), c.objectMutations()[0].kind);
  });
  ASSERT_TRUE(editor->onFigureActivated(Value<Figure>(trackA), true));
  cuboids->pending = {mutation({{{F2, entry({.x = 0})}}}, {{{F2, entry({.x = 2})}}})};
  platform::testing::run(editor->deleteActiveCuboidTrack());
  EXPECT_EQ(commits, (std::vector<std::pair<std::int64_t, CuboidObjectMutationKind>>{
                         {1, CuboidObjectMutationKind::updated}, {2, CuboidObjectMutationKind::removed}}));
  EXPECT_FALSE(editor->state().activeFigureToolState);

  // A track that never held a cuboid leaves no trace.
  ASSERT_TRUE(editor->onFigureActivated(Value<Figure>(cuboidTrack("empty", {})), true));
  platform::testing::run(editor->deleteActiveCuboidTrack());
  EXPECT_EQ(commits.size(), 2u);
}

TEST_F(LidarUniversalEditorCubitTest, TheActiveFrameFollowsFrameActionsAlsoWithoutATool) {
  auto editor = make({Value<Figure>(trackA)});
  std::vector<std::optional<LidarFrameKey>> frames;
  auto subscription = editor->lidarStates().listen([&](const LidarUniversalEditorState& s) { frames.push_back(s.activeFrame); });
  EXPECT_EQ(editor->activeFrame(), F1);

  editor->onActiveFrameChanged(F2);
  EXPECT_EQ(editor->activeFrame(), F2);
  EXPECT_TRUE(cuboids->frames.empty()) << "an inactive tool is not told";
  EXPECT_EQ(frames, (std::vector<std::optional<LidarFrameKey>>{F2}));

  ASSERT_TRUE(editor->onFigureActivated(Value<Figure>(trackA)));
  editor->onActiveFrameChanged(F3);
  EXPECT_EQ(editor->activeFrame(), F3);
  EXPECT_EQ(cuboids->frames, std::vector<LidarFrameKey>{F3});

  editor->updateLidarSequence(LidarSequence{{{F1, 3}}, {F1}});
  ASSERT_EQ(cuboids->sequences.size(), 1u);
  EXPECT_EQ(cuboids->sequences[0].frames.size(), 1u);
}

TEST_F(LidarUniversalEditorCubitTest, DownstreamClassificationEditsNeedASuitableTool) {
  auto editor = make({figure("t1"), Value<Figure>(trackA)});
  try {
    editor->onFigureWithDownstreamClassificationsFillBlanks({});
    FAIL();
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "Not supported. null must implement ToolMaintainsFigureWithDownstreamClassifications");
  }
  ASSERT_TRUE(editor->onFigureActivated(figure("t1")));
  EXPECT_THROW(editor->onFigureWithDownstreamClassificationsObjectChangeRequested(lane()), std::logic_error);
  platform::testing::run(editor->onFigureToolFinished(true));

  ASSERT_TRUE(editor->onFigureActivated(Value<Figure>(trackA)));
  cuboids->framesWithData = {F1, F2};
  const Tree tree;
  const ClassificationForest results{tree.colourWith({tree.bulbAt("frame-1", 0)})};
  editor->onFigureWithDownstreamClassificationsChangeResults(results);
  ASSERT_EQ(cuboids->replaced.size(), 1u);
  EXPECT_EQ(cuboids->replaced[0], results) << "every frame belongs to the sequence";
  editor->onFigureWithDownstreamClassificationsObjectChangeRequested(lane());
  EXPECT_EQ(cuboids->objects, std::vector<AnnotationObject>{lane()});
}

TEST_F(LidarUniversalEditorCubitTest, AligningPolylinesShowsProgressThenTheAlignedFigures) {
  const auto line1 = pcPolylineFigure("p1", polyline({0, 1}, QUuid::createUuid()));
  const auto line2 = pcPolylineFigure("p2", polyline({0, 2}, QUuid::createUuid()));
  const auto line3 = pcPolylineFigure("p3", polyline({0, 3}, QUuid::createUuid()));
  auto editor = make({line1, Value<Figure>(trackB), line2, line3});
  std::vector<std::optional<ActivityIndicatorConfig>> indicators;
  auto subscription = editor->listen([&](const EditorCubitState& s) {
    if (indicators.empty() || indicators.back() != s.editorActivityIndicator) indicators.push_back(s.editorActivityIndicator);
  });
  auto task = platform::testing::start(editor->alignPolylinesWithGround());
  timers.advance(std::chrono::milliseconds(300));
  // The host replaces the third polyline while the first is being aligned: its change stays.
  const auto replaced = pcPolylineFigure("p3", polyline({0, 9}, QUuid::createUuid()));
  editor->replaceFigureByUid("p3", replaced);
  for (int i = 0; i < 3; ++i) timers.advance(std::chrono::milliseconds(20));
  ASSERT_TRUE(platform::testing::waitUntil([&] { return task->done; }));
  EXPECT_EQ(indicators, (std::vector<std::optional<ActivityIndicatorConfig>>{
                            ActivityIndicatorConfig{}, ActivityIndicatorConfig{"1 / 3"}, ActivityIndicatorConfig{"2 / 3"},
                            ActivityIndicatorConfig{"3 / 3"}, std::nullopt}));
  const auto& figures = editor->state().figures;
  ASSERT_EQ(figures.size(), 4u);
  EXPECT_EQ(figures[1]->uid(), "b");
  for (std::size_t i : {0u, 2u}) {
    for (const auto& p : figures[i].as<PointCloudPolylineFigure>()->polyline().points()) EXPECT_EQ(p.z(), 7.0);
  }
  EXPECT_TRUE(figures[3].sameObject(replaced));

  // With a figure tool active nothing happens.
  ASSERT_TRUE(editor->onFigureActivated(Value<Figure>(trackA), true));
  indicators.clear();
  platform::testing::run(editor->alignPolylinesWithGround());
  EXPECT_TRUE(indicators.empty());
}

}  // namespace
}  // namespace annotation_editor
