#include "annotation_editor/src/lidar/figure_modification_diff.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "annotation_editor/src/lidar/testing/lidar_fixtures.h"
#include "annotation_editor/src/testing/classification_fixture.h"
#include "ostrel_common/models/support/uuid_util.h"

namespace annotation_editor {
namespace {

using namespace annotation_editor::testing;
using ostrel_api::DatasetObjectEditionAction;
using ostrel_api::DatasetObjectEditionObjectType;

const QUuid kTrack("bbbbbbbb-0000-4000-8000-000000000001");
const QUuid kLine("bbbbbbbb-0000-4000-8000-000000000002");

FrameKeyToDatasetItemUid items() { return {{frameKey(1), "item-1"}, {frameKey(2), "item-2"}, {frameKey(3), "item-3"}}; }

std::string describe(const DatasetObjectEdition& e) {
  return std::string(e.action == DatasetObjectEditionAction::upsert ? "upsert " : "delete ") + e.object_uuid + " @" +
         e.dataset_item_uid.value_or(e.sequence_uid.value_or("-"));
}
std::vector<std::string> describeAll(const std::vector<DatasetObjectEdition>& editions) {
  std::vector<std::string> out;
  for (const auto& e : editions) out.push_back(describe(e));
  return out;
}

TEST(FigureModificationDiffTest, MatchesByUidAndListsBaselineRecordsBeforeNewOnes) {
  const auto results = makeClassificationList();
  const auto kept = pcPolylineFigure("kept", polyline({0, 1}, kLine, 4), results);
  const auto gone = pcPolylineFigure("gone", polyline({0, 2}, QUuid("cccccccc-0000-4000-8000-000000000001")), results);
  const auto added = pcPolylineFigure("added", polyline({0, 3}, QUuid("cccccccc-0000-4000-8000-000000000002")), results);

  EXPECT_TRUE(getFigureModifications({kept, gone}, {kept, gone}).empty());

  const auto editions = getFigureModifications({added, kept}, {gone, kept});
  ASSERT_EQ(editions.size(), 2u);
  EXPECT_EQ(describeAll(editions), (std::vector<std::string>{"delete cccccccc-0000-4000-8000-000000000001 @" + text(kSequence),
                                                             "upsert cccccccc-0000-4000-8000-000000000002 @" + text(kSequence)}));
  EXPECT_EQ(editions[0].object_type, DatasetObjectEditionObjectType::pointCloudPolyline);
  EXPECT_TRUE(editions[0].object_data.isNull());
  EXPECT_EQ(editions[1].object_name, "lane");
  EXPECT_TRUE(editions[1].object_data->contains("classifications"));

  // A rebuilt answers list counts as a change even when the answers are equal.
  const auto rebuilt = pcPolylineFigure("kept", polyline({0, 1}, kLine, 4), makeClassificationList());
  const auto sameLine = pcPolylineFigure("kept", kept.as<PointCloudPolylineFigure>()->data().polyline,
                                         makeClassificationList());
  ASSERT_EQ(getFigureModifications({sameLine}, {kept}).size(), 1u);
  EXPECT_EQ(getFigureModifications({sameLine}, {kept})[0].frame_index, 4);
  EXPECT_EQ(getFigureModifications({rebuilt}, {kept}).size(), 1u);
}

TEST(FigureModificationDiffTest, ReorderedAndRepeatedUidsPairInBaselineOrder) {
  const auto results = makeClassificationList();
  auto fig = [&](const char* uid, double x) { return pcPolylineFigure(uid, polyline({0, x}, kLine), results); };
  const auto a = fig("a", 1), b = fig("b", 2), c = fig("c", 3), c2 = fig("c", 4), x = fig("x", 5);
  std::vector<std::string> calls;
  analyzeFigureDiff({a, c, x, c2}, {a, b, c, c},
                    [&](const Value<Figure>& o) { calls.push_back("deleted " + o->uid()); },
                    [&](const Value<Figure>& o, const Value<Figure>& m) {
                      calls.push_back("updated " + o->uid() + (m.sameObject(c2) ? " to second" : ""));
                    },
                    [&](const Value<Figure>& m) { calls.push_back("new " + m->uid()); });
  EXPECT_EQ(calls, (std::vector<std::string>{"deleted b", "updated c to second", "new x"}));
}

TEST(FigureModificationDiffTest, ChangedAnswerOfAPolylineIsFlagged) {
  const Tree tree;
  const auto line = polyline({0, 1}, kLine);
  const auto before = pcPolylineFigure("p", line, makeClassificationList({tree.colourWith({tree.bulbAt("frame-1", 0)})}));
  const auto after = pcPolylineFigure("p", line, makeClassificationList({tree.colourWith({tree.bulbAt("frame-1", 1)})}));
  const auto editions = getFigureModifications({after}, {before});
  ASSERT_EQ(editions.size(), 1u);
  EXPECT_NE(editions[0].object_data->dump().find("\"is_changed\":true"), std::string::npos) << editions[0].object_data->dump();
  EXPECT_EQ(editions[0].object_data->at("points").size(), 6u);
}

TEST(FigureModificationDiffTest, TracksGiveOneRecordPerChangedFrame) {
  const auto results = makeClassificationList();
  const auto f1 = FramePolylineData{polyline({0, 1}, kTrack)};
  const auto f2 = FramePolylineData{polyline({0, 2}, kTrack)};
  const auto f3 = FramePolylineData{polyline({0, 3}, kTrack)};
  const auto baseline = track3d("t", {{frameKey(1), f1}, {frameKey(2), f2}, {frameKey(3), f3}}, results);
  const auto moved2 = FramePolylineData{polyline({0, 2.5}, kTrack)};
  const auto emptied1 = FramePolylineData{polyline({}, kTrack)};
  const std::string track = text(kTrack);

  struct Case {
    const char* name;
    FrameMap<FramePolylineData> frames;
    FrameKeyToDatasetItemUid map;
    std::vector<std::string> expected;
  } cases[] = {
      {"moved frame 2, frame 3 unchanged", {{frameKey(1), f1}, {frameKey(2), moved2}, {frameKey(3), f3}}, items(),
       {"upsert " + track + " @item-2"}},
      {"frame 1 lost all points", {{frameKey(1), emptied1}, {frameKey(2), f2}, {frameKey(3), f3}}, items(),
       {"delete " + track + " @item-1"}},
      {"frame 3 removed", {{frameKey(1), f1}, {frameKey(2), f2}}, items(), {"delete " + track + " @item-3"}},
      {"frame without dataset item", {{frameKey(1), f1}, {frameKey(2), moved2}, {frameKey(3), f3}},
       {{frameKey(1), "item-1"}, {frameKey(3), "item-3"}}, {}},
  };
  for (const auto& c : cases) {
    const auto editions = getFigureModifications({track3d("t", c.frames, results)}, {baseline}, c.map);
    EXPECT_EQ(describeAll(editions), c.expected) << c.name;
    for (const auto& e : editions) {
      EXPECT_EQ(e.object_type, DatasetObjectEditionObjectType::polyline3d);
      EXPECT_EQ(e.duration, 0);
      if (e.action == DatasetObjectEditionAction::upsert) EXPECT_EQ(e.fr_class_changed, false) << c.name;
    }
  }

  // New and deleted tracks: every frame with a dataset item, then the sequence-level record.
  const auto created = getFigureModifications({baseline}, {}, items());
  EXPECT_EQ(describeAll(created), (std::vector<std::string>{"upsert " + track + " @item-1", "upsert " + track + " @item-2",
                                                            "upsert " + track + " @item-3",
                                                            "upsert " + track + " @" + text(kSequence)}));
  EXPECT_EQ(created.back().seq_class_changed, false);
  const auto deleted = getFigureModifications({}, {baseline}, items());
  EXPECT_EQ(deleted.size(), 4u);
  EXPECT_EQ(describe(deleted.back()), "delete " + track + " @" + text(kSequence));
}

TEST(FigureModificationDiffTest, TrackAnswersMarkTheirFramesAndTheSequenceRecord) {
  const Tree tree;
  const auto f1 = FramePolylineData{polyline({0, 1}, kTrack)};
  const auto f2 = FramePolylineData{polyline({0, 2}, kTrack)};
  const auto baseline = track3d("t", {{frameKey(1), f1}, {frameKey(2), f2}},
                                makeClassificationList({tree.colourWith({tree.bulbAt("frame-1", 0), tree.bulbAt("frame-2", 0)})}));
  const auto frameOnly = track3d("t", {{frameKey(1), f1}, {frameKey(2), f2}},
                                 makeClassificationList({tree.colourWith({tree.bulbAt("frame-1", 0), tree.bulbAt("frame-2", 1)})}));
  const auto editions = getFigureModifications({frameOnly}, {baseline}, items());
  ASSERT_EQ(editions.size(), 2u);
  EXPECT_EQ(editions[0].dataset_item_uid, "item-2");
  EXPECT_EQ(editions[0].fr_class_changed, true);
  EXPECT_EQ(editions[1].sequence_uid, text(kSequence));
  EXPECT_EQ(editions[1].seq_class_changed, false);
  EXPECT_EQ(editions[1].object_data->at("objectName"), "lane");

  const auto noColour = track3d("t", {{frameKey(1), f1}, {frameKey(2), f2}}, makeClassificationList());
  const auto cleared = getFigureModifications({noColour}, {baseline}, items());
  ASSERT_FALSE(cleared.empty());
  EXPECT_EQ(cleared.back().seq_class_changed, true);
}

TEST(FigureModificationDiffTest, OtherFigureKindsAreRefused) {
  class Other : public Figure {
   public:
    Other() : Figure("o") {}
    bool isValid() const override { return true; }
  };
  const auto other = makeValue<Other>();
  EXPECT_THROW(getFigureModifications({other}, {}), FigureKindNotSupportedError);
  EXPECT_THROW(getFigureModifications({}, {other}), FigureKindNotSupportedError);
  // The comparison itself works on any kind.
  int calls = 0;
  analyzeFigureDiff({other}, {other}, [&](const auto&) { ++calls; }, [&](const auto&, const auto&) { ++calls; },
                    [&](const auto&) { ++calls; });
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace annotation_editor
