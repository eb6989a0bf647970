#include "varnook/organizations/organizations_list/organizations_list_cubit.h"

#include "platform/async/detached.h"

namespace varnook {

OrganizationsListCubit::OrganizationsListCubit(
    std::shared_ptr<AuthenticationRepository> authenticationRepository,
    std::shared_ptr<CurrentUserRepository> currentUserRepository,
    std::shared_ptr<OrganizationRepository> organizationRepository)
    : Cubit(OrganizationsListState{}), repository_(std::move(organizationRepository)) {
  watcher_ = std::make_unique<ViewerIdentityWatcher>(
      std::move(authenticationRepository), std::move(currentUserRepository),
      [this] { handleViewerChanged(); });
}

OrganizationsListCubit::~OrganizationsListCubit() { watcher_.reset(); }

void OrganizationsListCubit::close() {
  if (watcher_) watcher_->dispose();
  Cubit::close();
}

bool OrganizationsListCubit::isStale(const platform::AliveToken& alive, int viewerGeneration,
                                     int loadCounter) const {
  return !alive || isClosed() || viewerGeneration != viewerGeneration_ || loadCounter != loadCounter_;
}

void OrganizationsListCubit::handleViewerChanged() {
  if (isClosed()) return;
  ++viewerGeneration_;
  ++loadCounter_;
  runningLookups_.clear();
  OrganizationsListState next;
  next.viewerGeneration = viewerGeneration_;
  emit(std::move(next));
  platform::runDetached(loadOrganizations());
}

QCoro::Task<> OrganizationsListCubit::loadOrganizations() {
  const int viewer = viewerGeneration_;
  const int load = ++loadCounter_;
  const auto alive = aliveToken();
  {
    OrganizationsListState next = state();
    next.organizations = ostrel_common::AsyncResource<std::vector<OrganizationList>>::loading();
    emit(std::move(next));
  }
  auto repository = repository_;
  // Both requests start before either is awaited.
  auto slugs = platform::SharedFuture<std::set<std::string>>::start(repository->getOrganizationSlugs());
  auto organizations =
      platform::SharedFuture<std::vector<OrganizationList>>::start(repository->getMyOrganizations());
  std::exception_ptr failure;
  std::set<std::string> slugValues;
  std::vector<OrganizationList> organizationValues;
  try {
    slugValues = co_await slugs.get();
    organizationValues = co_await organizations.get();
  } catch (...) {
    failure = std::current_exception();
  }
  if (isStale(alive, viewer, load)) co_return;
  OrganizationsListState next = state();
  if (failure) {
    next.organizations = ostrel_common::AsyncResource<std::vector<OrganizationList>>::failed(failure);
  } else {
    next.organizations = ostrel_common::AsyncResource<std::vector<OrganizationList>>::loaded(std::move(organizationValues));
    next.knownOrganizationSlugs = std::move(slugValues);
  }
  emit(std::move(next));
}

QCoro::Task<> OrganizationsListCubit::loadAllOrganizations() {
  const int viewer = viewerGeneration_;
  const int load = ++loadCounter_;
  const auto alive = aliveToken();
  {
    OrganizationsListState next = state();
    next.organizations = ostrel_common::AsyncResource<std::vector<OrganizationList>>::loading();
    emit(std::move(next));
  }
  auto repository = repository_;
  std::vector<OrganizationList> all;
  std::exception_ptr failure;
  try {
    for (int page = 1;; ++page) {
      PaginatedOrganizations answer = co_await repository->getAllOrganizations(page);
      if (isStale(alive, viewer, load)) co_return;
      all.insert(all.end(), answer.results.begin(), answer.results.end());
      if (!answer.hasNext) break;
    }
  } catch (...) {
    failure = std::current_exception();
  }
  if (isStale(alive, viewer, load)) co_return;
  OrganizationsListState next = state();
  next.organizations = failure ? ostrel_common::AsyncResource<std::vector<OrganizationList>>::failed(failure)
                               : ostrel_common::AsyncResource<std::vector<OrganizationList>>::loaded(std::move(all));
  emit(std::move(next));
}

QCoro::Task<> OrganizationsListCubit::resolveProfileOwnerType(std::string slug) {
  if (state().resolvedProfileOwnerTypes.contains(slug) || runningLookups_.contains(slug)) co_return;
  runningLookups_.insert(slug);
  const int viewer = viewerGeneration_;
  const auto alive = aliveToken();
  auto repository = repository_;
  ProfileOwnerType answer = ProfileOwnerType::resolutionFailed;
  try {
    answer = co_await repository->resolveProfileOwnerType(slug);
  } catch (...) {
    answer = ProfileOwnerType::resolutionFailed;
  }
  if (!alive) co_return;
  if (viewer == viewerGeneration_) runningLookups_.erase(slug);
  if (isClosed() || viewer != viewerGeneration_) co_return;
  OrganizationsListState next = state();
  next.resolvedProfileOwnerTypes[slug] = answer;
  emit(std::move(next));
}

QCoro::Task<> OrganizationsListCubit::retryProfileOwnerType(std::string slug) {
  const auto it = state().resolvedProfileOwnerTypes.find(slug);
  if (it == state().resolvedProfileOwnerTypes.end() || it->second != ProfileOwnerType::resolutionFailed) {
    co_return;
  }
  OrganizationsListState next = state();
  next.resolvedProfileOwnerTypes.erase(slug);
  emit(std::move(next));
  co_await resolveProfileOwnerType(std::move(slug));
}

void OrganizationsListCubit::recordOrganizationSlugRename(const std::string& newSlug,
                                                          const std::string& previousSlug) {
  if (isClosed() || !state().knownOrganizationSlugs || newSlug == previousSlug) return;
  OrganizationsListState next = state();
  next.knownOrganizationSlugs->erase(previousSlug);
  next.knownOrganizationSlugs->insert(newSlug);
  emit(std::move(next));
}

QCoro::Task<> OrganizationsListCubit::leaveOrganization(std::string slug) {
  const auto alive = aliveToken();
  {
    OrganizationsListState next = state();
    next.leaveOperation = ostrel_common::AsyncResource<std::monostate>::loading();
    emit(std::move(next));
  }
  auto repository = repository_;
  std::exception_ptr failure;
  try {
    co_await repository->leaveOrganization(slug);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!alive || isClosed()) co_return;
  if (failure) {
    OrganizationsListState next = state();
    next.leaveOperation = ostrel_common::AsyncResource<std::monostate>::failed(failure);
    emit(std::move(next));
    co_return;
  }
  co_await loadOrganizations();
  if (!alive || isClosed()) co_return;
  OrganizationsListState next = state();
  next.leaveOperation = ostrel_common::AsyncResource<std::monostate>::idle();
  emit(std::move(next));
}

}  // namespace varnook
