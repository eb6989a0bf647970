#include "annotation_editor/src/lidar/lidar_editor_submission.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "annotation_editor/src/lidar/testing/lidar_fixtures.h"
#include "annotation_editor/src/lidar/testing/submission_fixture.h"
#include "annotation_editor/src/testing/test_tools.h"
#include "platform/testing/debug_print_capture.h"
#include "platform/testing/task_runner.h"

namespace annotation_editor {
namespace {

using namespace annotation_editor::testing;
using platform::testing::FakeResponse;
using platform::testing::RecordedRequest;
using platform::testing::run;
using Kind = SubmissionNotice::Kind;

constexpr const char* kPath = kBulkEditionPath;

class LidarEditorSubmissionTest : public SubmissionServerTest {
 protected:
  std::vector<SubmissionNotice> notices;
  const QUuid tracking = QUuid::createUuid();
  Value<Figure> saved = pcPolylineFigure("p", polyline({0, 1}, tracking));
  Value<Figure> edited = pcPolylineFigure("p", polyline({0, 2}, tracking));

  LidarEditorSubmission make(LidarEditorSubmission::BeforeSubmit before = {}) {
    return LidarEditorSubmission(UniversalWorkSubmissionHandler{ostrel_common::DatasetId{"acme", "cars"}}, &cubit, {saved},
                                 {}, {"Storage is busy", "Retry"}, [this](SubmissionNotice n) { notices.push_back(n); },
                                 std::move(before));
  }
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const auto& n : notices) out.push_back(n.text);
    return out;
  }
};

TEST_F(LidarEditorSubmissionTest, ASuccessfulSaveBecomesTheNextBaseline) {
  echo();
  auto submission = make();
  run(submission.submit({edited}));
  ASSERT_EQ(server.requestCount(), 1u);
  EXPECT_EQ(nlohmann::json::parse(server.requests()[0].body).at(0).at("action"), "upsert");
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].kind, Kind::success);
  EXPECT_EQ(notices[0].text, "Successfully submitted annotations");
  EXPECT_TRUE(submission.figuresWhenLastDiffCalculated()[0].sameObject(edited));
  EXPECT_FALSE(submission.figuresInFlight());

  run(submission.submit({edited}));
  EXPECT_EQ(texts(), (std::vector<std::string>{"Successfully submitted annotations", "No changes to submit"}));
  EXPECT_EQ(notices.back().kind, Kind::error);
  EXPECT_EQ(server.requestCount(), 1u);
  EXPECT_TRUE(submission.figuresWhenLastDiffCalculated()[0].sameObject(edited));
}

TEST_F(LidarEditorSubmissionTest, AFailedSaveKeepsTheBaselineAndAFreezeOffersARetry) {
  server.on("POST", kPath, FakeResponse::json(400, R"({"detail": "bad"})"));
  auto submission = make();
  run(submission.submit({edited}));
  EXPECT_EQ(texts(), std::vector<std::string>{"Failed to submit annotations"});
  EXPECT_TRUE(submission.figuresWhenLastDiffCalculated()[0].sameObject(saved));
  EXPECT_FALSE(submission.figuresInFlight());

  // The next submission is compared with the same baseline: the same edition goes again.
  server.on("POST", kPath, FakeResponse::json(409, R"({"code": "s3_write_frozen"})"));
  run(submission.submit({edited}));
  ASSERT_EQ(server.requestCount(), 2u);
  EXPECT_EQ(server.requests()[0].body, server.requests()[1].body);
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_EQ(notices[1].kind, Kind::info);
  EXPECT_EQ(notices[1].text, "Storage is busy");
  EXPECT_EQ(notices[1].actionLabel, "Retry");

  echo();
  notices[1].action();
  ASSERT_TRUE(platform::testing::waitUntil([&] { return notices.size() == 3; }));
  EXPECT_EQ(notices[2].text, "Successfully submitted annotations");
  EXPECT_EQ(server.requestCount(), 3u);
  // A retry started by the user is not a new submission from the screen: the baseline stays.
  EXPECT_TRUE(submission.figuresWhenLastDiffCalculated()[0].sameObject(saved));
}

TEST_F(LidarEditorSubmissionTest, FiguresThatCannotBeWrittenFailVisiblyAndSendNothing) {
  echo();
  auto submission = make();
  auto points = std::make_shared<ostrel_common::PointCloudPolyline::Points>();
  points->emplace_back(0, 0.0, 0.0, 0.0);
  const auto withoutObject = pcPolylineFigure(
      "p", ostrel_common::PointCloudPolyline::create(std::make_shared<ostrel_common::PointCloudPolyline::Connections>(), 1,
                                                     std::nullopt, points, kSequence, tracking));
  run(submission.submit({withoutObject}));
  EXPECT_EQ(texts(), std::vector<std::string>{"Failed to submit annotations"});
  EXPECT_EQ(server.requestCount(), 0u);
  EXPECT_TRUE(submission.figuresWhenLastDiffCalculated()[0].sameObject(saved));
  EXPECT_FALSE(cubit.state().submission.inProgress);
}

TEST_F(LidarEditorSubmissionTest, TheEditorFollowsTheSelectedFrame) {
  const std::vector<LidarFrameKey> keys{frameKey(0), frameKey(1), frameKey(2)};
  ostrel_common::FrameSelectionAndVisibilityControllerCubit frames(keys, ostrel_common::IndicesInclusiveRange(0, 2));
  // A cuboid tool offering its frame change, as every cuboid tool state does.
  auto cuboids = std::make_shared<TestFigureTool>(ToolStateOptions{},
                                                  std::vector<Value<ToolAction>>{makeValue<ChangeActiveFrameLidarCuboidToolAction>()});
  LidarUniversalEditorCubit editor(frameKey(0), {}, FigureTools{{typeid(LidarCuboidInstanceFigure), cuboids}}, {},
                                   LidarSequence{}, FigureList(), {}, nullptr, {});
  auto following = followFrameSelection(frames, editor);
  frames.goToFrame(frameKey(2));
  EXPECT_EQ(editor.activeFrame(), frameKey(2));

  platform::testing::DebugPrintCapture prints;
  notifyEditorOnFrameSelectionChange(editor, std::nullopt);
  EXPECT_TRUE(prints.printed("Editor does not support no selected frame"));
  EXPECT_EQ(editor.activeFrame(), frameKey(2));
  editor.close();
}

TEST_F(LidarEditorSubmissionTest, HostsCanTakeOrRefuseTheWork) {
  int asked = 0;
  auto refusing = make([&](const LidarEditorSubmission::Figures&) -> std::optional<bool> {
    ++asked;
    return std::nullopt;
  });
  run(refusing.submit({edited}));
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(notices.empty());
  EXPECT_EQ(server.requestCount(), 0u);

  std::vector<std::size_t> handed;
  LidarEditorSubmission callback(CallbackWorkSubmissionHandler{[&](const auto& figures) { handed.push_back(figures.size()); }},
                                 nullptr, {}, {}, {}, [this](SubmissionNotice n) { notices.push_back(n); });
  run(callback.submit({edited, saved}));
  EXPECT_EQ(handed, std::vector<std::size_t>{2});

  LidarEditorSubmission failing(CallbackWorkSubmissionHandler{[](const auto&) { throw std::runtime_error("host failed"); }},
                                nullptr, {}, {}, {}, [](SubmissionNotice) {});
  EXPECT_THROW(run(failing.submit({})), std::runtime_error);
}

}  // namespace
}  // namespace annotation_editor
