#include <gtest/gtest.h>

#include "annotation_editor/src/editor_3d/points_chunk/points_chunk_box_display.h"
#include "platform/scene3d/objects.h"

namespace annotation_editor {
namespace {

using Mode = PointsChunkBoxVisualizationMode;
using V = Eigen::Vector3d;

const VisualizationSettings& settings() {
  static const VisualizationSettings s({std::make_shared<RecordedRgbVisualizationMode>()}, std::nullopt,
                                       std::make_shared<RecordedRgbVisualizationMode>());
  return s;
}

TEST(PointsChunkBoxDisplay, ModesReplaceTheOneBoxObject) {
  PointsChunkBox3dContentManager manager(ostrel_common::Box3(V(0, 0, 0), V(4, 2, 2)));
  manager.changeVisualizationMode(Mode::hidden);  // before binding: no scene touched
  auto scene = std::make_shared<platform::scene3d::Scene>();
  const auto provider = SceneInteractionsProvider::forScene(scene);
  provider.addToScene(manager.bindToScene(provider, settings()));
  ASSERT_EQ(scene->children().size(), 1u);
  EXPECT_TRUE(scene->children()[0]->children().empty());  // hidden: an empty object

  manager.changeVisualizationMode(Mode::innerFaces);
  ASSERT_EQ(scene->children().size(), 1u);
  const auto& box = *scene->children()[0];
  ASSERT_EQ(box.children().size(), 3u);
  EXPECT_EQ(box.position, platform::scene3d::vec3(2, 1, 1));
  const auto& walls = dynamic_cast<const platform::scene3d::Mesh&>(*box.children()[0]);
  EXPECT_EQ(walls.material->side, platform::scene3d::Side::Back);
  EXPECT_FLOAT_EQ(walls.material->opacity, 0.3f);
  EXPECT_FLOAT_EQ(dynamic_cast<const platform::scene3d::Mesh&>(*box.children()[1]).material->opacity, 0);  // caps
  EXPECT_EQ(box.children()[2]->renderOrder, 1);  // edges

  manager.changeVisualizationMode(Mode::edgesOnly);
  ASSERT_EQ(scene->children().size(), 1u);
  EXPECT_FLOAT_EQ(dynamic_cast<const platform::scene3d::Mesh&>(*scene->children()[0]->children()[0]).material->opacity, 0);
}

TEST(PointsChunkBoxDisplay, WithoutABoxAndThroughTheStateHolder) {
  PointsChunkBox3dContentManager none(std::nullopt);
  none.changeVisualizationMode(Mode::outerFaces);
  EXPECT_TRUE(none.createInitialScene(settings())[0]->children().empty());

  PointsChunkBox3dContentManager manager(ostrel_common::Box3(V(0, 0, 0), V(1, 1, 1)));
  PointsChunkVisualizationCubit cubit(ostrel_common::Box3(V(0, 0, 0), V(1, 1, 1)));
  PointsChunkBoxVisualizationIntegration integration(cubit, manager);
  cubit.onVisualizationModeChanged(Mode::outerFaces);
  EXPECT_EQ(manager.mode(), Mode::outerFaces);
  EXPECT_STREQ(pointsChunkBoxVisualizationModeLabel(manager.mode()), "All faces");
}

}  // namespace
}  // namespace annotation_editor
