#include "annotation_editor/src/editor_3d/navigation/point_cloud_centers_navigation_raycasting.h"

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotimer.h>

#include <cmath>
#include <sstream>

#include "ostrel_binary/half_float.h"
#include "ostrel_telemetry/telemetry.h"
#include "platform/async/detached.h"

namespace annotation_editor {

using platform::scene3d::Box3f;
using platform::scene3d::Vec3;

struct PointCloudCentersNavigationRaycasting::State {
  Build build;
  Sleep sleep;
  std::unique_ptr<AsynchronousOctreeForApproximationCreator> creator;
  std::shared_ptr<PointCloudApproximationOctree> octree;
  std::optional<Box3f> bounds;
  bool disposed = false;
  bool draining = false;
  int builds = 0;
  std::optional<std::pair<Positions, std::optional<Eigen::Quaternionf>>> pending;
};

namespace {

bool finite(const Eigen::Vector3f& v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); }

Eigen::Vector3f centre(const std::vector<float>& positions, std::size_t i, const std::optional<Eigen::Quaternionf>& q) {
  Eigen::Vector3f c(positions[3 * i], positions[3 * i + 1], positions[3 * i + 2]);
  return q ? Eigen::Vector3f(*q * c) : c;
}

}  // namespace

PointCloudCentersNavigationRaycasting::PointCloudCentersNavigationRaycasting(Build build, Sleep sleep)
    : state_(std::make_shared<State>()) {
  if (!build) {
    state_->creator = std::make_unique<AsynchronousOctreeForApproximationCreator>();
    auto* creator = state_->creator.get();
    build = [creator](OlpGeometry geometry, Eigen::Vector3d mean) -> QCoro::Task<Root> {
      auto future = creator->approximateFrameData(geometry, mean);
      auto root = co_await std::move(future);
      co_return root;
    };
  }
  if (!sleep) {
    sleep = [](std::chrono::milliseconds delay) -> QCoro::Task<> { co_await QCoro::sleepFor(delay); };
  }
  state_->build = std::move(build);
  state_->sleep = std::move(sleep);
}

PointCloudCentersNavigationRaycasting::~PointCloudCentersNavigationRaycasting() { dispose(); }

std::vector<std::size_t> PointCloudCentersNavigationRaycasting::sampleIndices(std::size_t count) {
  const std::size_t n = std::min<std::size_t>(count, kSampleLimit);
  std::vector<std::size_t> out(n);
  for (std::size_t i = 0; i < n; ++i) {
    out[i] = static_cast<std::size_t>(std::floor(static_cast<double>(count) / static_cast<double>(n) * static_cast<double>(i)));
  }
  return out;
}

void PointCloudCentersNavigationRaycasting::update(Positions positions, std::optional<Eigen::Quaternionf> orientation) {
  if (state_->disposed) return;
  state_->pending = std::make_pair(std::move(positions), orientation);
  if (state_->draining) return;
  state_->draining = true;
  auto task = drainPending(state_);
  // The loop holds its state: it ends on its own, also after disposal.
  platform::runDetached(std::move(task));
}

QCoro::Task<> PointCloudCentersNavigationRaycasting::drainPending(std::shared_ptr<State> state) {
  while (!state->disposed && state->pending) {
    auto pair = std::move(*state->pending);
    state->pending.reset();
    for (int attempt = 0;; ++attempt) {
      std::string failure;
      try {
        auto step = rebuild(state, pair.first, pair.second);
        co_await std::move(step);
        break;
      } catch (const std::exception& error) {
        failure = error.what();
      } catch (...) {
        failure = "unknown error";
      }
      ostrel_telemetry::debugPrint("PointCloudCentersNavigationRaycasting: octree build failed (attempt " +
                                   std::to_string(attempt + 1) + "): " + failure + "\n");
      if (state->disposed || state->pending || attempt >= kRetryLimit) break;
      auto pause = state->sleep(kRetryDelay);
      co_await std::move(pause);
      // A newer update cancels the retries of this one.
      if (state->disposed || state->pending) break;
    }
  }
  state->draining = false;
}

