#include "varnook/routing/dataset_route_audience.h"

#include "ostrel_api/client/api_http_exception.h"
#include "platform/async/detached.h"
#include "platform/providers/registry.h"
#include "varnook/authentication/bloc/authentication_bloc.h"
#include "varnook/authentication/repository/authentication_repository.h"
#include "varnook/users/current_user/current_user_bloc.h"
#include "varnook/users/current_user/current_user_repository.h"

namespace varnook::routing {

DatasetRouteAccessException::DatasetRouteAccessException(int statusCode)
    : std::runtime_error("Dataset request failed with status " + std::to_string(statusCode)),
      statusCode_(statusCode) {}

namespace {
bool isTerminalStatus(int status) { return status == 401 || status == 403 || status == 404; }
}  // namespace

bool isTerminalDatasetRouteError(const std::exception_ptr& error) {
  if (!error) return false;
  try {
    std::rethrow_exception(error);
  } catch (const datasets::PublicDatasetNotFoundException&) {
    return true;
  } catch (const DatasetRouteAccessException& e) {
    return isTerminalStatus(e.statusCode());
  } catch (const datasets::PublicDatasetApiException& e) {
    return isTerminalStatus(e.statusCode());
  } catch (const ostrel_api::ApiHttpException& e) {
    return isTerminalStatus(e.statusCode());
  } catch (...) {
    return false;
  }
}

std::string DatasetViewerIdentity::text() const {
  const auto opt = [](const auto& value) -> std::string {
    if (!value) return "-";
    if constexpr (std::is_same_v<std::decay_t<decltype(*value)>, std::string>) {
      return *value;
    } else {
      return std::to_string(*value);
    }
  };
  return opt(userUid) + "|" + opt(userType) + "|" + opt(cachedUserUid) + "|" + opt(cachedUserType) + "|" +
         std::to_string(authenticationStateKind) + "|" + opt(authenticationStatus) + "|" +
         std::to_string(credentialGeneration);
}

DatasetViewerIdentity datasetViewerIdentity(platform::Registry& registry) {
  DatasetViewerIdentity identity;
  const auto typeOf = [](const User& user) -> std::optional<int> {
    if (!user.type) return std::nullopt;
    return static_cast<int>(*user.type);
  };
  if (const auto users = registry.maybeRead<CurrentUserBloc>()) {
    if (const auto user = currentUserOf(users->state())) {
      identity.userUid = user->uid;
      identity.userType = typeOf(*user);
    }
  }
  if (const auto cache = registry.maybeRead<CurrentUserRepository>()) {
    if (const auto& user = cache->cachedUser()) {
      identity.cachedUserUid = user->uid;
      identity.cachedUserType = typeOf(*user);
    }
  }
  if (const auto bloc = registry.maybeRead<AuthenticationBloc>()) {
    identity.authenticationStateKind = static_cast<int>(bloc->state().index());
  }
  if (const auto auth = registry.maybeRead<AuthenticationRepository>()) {
    if (const auto& status = auth->currentStatus()) identity.authenticationStatus = static_cast<int>(*status);
    identity.credentialGeneration = auth->credentialGeneration().value();
  }
  return identity;
}

QCoro::Task<Dataset> DatasetRouteAudienceRepository::workspaceDataset(std::string owner, std::string slug) const {
  // Copies: the answer may arrive after this repository is gone.
  auto swagger = swagger_;
  auto call = swagger.datasetsOwnerNameSlugGet(owner, slug);
  auto response = co_await std::move(call);
  if (!response.isSuccessful()) throw DatasetRouteAccessException(response.statusCode());
  if (!response.body) throw std::runtime_error("Missing dataset response");
  co_return std::move(*response.body);
}

QCoro::Task<Dataset> DatasetRouteAudienceRepository::publicDataset(std::string owner, std::string slug) const {
  auto repository = publicRepository_;
  auto fetch = repository->fetchPublicDataset(std::move(owner), std::move(slug));
  Dataset dataset = co_await std::move(fetch);
  co_return dataset;
}

DatasetRouteAudienceCubit::DatasetRouteAudienceCubit(Options options)
    : Cubit(options.initial ? DatasetRouteAudienceState::loaded(options.initial) : DatasetRouteAudienceState{}),
      options_(std::move(options)) {}

bool DatasetRouteAudienceCubit::isCurrent(int generation) const {
  return !isClosed() && generation == generation_ && (!options_.isCurrentIdentity || options_.isCurrentIdentity());
}

void DatasetRouteAudienceCubit::load() {
  const auto& current = state();
  if (isClosed() || invalidated_ || current.inProgress || current.hasData()) return;
  if (options_.isCurrentIdentity && !options_.isCurrentIdentity()) return;
  if (isTerminalDatasetRouteError(current.error)) return;
  platform::runDetached(runLoad());
}

QCoro::Task<> DatasetRouteAudienceCubit::runLoad() {
  const int generation = ++generation_;
  emit(DatasetRouteAudienceState::loading());
  const auto alive = alive_.token();
  // Locals: the loads outlive nothing they use when this holder goes.
  const auto repository = options_.repository;
  const std::string owner = options_.ownerName;
  const std::string slug = options_.datasetSlug;
  const bool preferWorkspace = options_.preferWorkspace;
  const bool allowPublicFallback = options_.allowPublicFallback;
  try {
    std::optional<Dataset> dataset;
    auto audience = DatasetRouteAudience::publicPreview;
    if (preferWorkspace) {
      try {
        auto request = repository->workspaceDataset(owner, slug);
        dataset = co_await std::move(request);
        audience = DatasetRouteAudience::workspace;
      } catch (const DatasetRouteAccessException& e) {
        if (!alive || !isCurrent(generation)) co_return;
        const int status = e.statusCode();
        if (!allowPublicFallback || (status != 403 && status != 404)) throw;
      }
    }
    if (!alive || !isCurrent(generation)) co_return;
    if (!dataset) {
      auto request = repository->publicDataset(owner, slug);
      dataset = co_await std::move(request);
    }
    if (!alive || !isCurrent(generation)) co_return;
    emit(DatasetRouteAudienceState::loaded(
        std::make_shared<const DatasetRouteResolution>(DatasetRouteResolution{std::move(*dataset), audience})));
  } catch (...) {
    if (alive && isCurrent(generation)) emit(DatasetRouteAudienceState::failed(std::current_exception()));
  }
}

void DatasetRouteAudienceCubit::invalidate() {
  ++generation_;
  invalidated_ = true;
  if (!isClosed()) emit(DatasetRouteAudienceState{});
}

void DatasetRouteAudienceCubit::close() {
  ++generation_;
  Cubit::close();
}

DatasetRouteAudienceScope::DatasetRouteAudienceScope(DatasetRouteResolutionPtr resolution, QWidget* parent)
    : QWidget(parent), resolution_(std::move(resolution)) {
  setObjectName("jx-dataset-audience-scope");
}

DatasetRouteResolutionPtr DatasetRouteAudienceScope::maybeOf(const QWidget* context) {
  for (auto* widget = context; widget; widget = widget->parentWidget()) {
    if (const auto* scope = dynamic_cast<const DatasetRouteAudienceScope*>(widget)) return scope->resolution();
  }
  return nullptr;
}

RoutePageFrameConfig publicDatasetPageFrame(platform::Registry& registry) {
  RoutePageFrameConfig config;
  const auto users = registry.maybeRead<CurrentUserBloc>();
  // A visitor gets the standard frame with its own sign-in room; a signed-in user sees only the
  // product mark and the account actions around a preview.
  if (users && std::holds_alternative<CurrentUserAvailable>(users->state())) config.hideStandardChrome = true;
  return config;
}

}  // namespace varnook::routing
