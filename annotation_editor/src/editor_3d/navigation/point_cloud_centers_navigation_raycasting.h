#pragma once
// Navigation picking over Gaussian-splat scenes: one navigation octree built in the worker pool
// from a sample of the splat centres, with the box of the whole scene as the last resort. Updates
// arriving faster than builds finish collapse into one further build of the latest centres.
#include <qcoro/qcorotask.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "annotation_editor/src/editor_3d/navigation/navigation_raycasting.h"
#include "annotation_editor/src/editor_3d/navigation/octree_worker_service.h"
#include "annotation_editor/src/editor_3d/navigation/point_cloud_approximation_octree.h"

namespace annotation_editor {

class PointCloudCentersNavigationRaycasting final : public NavigationRaycasting {
 public:
  using Root = std::shared_ptr<PointCloudApproximationOctreeNode>;
  using Build = std::function<QCoro::Task<Root>(OlpGeometry, Eigen::Vector3d)>;
  using Sleep = std::function<QCoro::Task<>(std::chrono::milliseconds)>;
  using Positions = std::shared_ptr<const std::vector<float>>;

  static constexpr int kSampleLimit = 300'000;
  static constexpr int kRetryLimit = 2;
  static constexpr std::chrono::milliseconds kRetryDelay{250};
  static constexpr int kYieldEvery = 32'000;

  // Without `build` the octrees come from an own worker pool; without `sleep` pauses are timers.
  explicit PointCloudCentersNavigationRaycasting(Build build = nullptr, Sleep sleep = nullptr);
  ~PointCloudCentersNavigationRaycasting() override;

  // x, y, z per centre; the orientation is the viewer's display rotation of the scene.
  void update(Positions positions, std::optional<Eigen::Quaternionf> orientation);
  std::optional<platform::scene3d::Vec3> raycast(EditorRaycaster& raycaster, const QPointF& screenPosition) override;
  // The same query for a ray caster already aimed.
  std::optional<platform::scene3d::Vec3> raycastAimed(const Raycaster& raycaster) const;
  void dispose() override;

  bool hasOctree() const;
  std::optional<platform::scene3d::Box3f> sceneBounds() const;
  bool draining() const;
  int builds() const;

  // The centres that go into one octree: a uniform stride over all of them.
  static std::vector<std::size_t> sampleIndices(std::size_t count);

 private:
  struct State;
  static QCoro::Task<> drainPending(std::shared_ptr<State> state);
  static QCoro::Task<bool> rebuild(std::shared_ptr<State> state, Positions positions,
                                   std::optional<Eigen::Quaternionf> orientation);

  std::shared_ptr<State> state_;
};

}  // namespace annotation_editor
