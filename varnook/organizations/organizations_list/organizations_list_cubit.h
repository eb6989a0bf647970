#pragma once
// The signed-in viewer's organizations, the organization slugs the server lists for the
// viewer, answers of profile owner-type lookups and the state of the last leave request.
// Starts over whenever the viewer changes; answers of an earlier viewer or load are dropped.
#include <qcoro/qcorotask.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/state/cubit.h"
#include "varnook/authentication/repository/authentication_repository.h"
#include "ostrel_common/utils/async_resource.h"
#include "varnook/organizations/repository/organization_repository.h"
#include "varnook/users/current_user/current_user_repository.h"
#include "varnook/users/current_user/viewer_identity_watcher.h"

namespace varnook {

struct OrganizationsListState {
  ostrel_common::AsyncResource<std::vector<OrganizationList>> organizations;
  ostrel_common::AsyncResource<std::monostate> leaveOperation;
  int viewerGeneration = 0;
  std::optional<std::set<std::string>> knownOrganizationSlugs;
  std::map<std::string, ProfileOwnerType> resolvedProfileOwnerTypes;

  bool organizationSlugsLoadFailed() const {
    return !knownOrganizationSlugs && organizations.hasError();
  }
  bool operator==(const OrganizationsListState&) const = default;
};

class OrganizationsListCubit : public platform::Cubit<OrganizationsListState> {
 public:
  OrganizationsListCubit(std::shared_ptr<AuthenticationRepository> authenticationRepository,
                         std::shared_ptr<CurrentUserRepository> currentUserRepository,
                         std::shared_ptr<OrganizationRepository> organizationRepository);
  ~OrganizationsListCubit() override;

  // Loads the viewer's organizations and the organization slugs together. Never fails.
  QCoro::Task<> loadOrganizations();
  // Loads every organization of the staff listing, page by page. Never fails.
  QCoro::Task<> loadAllOrganizations();
  QCoro::Task<> resolveProfileOwnerType(std::string slug);
  QCoro::Task<> retryProfileOwnerType(std::string slug);
  void recordOrganizationSlugRename(const std::string& newSlug, const std::string& previousSlug);
  QCoro::Task<> leaveOrganization(std::string slug);

  void close() override;

 private:
  void handleViewerChanged();
  bool isStale(const platform::AliveToken& alive, int viewerGeneration, int loadCounter) const;

  std::shared_ptr<OrganizationRepository> repository_;
  int viewerGeneration_ = 0;
  int loadCounter_ = 0;
  std::set<std::string> runningLookups_;
  std::unique_ptr<ViewerIdentityWatcher> watcher_;
};

}  // namespace varnook
