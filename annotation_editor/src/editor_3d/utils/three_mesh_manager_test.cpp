#include "annotation_editor/src/editor_3d/utils/three_mesh_manager.h"

#include <gtest/gtest.h>

#include "ostrel_common/lidar/frame_selection_and_visibility_controller_cubit.h"
#include "platform/scene3d/objects.h"

namespace annotation_editor {
namespace {

using ostrel_common::FrameIndexInSequenceBasedList;
using ostrel_common::FrameVisibility;
using ostrel_common::IndicesInclusiveRange;
using ostrel_common::LidarFrameKey;
using Keys = std::vector<LidarFrameKey>;

LidarFrameKey key(std::int64_t index) { return LidarFrameKey{"f" + std::to_string(index), index}; }

// One group per frame, put into a real scene through the scene link; every hook call is logged.
class StagedGroups : public SupportsFramesBasedVisibility {
 public:
  StagedGroups(Keys displayable, Keys initially) : displayable_(std::move(displayable)), initially_(std::move(initially)) {
    for (const auto& k : displayable_) groups_[k.index] = std::make_shared<platform::scene3d::Object3D>();
  }
  Object3DList createInitialScene(const VisualizationSettings&) override { return objectsOf(stagedFrames()); }

  std::vector<std::pair<char, Keys>> calls;
  Keys initially_;
  std::map<std::int64_t, std::shared_ptr<platform::scene3d::Object3D>> groups_;

 protected:
  const Keys& displayableSequenceFrames() const override { return displayable_; }
  const Keys& initiallyStagedFrames() const override { return initially_; }
  void doShowStagedObjects(const Keys& keys) override {
    calls.emplace_back('+', keys);
    if (const auto& link = sceneInteractionsProvider()) link->addToScene(objectsOf(keys));
  }
  void doHideStagedObjects(const Keys& keys) override {
    calls.emplace_back('-', keys);
    if (const auto& link = sceneInteractionsProvider()) link->removeFromScene(objectsOf(keys));
  }

 private:
  Object3DList objectsOf(const Keys& keys) {
    Object3DList out;
    for (const auto& k : keys) out.push_back(groups_.at(k.index));
    return out;
  }
  Keys displayable_;
};

VisualizationSettings settings() {
  auto mode = std::make_shared<RecordedRgbVisualizationMode>();
  return VisualizationSettings({mode}, std::nullopt, mode);
}

std::size_t childrenOf(const platform::scene3d::Scene& scene) { return scene.children().size(); }

TEST(FrameStagedManager, StagingFollowsDisplayableFramesAndEnabledFlag) {
  StagedGroups m({key(0), key(1), key(2)}, {});
  m.stageFrame(key(7));  // not displayable
  EXPECT_TRUE(m.calls.empty());
  EXPECT_TRUE(m.stagedFrameKeys().empty());

  auto scene = std::make_shared<platform::scene3d::Scene>();
  for (const auto& o : m.bindToScene(SceneInteractionsProvider::forScene(scene), settings())) scene->add(o);
  m.stageFrame(key(1));
  m.stageFrame(key(1));  // shown again with that key; the scene still holds it once
  EXPECT_EQ(m.calls.size(), 2u);
  EXPECT_EQ(m.calls[1], std::make_pair('+', Keys{key(1)}));
  EXPECT_EQ(childrenOf(*scene), 1u);

  m.setEnabled(false);
  m.setEnabled(false);  // hides twice
  EXPECT_EQ(m.calls[2].first, '-');
  EXPECT_EQ(m.calls[3].first, '-');
  EXPECT_EQ(childrenOf(*scene), 0u);
  m.stageFrame(key(2));  // recorded, not shown
  EXPECT_EQ(m.calls.size(), 4u);
  m.showFrameObjects(key(0));  // not staged
  EXPECT_EQ(m.calls.size(), 4u);
  m.hideStagedObjects();  // runs while disabled
  EXPECT_EQ(m.calls.size(), 5u);
  m.setEnabled(true);
  EXPECT_EQ(m.calls.back(), std::make_pair('+', Keys{key(1), key(2)}));
  EXPECT_EQ(childrenOf(*scene), 2u);
}

TEST(FrameStagedManager, VisibilityChangeRestagesExactlyTheVisibleFrames) {
  StagedGroups m({key(0), key(1), key(2), key(3)}, {});
  m.initially_ = {key(0), key(1)};  // extended before the set is first used
  auto scene = std::make_shared<platform::scene3d::Scene>();
  for (const auto& o : m.bindToScene(SceneInteractionsProvider::forScene(scene), settings())) scene->add(o);
  EXPECT_EQ(childrenOf(*scene), 2u);

  // The list covers frames 0..2 only: frame 3 lies outside and stays unstaged.
  FrameIndexInSequenceBasedList<FrameVisibility> visibility(IndicesInclusiveRange(0, 2), FrameVisibility::hidden);
  visibility.setAtFrameIndex(1, FrameVisibility::visible);
  visibility.setAtFrameIndex(2, FrameVisibility::frameNotLoaded);
  m.onFramesVisibilityChanged(visibility);
  EXPECT_EQ(m.calls.at(0), std::make_pair('-', Keys{key(0), key(1)}));
  EXPECT_EQ(m.calls.at(1), std::make_pair('+', Keys{key(1)}));
  EXPECT_EQ(m.stagedFrameKeys(), Keys{key(1)});
  EXPECT_EQ(childrenOf(*scene), 1u);
  EXPECT_EQ(m.groups_[1]->parent(), scene.get());

  visibility.setAll(FrameVisibility::hidden);
  m.onFramesVisibilityChanged(visibility);
  EXPECT_TRUE(m.stagedFrameKeys().empty());
  EXPECT_EQ(m.calls.back(), std::make_pair('+', Keys{}));
  EXPECT_EQ(childrenOf(*scene), 0u);
}

TEST(FrameStagedManager, HooksWithoutSceneLinkChangeNothingAndStageAllShowsEveryFrame) {
  StagedGroups m({key(0), key(1)}, {});
  m.stageAllFrames();  // before binding: recorded, nothing to add to
  EXPECT_EQ(m.stagedFrameKeys(), (Keys{key(0), key(1)}));
  auto scene = std::make_shared<platform::scene3d::Scene>();
  for (const auto& o : m.bindToScene(SceneInteractionsProvider::forScene(scene), settings())) scene->add(o);
  EXPECT_EQ(childrenOf(*scene), 2u);
  m.dispose();
  m.hideStagedObjects();  // no link after dispose: objects stay
  EXPECT_EQ(childrenOf(*scene), 2u);
}

}  // namespace
}  // namespace annotation_editor
