#pragma once
// Moving from one item of a dataset to the next as a workspace member: the page being left
// already resolved the dataset, so the new item page starts with that resolution instead of
// asking the server again. The offer is valid only during the move that made it.
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "varnook/routing/dataset_viewer_identity.h"
#include "varnook/routing/route_path.h"

namespace varnook::routing {

class DatasetWorkspaceHandoff {
 public:
  // The visible page is now `path`; answers the generation, which grows with every move to
  // another page.
  int moveTo(const RoutePathPtr& path);
  // Drops an offer nobody took during the move of that generation.
  void expire(int generation);
  // The session (`session` only identifies it) of the visible item page offers its workspace
  // resolution; refused unless it is for the visible item page and the viewer is unchanged.
  void register_(const DatasetSessionIdentity& identity, std::function<bool()> isCurrent, const void* session,
                 DatasetRouteResolutionPtr resolution, const RoutePathPtr& path);
  // The offer of the item page just left, for another item of the same dataset and viewer.
  DatasetRouteResolutionPtr take(const RoutePathPtr& path, const DatasetSessionIdentity& identity);
  void remove(const void* session);

  int generation() const { return generation_; }
  bool hasPending() const { return pending_.has_value(); }
  bool hasRegistered() const { return registered_.has_value(); }

 private:
  struct Entry {
    const void* session;
    RoutePathPtr path;
    DatasetSessionIdentity identity;
    DatasetRouteResolutionPtr resolution;
    std::function<bool()> isCurrent;
  };

  RoutePathPtr currentPath_;
  std::optional<Entry> registered_;
  std::optional<Entry> pending_;
  int generation_ = 0;
};

// Sits around the stack of live pages and is told the visible route before the pages update.
// Sessions find it among their parents.
class DatasetWorkspaceHandoffBoundary : public QWidget {
  Q_OBJECT
 public:
  explicit DatasetWorkspaceHandoffBoundary(QWidget* parent = nullptr);

  // Moves the handoff to the visible route and expires the move's offer after this turn of the
  // event loop.
  void setCurrentPath(const RoutePathPtr& path);

  // Shared: sessions may end after the boundary (when the window goes).
  const std::shared_ptr<DatasetWorkspaceHandoff>& handoff() const { return handoff_; }
  // The handoff of the nearest enclosing boundary, or null.
  static DatasetWorkspaceHandoffBoundary* of(const QWidget* context);

 Q_SIGNALS:
  // The visible page changed: sessions offer their resolution again.
  void generationChanged(int generation);

 private:
  std::shared_ptr<DatasetWorkspaceHandoff> handoff_ = std::make_shared<DatasetWorkspaceHandoff>();
};

}  // namespace varnook::routing
