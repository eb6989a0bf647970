#include "varnook/routing/dataset_workspace_handoff.h"

#include <QTimer>
#include <QVBoxLayout>

#include "varnook/routing/dataset_route_audience.h"
#include "varnook/routing/routes/dataset_routes.h"

namespace varnook::routing {

namespace {
bool samePage(const RoutePathPtr& a, const RoutePathPtr& b) {
  if (!a || !b) return !a && !b;
  return a->pageIdentity() == b->pageIdentity();
}
const DatasetItemDetailsPath* asItem(const RoutePathPtr& path) {
  return dynamic_cast<const DatasetItemDetailsPath*>(path.get());
}
}  // namespace

int DatasetWorkspaceHandoff::moveTo(const RoutePathPtr& path) {
  if (samePage(currentPath_, path)) return generation_;
  // The entry of the page being left is what the next page may take.
  if (registered_ && currentPath_ && samePage(registered_->path, currentPath_)) {
    pending_ = std::move(registered_);
  } else {
    pending_.reset();
  }
  registered_.reset();
  currentPath_ = path;
  return ++generation_;
}

void DatasetWorkspaceHandoff::expire(int generation) {
  if (generation == generation_) pending_.reset();
}

void DatasetWorkspaceHandoff::register_(const DatasetSessionIdentity& identity, std::function<bool()> isCurrent,
                                        const void* session, DatasetRouteResolutionPtr resolution,
                                        const RoutePathPtr& path) {
  if (!asItem(path) || !resolution || resolution->audience != DatasetRouteAudience::workspace) return;
  if (!currentPath_ || !samePage(currentPath_, path)) return;
  if (!isCurrent || !isCurrent()) return;
  registered_ = Entry{session, path, identity, std::move(resolution), std::move(isCurrent)};
}

DatasetRouteResolutionPtr DatasetWorkspaceHandoff::take(const RoutePathPtr& path, const DatasetSessionIdentity& identity) {
  const auto* item = asItem(path);
  if (!item || !pending_) return nullptr;
  if (!currentPath_ || !samePage(currentPath_, path)) return nullptr;
  if (samePage(pending_->path, path)) return nullptr;
  if (!(pending_->identity == identity)) return nullptr;
  if (!pending_->isCurrent || !pending_->isCurrent()) return nullptr;
  const auto* left = asItem(pending_->path);
  if (!left || !(left->datasetId() == item->datasetId())) return nullptr;
  auto resolution = std::move(pending_->resolution);
  pending_.reset();
  return resolution;
}

void DatasetWorkspaceHandoff::remove(const void* session) {
  if (registered_ && registered_->session == session) registered_.reset();
  if (pending_ && pending_->session == session) pending_.reset();
}

DatasetWorkspaceHandoffBoundary::DatasetWorkspaceHandoffBoundary(QWidget* parent) : QWidget(parent) {
  setObjectName("jx-dataset-handoff-boundary");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
}

void DatasetWorkspaceHandoffBoundary::setCurrentPath(const RoutePathPtr& path) {
  const int before = handoff_->generation();
  const int generation = handoff_->moveTo(path);
  // Pages made by this move have built by the time the loop turns again.
  QTimer::singleShot(0, this, [handoff = handoff_, generation] { handoff->expire(generation); });
  if (generation != before) Q_EMIT generationChanged(generation);
}

DatasetWorkspaceHandoffBoundary* DatasetWorkspaceHandoffBoundary::of(const QWidget* context) {
  for (auto* widget = context; widget; widget = widget->parentWidget()) {
    if (auto* boundary = qobject_cast<DatasetWorkspaceHandoffBoundary*>(const_cast<QWidget*>(widget))) return boundary;
  }
  return nullptr;
}

}  // namespace varnook::routing
