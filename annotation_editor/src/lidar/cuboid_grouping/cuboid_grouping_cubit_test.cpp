#include "annotation_editor/src/lidar/cuboid_grouping/cuboid_grouping_cubit.h"

#include <gtest/gtest.h>

#include "annotation_editor/src/lidar/utils/testing/cuboid_scene_fixtures.h"

namespace annotation_editor {
namespace {

using testing::answer;
using testing::cuboid;
using testing::frame;
using testing::track;
using testing::uid;

CuboidFigure trackOf(int n, std::optional<std::string> object, ClassificationForest results = {}) {
  return track({{frame(0), cuboid({.track = uid(n)})}}, std::move(object), std::move(results));
}

std::vector<std::string> keysOf(const std::vector<CuboidGroup>& groups) {
  std::vector<std::string> keys;
  for (const auto& g : groups) keys.push_back(g.key);
  return keys;
}

TEST(CuboidGrouping, GroupsSortByCharacterCodesWithTheNoAnswerGroupLast) {
  EXPECT_TRUE(groupCuboids({}, {}, CuboidGroupByLabel{}).empty());
  const std::vector<CuboidFigure> tracks{trackOf(1, "b"), trackOf(2, std::nullopt), trackOf(3, "B"), trackOf(4, "a"),
                                         trackOf(5, "b")};
  const auto byLabel = groupCuboids(tracks, {uid(5)}, CuboidGroupByLabel{});
  EXPECT_EQ(keysOf(byLabel), (std::vector<std::string>{"B", "a", "b", "Unlabeled"}));
  EXPECT_EQ(byLabel[2].cuboids, (std::vector<CuboidFigure>{tracks[0], tracks[4]}));
  EXPECT_EQ(byLabel[2].visibleCount, 1);
  EXPECT_EQ(byLabel[2].hiddenCount, 1);

  const std::vector<CuboidFigure> answered{
      trackOf(1, "car", {answer("Parent", "x", std::nullopt, {answer("Lane", "left")})}),
      trackOf(2, "car", {answer("lane", "right")}),  // another name: case counts
      trackOf(3, "car", {answer("Lane", "left")})};
  const auto byLane = groupCuboids(answered, {}, CuboidGroupByClassification{"Lane"});
  EXPECT_EQ(keysOf(byLane), (std::vector<std::string>{"left", "Unclassified"}));
  EXPECT_EQ(byLane[0].visibleCount, 2);
  EXPECT_EQ(availableCuboidGroupModes(answered),
            (std::vector<CuboidGroupMode>{CuboidGroupByLabel{}, CuboidGroupByClassification{"Lane"},
                                          CuboidGroupByClassification{"Parent"}, CuboidGroupByClassification{"lane"}}));
}

class CuboidGroupingCubitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CuboidRenderInfosPerFrame content{{frame(0), {}}};
    for (int n = 1; n <= 3; ++n) content[0].second.push_back({cuboid({.track = uid(n)}), {}});
    manager_.replaceAllCuboids(content);
    cubit_.updateCuboids(tracks_);
    cubit_.updateHiddenCuboidUids(manager_.effectiveHiddenCuboidUids());
  }

  CuboidAnnotationsMeshManagerV2 manager_{{frame(0)}, true, false, std::nullopt, {}, {}};
  // Tracks 1 and 2 are cars, 3 a bus; the fourth track has no frames and so no uid.
  std::vector<CuboidFigure> tracks_{trackOf(1, "car"), trackOf(2, "car"), trackOf(3, "bus"),
                                    track({}, "car")};
  CuboidGroupingCubit cubit_{manager_};
};

TEST_F(CuboidGroupingCubitTest, GroupVisibilityAndIsolationGoThroughTheSceneManager) {
  ASSERT_EQ(keysOf(cubit_.state().groups), (std::vector<std::string>{"bus", "car"}));
  cubit_.toggleGroupVisibility("car");  // fully visible: hide it whole
  EXPECT_EQ(manager_.effectiveHiddenCuboidUids(), (CuboidUidSet{uid(1), uid(2)}));
  EXPECT_EQ(cubit_.state().groups[1].hiddenCount, 2);
  EXPECT_EQ(cubit_.state().groups[1].visibleCount, 1);  // the track without a uid stays visible
  EXPECT_TRUE(cubit_.state().hasHiddenCuboids());

  manager_.changeCuboidVisibility(uid(2), true);  // partly hidden: show it whole
  cubit_.toggleGroupVisibility("car");
  EXPECT_TRUE(manager_.effectiveHiddenCuboidUids().empty());
  EXPECT_FALSE(cubit_.state().hasHiddenCuboids());

  cubit_.isolateGroup("bus");
  EXPECT_EQ(manager_.manuallyHiddenCuboidUids(), (CuboidUidSet{uid(1), uid(2)}));
  EXPECT_EQ(cubit_.state().hiddenCuboidUids, (CuboidUidSet{uid(1), uid(2)}));
  cubit_.showAll();
  EXPECT_TRUE(cubit_.state().hiddenCuboidUids.empty());

  const auto before = cubit_.state();
  cubit_.isolateGroup("tram");
  cubit_.toggleGroupVisibility("tram");
  EXPECT_EQ(cubit_.state(), before);
  EXPECT_TRUE(manager_.manuallyHiddenCuboidUids().empty());
}

TEST_F(CuboidGroupingCubitTest, ModeChangesCollapseGroupsAndEqualHiddenSetsPublishNothing) {
  std::vector<CuboidGroupingState> published;
  const auto subscription = cubit_.listen([&](const CuboidGroupingState& s) { published.push_back(s); });
  cubit_.updateHiddenCuboidUids(CuboidUidSet{});
  EXPECT_TRUE(published.empty());
  cubit_.updateHiddenCuboidUids({uid(3)});
  ASSERT_EQ(published.size(), 1u);
  EXPECT_EQ(published[0].groups[0].hiddenCount, 1);

  cubit_.toggleGroupExpanded("car");
  cubit_.toggleGroupExpanded("gone");
  EXPECT_EQ(cubit_.state().expandedGroupKeys, (std::set<std::string>{"car", "gone"}));
  cubit_.toggleGroupExpanded("gone");
  published.clear();
  cubit_.changeGroupMode(CuboidGroupByLabel{});  // same mode: still collapses
  ASSERT_EQ(published.size(), 1u);
  EXPECT_TRUE(cubit_.state().expandedGroupKeys.empty());

  published.clear();
  cubit_.changeGroupMode(CuboidGroupByClassification{"Lane"});
  ASSERT_EQ(published.size(), 2u);  // the mode first, then its groups
  EXPECT_EQ(keysOf(published[0].groups), (std::vector<std::string>{"bus", "car"}));
  EXPECT_EQ(keysOf(published[1].groups), std::vector<std::string>{"Unclassified"});
}

}  // namespace
}  // namespace annotation_editor
