#include "annotation_editor/src/lidar/utils/point_visibility_rules.h"

#include <gtest/gtest.h>

#include "annotation_editor/src/lidar/utils/lidar_data_mesh_manager.h"
#include "annotation_editor/src/lidar/utils/testing/point_layers.h"

namespace annotation_editor {
namespace {

using namespace annotation_editor::testing;
using ostrel_common::IndicesInclusiveRange;
using ostrel_common::LidarFrameKey;
using ostrel_common::ListBasedSegmentationData;

const LidarFrameKey kA{"a", 0};
const LidarFrameKey kB{"b", 1};
const LidarFrameKey kC{"c", 2};

VisualizationSettings neutral() {
  return VisualizationSettings({}, std::nullopt, std::make_shared<NeutralVisualizationMode>(VisualizationMode::fallbackColor()));
}

// Bit 0 of every point of the layer's object, as a string of 0 (drawn) and 1 (hidden).
std::string hiddenBits(const LidarDataMeshManager& manager, const LidarPointsLayer& layer) {
  std::string out;
  const auto bytes = LidarPointExtraInfoAttribute::getExtraInfoAttrFrom(*manager.objectForLayer(layer))->bytes();
  for (const auto b : bytes) out += (b & 1) ? '1' : '0';
  return out;
}

// Three frames of six points each, bound to a manager with the given options.
struct Fixture {
  explicit Fixture(LidarDataMeshManagerOptions options = {})
      : a(frameLayer(kA, pointsAlongX(6))),
        b(frameLayer(kB, pointsAlongX(6))),
        c(frameLayer(kC, pointsAlongX(6))),
        controller({a, b, c}),
        manager({}, IndicesInclusiveRange(0, 2), controller, std::nullopt, std::move(options)) {
    controller.showLayersAndNotify({a, b, c});
    manager.createInitialScene(neutral());
  }
  std::shared_ptr<FramePointsLayer> a, b, c;
  TestPointsController controller;
  LidarDataMeshManager manager;
};

TEST(PointVisibilityRules, ChunkRulesWithoutAManager) {
  const std::optional<ShowPointsInChunkConfig> config = ShowPointsInChunkConfig{{{kA, {1}}}};
  const struct {
    LidarFrameKey frame;
    bool hideUnclassified;
    std::optional<ShowPointsInChunkConfig> config;
    bool filters;
    bool hidesWhole;
  } cases[] = {
      {kA, true, std::nullopt, false, false}, {kA, true, config, true, false}, {kB, true, config, true, true},
      {kA, false, config, true, false},       {kB, false, config, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(filtersFrameWithChunk(c.frame, c.hideUnclassified, c.config), c.filters) << c.frame.key << c.hideUnclassified;
    EXPECT_EQ(hidesUnclassifiedChunkFrame(c.frame, c.hideUnclassified, c.config), c.hidesWhole) << c.frame.key << c.hideUnclassified;
  }
  EXPECT_EQ(chunkMembershipOf(&config->pointsByFrame.at(kA), 10), (ChunkMembership{0b10, 0}));
  const std::vector<int> outOfRange{-1, 9, 12};
  EXPECT_EQ(chunkMembershipOf(&outOfRange, 10), (ChunkMembership{0, 0b10}));

  EXPECT_FALSE(changedChunkFrameKeys(std::nullopt, config));
  const ShowPointsInChunkConfig next{{{kA, {1}}, {kB, {0}}, {kC, {2}}}};
  const ShowPointsInChunkConfig previous{{{kA, {1}}, {kC, {3}}}};
  EXPECT_EQ(changedChunkFrameKeys(previous, next), (std::unordered_set<LidarFrameKey>{kB, kC}));
}

TEST(PointVisibilityRules, FramesOutsideTheChunkAreHiddenWholeOnlyWhenAsked) {
  const ShowPointsInChunkConfig chunk{{{kA, {1, 4}}}};
  for (const bool hideUnclassified : {true, false}) {
    Fixture f({.hideUnclassifiedChunkFrames = hideUnclassified, .initialShowPointsInChunkConfig = chunk});
    EXPECT_EQ(hiddenBits(f.manager, *f.a), "101101");
    EXPECT_EQ(hiddenBits(f.manager, *f.b), hideUnclassified ? "111111" : "000000");
    // A reset recomputes the same bits.
    f.manager.onHiddenInstancesChanged({99});
    EXPECT_EQ(hiddenBits(f.manager, *f.a), "101101");
    EXPECT_EQ(hiddenBits(f.manager, *f.b), hideUnclassified ? "111111" : "000000");
  }
}

TEST(PointVisibilityRules, ChunkChangesResetOnlyTheFramesThatChanged) {
  Fixture f({.initialShowPointsInChunkConfig = ShowPointsInChunkConfig{{{kA, {0}}, {kB, {0}}, {kC, {0}}}}});
  const auto versionOf = [&f](const LidarPointsLayer& layer) {
    return LidarPointExtraInfoAttribute::getExtraInfoAttrFrom(*f.manager.objectForLayer(layer))->version();
  };
  const auto before = versionOf(*f.a);
  f.manager.setShowPointsInChunkConfig(ShowPointsInChunkConfig{{{kA, {0}}, {kB, {1}}, {kC, {2}}}});
  EXPECT_EQ(versionOf(*f.a), before);
  EXPECT_EQ(hiddenBits(f.manager, *f.b), "101111");
  EXPECT_EQ(hiddenBits(f.manager, *f.c), "110111");
  // Leaving chunk mode resets everything.
  f.manager.setShowPointsInChunkConfig(std::nullopt);
  EXPECT_GT(versionOf(*f.a), before);
  EXPECT_EQ(hiddenBits(f.manager, *f.a), "000000");
}

TEST(PointVisibilityRules, ShowOnlyListsAreWalkedInAscendingOrder) {
  Fixture f;
  f.manager.setShowOnlyPointsConfig(ShowOnlyPointsConfig{{{kA, {5, 3, 7}}, {kB, {0, 2}}}});
  EXPECT_EQ(hiddenBits(f.manager, *f.a), "111110");
  EXPECT_EQ(hiddenBits(f.manager, *f.b), "010111");
  EXPECT_EQ(hiddenBits(f.manager, *f.c), "111111");
  f.manager.setShowOnlyPointsConfig(std::nullopt);
  EXPECT_EQ(hiddenBits(f.manager, *f.a), "000000");
}

TEST(PointVisibilityRules, CategoriesInstancesAndIsolationHidePointsAndComeBack) {
  Fixture f({.showOnlyCategoriesConfig = ShowOnlyCategoriesConfig{{0, 1, 2}}});
  // Five labels for six points: the last point's label is 0.
  f.manager.onLabelsChanged({{kA, std::make_shared<const ListBasedSegmentationData>(
                                     ListBasedSegmentationData{{1, 2, 1, 3, 0}, {10, 20, 11, 30, 0, 0}})}});
  EXPECT_EQ(hiddenBits(f.manager, *f.a), "000100") << "label 3 is not among the show-only categories";

  f.manager.onCategoriesVisibilityChanged({{0, SegmentationCategoryVisibility::hidden}, {2000, SegmentationCategoryVisibility::hidden}});
  EXPECT_EQ(hiddenBits(f.manager, *f.a), "000111");
  f.manager.onHiddenInstancesChanged({11});
  EXPECT_EQ(hiddenBits(f.manager, *f.a), "001111");
  f.manager.onCategoriesVisibilityChanged({{0, SegmentationCategoryVisibility::visible}});
  f.manager.onHiddenInstancesChanged({});
  EXPECT_EQ(hiddenBits(f.manager, *f.a), "000100");

  const auto filter = std::make_shared<FigurePointsFilter>(FigurePointsFilter{
      {{kA, ListBasedSegmentationData{{1, 1, 1, 1, 1, 1}, {10, 10, 11, 10, 10, 10}}}}, 1, 10});
  f.manager.hidePointsOutsideOfFigure(filter);
  EXPECT_EQ(hiddenBits(f.manager, *f.a), "001100");
  EXPECT_EQ(hiddenBits(f.manager, *f.b), "000000") << "frames without labels are not touched";
  f.manager.showPointsOutsideOfFigure();
  EXPECT_EQ(hiddenBits(f.manager, *f.a), "000100");
}

TEST(PointVisibilityRules, ToolFlagsAreRewrittenWholeAndVisibleIndicesFilteredLazily) {
  Fixture f;
  f.manager.setShowOnlyPointsConfig(ShowOnlyPointsConfig{{{kA, {0, 1, 2}}, {kB, {0, 1, 2, 3, 4, 5}}}});
  f.manager.setMergeHighlightedPoints(LidarDataMeshManager::PointsByFrame{{kA, {1, 40}}, {kB, {2}}});
  f.manager.setSplitSelectedPoints(LidarDataMeshManager::PointsByFrame{{kA, {1, 3}}});
  const auto bytesOf = [&f](const LidarPointsLayer& layer) {
    return LidarPointExtraInfoAttribute::getExtraInfoAttrFrom(*f.manager.objectForLayer(layer))->bytes();
  };
  EXPECT_EQ(bytesOf(*f.a), (std::vector<std::uint8_t>{0, 6, 0, 3, 1, 1}));
  EXPECT_EQ(bytesOf(*f.b), (std::vector<std::uint8_t>{0, 0, 4, 0, 0, 0}));
  f.manager.setMergeHighlightedPoints(std::nullopt);
  EXPECT_EQ(bytesOf(*f.a), (std::vector<std::uint8_t>{0, 2, 0, 3, 1, 1}));
  EXPECT_EQ(bytesOf(*f.b), (std::vector<std::uint8_t>(6, 0)));

  const auto visible = f.manager.removeHiddenIndicesOrLockedCategories(kA, {0, 2, 3, 5, 9});
  EXPECT_EQ(visible(), (std::vector<int>{0, 2}));
  f.manager.setShowOnlyPointsConfig(ShowOnlyPointsConfig{{{kA, {0, 1, 2, 3}}}});
  EXPECT_EQ(visible(), (std::vector<int>{0, 2, 3})) << "evaluated at each iteration";
  f.controller.hideLayersAndNotify({f.a});
  EXPECT_TRUE(f.manager.removeHiddenIndicesOrLockedCategories(kA, {0, 1})().empty());
}

}  // namespace
}  // namespace annotation_editor
