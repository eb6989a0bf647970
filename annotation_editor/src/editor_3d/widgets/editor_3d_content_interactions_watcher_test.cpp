#include "annotation_editor/src/editor_3d/widgets/editor_3d_content_interactions_watcher.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "annotation_editor/src/editor_3d/testing/camera_fixtures.h"
#include "annotation_editor/src/editor_3d/utils/editor_raycaster.h"
#include "annotation_editor/src/lidar/editor_3d_content_interactions_cubit.h"
#include "annotation_editor/src/lidar/lidar_universal_editor_cubit.h"
#include "annotation_editor/src/lidar/testing/lidar_fixtures.h"
#include "annotation_editor/src/testing/test_tools.h"
#include "platform/async/fake_time.h"
#include "platform/scene3d/objects.h"
#include "platform/testing/qt_test_env.h"

namespace annotation_editor {
namespace {

using namespace annotation_editor::testing;
using platform::scene3d::vec3;

const QUuid kNear = QUuid::fromString(QStringLiteral("{00000000-0000-4000-8000-000000000001}"));
const QUuid kFar = QUuid::fromString(QStringLiteral("{00000000-0000-4000-8000-000000000002}"));

// A box the scene builders would make for one cuboid of one frame.
class CuboidBox final : public platform::scene3d::Mesh, public InteractionSubject3d {
 public:
  CuboidBox(LidarFrameKey frame, QUuid track, float z)
      : Mesh(platform::scene3d::BufferGeometry::box(2, 2, 1), std::make_shared<platform::scene3d::BasicMaterial>()),
        frame(std::move(frame)),
        track(track) {
    position = vec3(0, 0, z);
    updateMatrixWorld(true);
  }
  LidarFrameKey frame;
  QUuid track;
};

class TestHandle3d final : public Handle3d {
 public:
  using Handle3d::Handle3d;
  Value<Handle> copyWith(bool selected) const override { return makeValue<TestHandle3d>(uid(), selected); }
};

class HandleBox final : public platform::scene3d::Mesh, public InteractionSubject3d {
 public:
  explicit HandleBox(Value<Handle> handle)
      : Mesh(platform::scene3d::BufferGeometry::box(1, 1, 1), std::make_shared<platform::scene3d::BasicMaterial>()) {
    position = vec3(0, 0, 3);
    userData[kEditorHandlesMeshManagerHandleKey] = std::move(handle);
    updateMatrixWorld(true);
  }
};

// One camera 10 units above the origin looking down, through a 100 x 100 viewport at (0, 0).
class OneCamera final : public ActiveCamerasProvider {
 public:
  OneCamera() : info_(cameraLookingDown()) {}
  std::vector<std::shared_ptr<CameraRenderingInfo>> getActiveCameras() const override { return {info_}; }
  std::shared_ptr<CameraRenderingInfo> getPrimaryViewCameraInfo() const override { return info_; }

 private:
  std::shared_ptr<CameraRenderingInfo> info_;
};

// A cuboid tool that records the 3D handle events it gets.
class Handle3dTool final : public FigureToolCubit {
 public:
  explicit Handle3dTool(ToolStateOptions options) : FigureToolCubit(stateFor({}, options)), options_(options) {}
  void activate(const Value<Figure>& f) override { emit(stateFor(f, options_)); }
  void onDeactivated() override { emit(stateFor({}, options_)); }
  void onHandle3dTap(const Value<Handle>& h) override { log.push_back("tap3d:" + h->uid()); }
  void onHandle3dMoveStarts(const Value<Handle>& h, QVector3D) override { log.push_back("start3d:" + h->uid()); }
  void onHandle3dMoved(const Value<Handle>& h, QVector3D) override { log.push_back("moved3d:" + h->uid()); }
  void onHandle3dMoveEnded(const Value<Handle>& h) override { log.push_back("end3d:" + h->uid()); }
  std::vector<std::string> log;