QCoro::Task<bool> PointCloudCentersNavigationRaycasting::rebuild(std::shared_ptr<State> state, Positions positions,
                                                                 std::optional<Eigen::Quaternionf> orientation) {
  const std::size_t count = positions ? positions->size() / 3 : 0;
  if (count == 0) {
    state->octree.reset();
    state->bounds.reset();
    co_return true;
  }
  // The sampled centres relative to their mean, as half floats.
  std::vector<Eigen::Vector3f> used;
  Eigen::Vector3d sums = Eigen::Vector3d::Zero();
  const auto indices = sampleIndices(count);
  for (std::size_t step = 0; step < indices.size(); ++step) {
    const auto c = centre(*positions, indices[step], orientation);
    if (finite(c)) {
      used.push_back(c);
      sums += c.cast<double>();
    }
    if ((step + 1) % kYieldEvery == 0) {
      auto pause = state->sleep(std::chrono::milliseconds(0));
      co_await std::move(pause);
      if (state->disposed) co_return false;
    }
  }
  if (used.empty()) {
    state->octree.reset();
    state->bounds.reset();
    co_return true;
  }
  const Eigen::Vector3d mean = sums / static_cast<double>(used.size());
  std::vector<std::uint16_t> codes;
  codes.reserve(used.size() * 3);
  for (std::size_t i = 0; i < used.size(); ++i) {
    const Eigen::Vector3d offset = used[i].cast<double>() - mean;
    for (int k = 0; k < 3; ++k) {
      codes.push_back(ostrel_binary::HalfFloatUtils::toHalfFloat(std::clamp(offset[k], -65504.0, 65504.0)));
    }
    if ((i + 1) % kYieldEvery == 0) {
      auto pause = state->sleep(std::chrono::milliseconds(0));
      co_await std::move(pause);
      if (state->disposed) co_return false;
    }
  }
  // The bounds of every centre, not only the sampled ones.
  Box3f box;
  bool any = false;
  for (std::size_t i = 0; i < count; ++i) {
    const Eigen::Vector3f c((*positions)[3 * i], (*positions)[3 * i + 1], (*positions)[3 * i + 2]);
    if (finite(c)) {
      box.min = box.min.cwiseMin(c);
      box.max = box.max.cwiseMax(c);
      any = true;
    }
    if ((i + 1) % kYieldEvery == 0) {
      auto pause = state->sleep(std::chrono::milliseconds(0));
      co_await std::move(pause);
      if (state->disposed) co_return false;
    }
  }
  std::optional<Box3f> bounds;
  if (any) {
    if (orientation) {
      Box3f turned;
      for (int k = 0; k < 8; ++k) {
        const Eigen::Vector3f corner((k & 1) ? box.max.x() : box.min.x(), (k & 2) ? box.max.y() : box.min.y(),
                                     (k & 4) ? box.max.z() : box.min.z());
        const Eigen::Vector3f r = *orientation * corner;
        turned.min = turned.min.cwiseMin(r);
        turned.max = turned.max.cwiseMax(r);
      }
      box = turned;
    }
    bounds = box;
  }
  OlpGeometry geometry{std::make_shared<const std::vector<std::uint16_t>>(std::move(codes)), "fp16"};
  auto building = state->build(std::move(geometry), mean);
  Root root = co_await std::move(building);
  if (state->disposed) co_return false;
  ++state->builds;
  if (!root) throw std::runtime_error("the worker returned no octree");
  auto owned = std::make_unique<PointCloudApproximationOctreeNode>(std::move(*root));
  // Octree and bounds change together: a query never mixes two updates.
  state->octree = std::make_shared<PointCloudApproximationOctree>(std::move(owned));
  state->bounds = bounds;
  co_return true;
}

std::optional<Vec3> PointCloudCentersNavigationRaycasting::raycast(EditorRaycaster& raycaster, const QPointF& screenPosition) {
  if (!state_->octree) return std::nullopt;
  return raycastAimed(raycaster.getRaycaster(screenPosition));
}

std::optional<Vec3> PointCloudCentersNavigationRaycasting::raycastAimed(const Raycaster& raycaster) const {
  if (!state_->octree) return std::nullopt;
  if (auto hit = state_->octree->intersectPrimaryContent(raycaster)) return hit;
  if (auto hit = state_->octree->intersectFallbackInteractionBoxes(raycaster)) return hit;
  if (state_->bounds) return raycaster.ray.intersectBox(*state_->bounds);
  return std::nullopt;
}

void PointCloudCentersNavigationRaycasting::dispose() {
  if (state_->disposed) return;
  state_->disposed = true;
  state_->octree.reset();
  state_->bounds.reset();
  state_->pending.reset();
  if (state_->creator) state_->creator->stopWorker();
}

bool PointCloudCentersNavigationRaycasting::hasOctree() const { return state_->octree != nullptr; }
std::optional<Box3f> PointCloudCentersNavigationRaycasting::sceneBounds() const { return state_->bounds; }
bool PointCloudCentersNavigationRaycasting::draining() const { return state_->draining; }
int PointCloudCentersNavigationRaycasting::builds() const { return state_->builds; }

}  // namespace annotation_editor
