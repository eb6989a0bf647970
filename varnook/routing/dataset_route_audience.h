#pragma once
// Who is looking at a dataset address, and the dataset record resolved for them: a workspace
// member reads the dataset with the signed-in service, everyone else (and a customer the
// workspace refuses) gets the public preview, read without credentials.
#include <QWidget>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ostrel_api/client/generated/swagger.h"
#include "platform/async/alive_guard.h"
#include "platform/state/cubit.h"
#include "ostrel_common/utils/async_resource.h"
#include "varnook/datasets/dataset_repository.h"
#include "varnook/routing/dataset_viewer_identity.h"
#include "varnook/routing/page_frame/route_page_frame_bloc.h"

namespace platform {
class Registry;
}

namespace varnook::routing {

using ostrel_api::Dataset;

struct DatasetRouteResolution {
  Dataset dataset;
  DatasetRouteAudience audience;
};

// A workspace dataset request answered outside 200..299.
class DatasetRouteAccessException : public std::runtime_error {
 public:
  explicit DatasetRouteAccessException(int statusCode);
  int statusCode() const { return statusCode_; }

 private:
  int statusCode_;
};

// 401, 403 and 404 of either request: the dataset is not there for this viewer, and asking
// again will not change that.
bool isTerminalDatasetRouteError(const std::exception_ptr& error);

class DatasetRouteAudienceRepository {
 public:
  DatasetRouteAudienceRepository(ostrel_api::Swagger swagger,
                                 std::shared_ptr<datasets::PublicDatasetViewerRepository> publicRepository)
      : swagger_(std::move(swagger)), publicRepository_(std::move(publicRepository)) {}

  // The signed-in read; a status outside 2xx throws DatasetRouteAccessException.
  QCoro::Task<Dataset> workspaceDataset(std::string owner, std::string slug) const;
  QCoro::Task<Dataset> publicDataset(std::string owner, std::string slug) const;

 private:
  ostrel_api::Swagger swagger_;
  std::shared_ptr<datasets::PublicDatasetViewerRepository> publicRepository_;
};

using DatasetRouteAudienceState = ostrel_common::AsyncResource<DatasetRouteResolutionPtr>;

class DatasetRouteAudienceCubit : public platform::Cubit<DatasetRouteAudienceState> {
 public:
  struct Options {
    std::shared_ptr<const DatasetRouteAudienceRepository> repository;
    std::string ownerName;
    std::string datasetSlug;
    bool preferWorkspace = false;
    bool allowPublicFallback = false;
    std::function<bool()> isCurrentIdentity;
    // A resolution handed over from the previous item page: the holder starts with it.
    DatasetRouteResolutionPtr initial;
  };
  explicit DatasetRouteAudienceCubit(Options options);

  // Resolves the dataset unless there is nothing to do (closed, invalidated, running, resolved,
  // a terminal error, or the viewer changed).
  void load();
  // Drops running loads for good and empties the state.
  void invalidate();
  void close() override;

 private:
  QCoro::Task<> runLoad();
  bool isCurrent(int generation) const;

  Options options_;
  int generation_ = 0;
  bool invalidated_ = false;
  platform::AliveGuard alive_;
};

// Publishes the resolution to the pages below: they find it by walking up their parents.
class DatasetRouteAudienceScope : public QWidget {
 public:
  DatasetRouteAudienceScope(DatasetRouteResolutionPtr resolution, QWidget* parent = nullptr);
  const DatasetRouteResolutionPtr& resolution() const { return resolution_; }
  // The nearest enclosing scope's resolution, or null.
  static DatasetRouteResolutionPtr maybeOf(const QWidget* context);

 private:
  DatasetRouteResolutionPtr resolution_;
};

// The frame of a public preview: the standard frame for a visitor; for a signed-in user only
// the product mark and the account actions.
RoutePageFrameConfig publicDatasetPageFrame(platform::Registry& registry);

}  // namespace varnook::routing