 private:
  static Value<ToolCubitState> stateFor(Value<Figure> f, ToolStateOptions options) {
    return makeValue<ClassifiedToolState>(std::vector<Value<ToolAction>>{}, std::move(f),
                                          std::vector<Value<Handle>>{}, std::move(options));
  }
  ToolStateOptions options_;
};

class InteractionsTest : public platform::testing::QtTest {
 protected:
  void build(bool toolTakesTaps) {
    ToolStateOptions options;
    options.listensToScreenTap = toolTakesTaps;
    tool_ = std::make_shared<Handle3dTool>(options);
    const LidarFrameKey f1 = frameKey(1), f2 = frameKey(2);
    editor_ = std::make_unique<LidarUniversalEditorCubit>(
        f1, std::vector<std::shared_ptr<EditorActionCubit>>{},
        FigureTools{{typeid(LidarCuboidInstanceFigure), tool_}},
        std::vector<Value<Figure>>{Value<Figure>(cuboidTrack("far", {{f1, entry({.objectId = kFar})}})),
                                   Value<Figure>(cuboidTrack("near", {{f2, entry({.objectId = kNear})}}))},
        LidarSequence{{{f1, 30}, {f2, 30}}, {f1, f2}}, FigureList(), std::vector<std::shared_ptr<NonFigureToolCubit>>{},
        nullptr, nullptr, timers_);
    raycaster_.setCameraProvider(&cameras_);
    interactions_.replaceCuboidsInteractionSubjects(
        {std::make_shared<CuboidBox>(f1, kFar, 0), std::make_shared<CuboidBox>(f2, kNear, 1)});
    watcher_ = std::make_unique<Editor3dContentInteractionsWatcher>(
        nullptr, Editor3dContentInteractionsWatcherConfig{
                     .raycaster = &raycaster_,
                     .interactions = &interactions_,
                     .editor = editor_.get(),
                     .onCuboidFrameTapped = [this](const LidarFrameKey& k) { tappedFrames_.push_back(k); },
                     .isCuboidSubject = [](const platform::scene3d::Object3D& o) {
                       return dynamic_cast<const CuboidBox*>(&o) != nullptr;
                     },
                     .cuboidHitFromIntersection =
                         [](const platform::scene3d::Intersection& hit)
                         -> std::optional<Editor3dContentInteractionsWatcherConfig::CuboidHit> {
                       const auto& box = dynamic_cast<const CuboidBox&>(*hit.object);
                       return Editor3dContentInteractionsWatcherConfig::CuboidHit{box.frame, box.track};
                     },
                     .polylineTrackingUid = nullptr});
  }
  // Handles belong to the figure being edited.
  void addHandle() {
    ASSERT_TRUE(editor_->onFigureActivated(editor_->state().figures[0]));
    interactions_.updateHandlesInteractionSubjects({std::make_shared<HandleBox>(makeValue<TestHandle3d>("h1", false))}, {});
  }
  std::string activeUid() {
    auto* tool = editor_->getActiveFigureToolForCurrentStateSafe();
    return tool && tool->figureState().figure() ? tool->figureState().figure()->uid() : "";
  }

  platform::FakeClock clock_;
  platform::FakeTimerService timers_{clock_};
  OneCamera cameras_;
  EditorRaycaster raycaster_;
  Editor3dContentInteractionsCubit interactions_;
  std::shared_ptr<Handle3dTool> tool_;
  std::unique_ptr<LidarUniversalEditorCubit> editor_;
  std::unique_ptr<Editor3dContentInteractionsWatcher> watcher_;
  std::vector<LidarFrameKey> tappedFrames_;
};

TEST_F(InteractionsTest, ATapSelectsTheNearerCuboidAfterMovingToItsFrame) {
  build(false);
  ASSERT_TRUE(watcher_->canSelectCuboid());
  EXPECT_FALSE(watcher_->canSelectPolyline());
  watcher_->onPointerDown(QPointF(50, 50), Qt::LeftButton);
  watcher_->onPointerUp(QPointF(52, 50));
  EXPECT_EQ(tappedFrames_, (std::vector<LidarFrameKey>{frameKey(2)}));
  EXPECT_EQ(activeUid(), "") << "the figure is activated on the next turn";
  platform::testing::pumpEvents();
  EXPECT_EQ(activeUid(), "near");
}

TEST_F(InteractionsTest, EmptySpaceAndDragsAreLeftToTheToolAndTheCamera) {
  build(false);
  EXPECT_FALSE(watcher_->tapAt(QPointF(2, 2)));
  EXPECT_FALSE(watcher_->onPointerDown(QPointF(50, 50), Qt::LeftButton)) << "only handles take the press";
  watcher_->onPointerMove(QPointF(90, 50));
  watcher_->onPointerUp(QPointF(90, 50));
  platform::testing::pumpEvents();
  EXPECT_TRUE(tappedFrames_.empty()) << "a drag over a cuboid is no tap";
}

TEST_F(InteractionsTest, AToolTakingTapsKeepsCuboidsButHandlesStillWork) {
  build(true);
  addHandle();
  EXPECT_FALSE(watcher_->tapAt(QPointF(50, 50)));
  ASSERT_TRUE(watcher_->onPointerDown(QPointF(50, 50), Qt::LeftButton));
  watcher_->onPointerUp(QPointF(50, 50));
  EXPECT_EQ(tool_->log, (std::vector<std::string>{"start3d:h1", "end3d:h1", "tap3d:h1"}));
}

TEST_F(InteractionsTest, AHandleInFrontOfACuboidIsDraggedWithOneButtonOnly) {
  build(false);
  addHandle();
  struct Case {
    Qt::MouseButtons buttons;
    bool drags;
  };
  for (const auto& c : std::vector<Case>{{Qt::LeftButton, true},
                                         {Qt::MiddleButton, true},
                                         {Qt::RightButton, true},
                                         {Qt::LeftButton | Qt::RightButton, false}}) {
    tool_->log.clear();
    EXPECT_EQ(watcher_->onPointerDown(QPointF(50, 50), c.buttons), c.drags);
    watcher_->onPointerMove(QPointF(80, 50));
    watcher_->onPointerUp(QPointF(80, 50));
    const auto expected =
        c.drags ? std::vector<std::string>{"start3d:h1", "moved3d:h1", "end3d:h1"} : std::vector<std::string>{};
    EXPECT_EQ(tool_->log, expected) << c.buttons.toInt();
  }
  platform::testing::pumpEvents();
  EXPECT_TRUE(tappedFrames_.empty()) << "the cuboid behind the handle is not selected";
}

}  // namespace
}  // namespace annotation_editor
