#include "varnook/app/app.h"

#include "ostrel_api/client/api_client.h"
#include "ostrel_common/debug/debug_cubit.h"
#include "platform/app_services/package_info.h"
#include "platform/preferences/async_preference_store.h"
#include "platform/preferences/preference_store.h"
#include "platform/providers/registry.h"
#include "platform/secure_store/secure_store.h"
#include "varnook/authentication/bloc/authentication_bloc.h"
#include "varnook/authentication/logout/logout_bloc.h"
#include "varnook/authentication/repository/authentication_repository.h"
#include "varnook/authentication/token/api_token_manager.h"
#include "varnook/authentication/token/on_token_invalid.h"
#include "varnook/env/env.h"
#include "varnook/i18n/bloc/i18n_bloc.h"
#include "varnook/i18n/bloc/preferences_language_repository.h"
#include "varnook/organizations/organizations_list/organizations_list_cubit.h"
#include "varnook/organizations/repository/organization_repository.h"
#include "varnook/routing/bloc/current_route_bloc.h"
#include "varnook/telemetry/telemetry.h"
#include "varnook/users/current_user/current_user_bloc.h"
#include "varnook/users/current_user/current_user_repository.h"

namespace varnook {

using platform::Registry;
using i18n::I18nAppStarted;
using i18n::I18nBloc;
using i18n::Locale;
using i18n::PreferencesLanguageRepository;
using i18n::PreferredLanguageRepository;

namespace {
// State holders are closed with the tree.
template <typename T>
void closeHolder(T& holder) {
  holder.close();
}
}  // namespace

// Level 1: the root services.
void provideRootServices(Registry& r, const AppOptions& o) {
  r.provide<platform::SyncPreferenceStore>(o.syncPreferences);
  if (o.asyncPreferences) r.provide<platform::AsyncPreferenceStore>(o.asyncPreferences);
  r.provideLazy<Telemetry>([] {
    // No analytics service exists on this target: the telemetry keeps its rules and sends nothing.
    return std::make_shared<FirebaseAnalyticsTelemetry>(nullptr, []() -> std::optional<AppVersion> {
      const auto& info = platform::PackageInfo::current();
      return AppVersion{info.version, info.buildNumber};
    });
  });
  // Credentials live in the OS secret store, never in the preference file.
  r.provideLazy<platform::SecureStore>([] {
    return std::make_shared<platform::KeychainSecureStore>(QString::fromStdString(Env::varnookBundleId()));
  });
  r.provideLazy<ApiTokenManager>([](Registry& s) {
    return std::make_shared<ApiTokenManager>(s.read<platform::SyncPreferenceStore>(), s.read<platform::SecureStore>());
  });
  r.provideLazy<ostrel_api::Swagger>([o](Registry& s) {
    ostrel_api::ApiClientConfig config;
    config.apiUrl = o.apiUrl.empty() ? Settings::api().url : o.apiUrl;
    config.authHeaderPrefix = Settings::auth0().headerPrefix;
    config.tokenManager = s.read<ApiTokenManager>();
    config.httpClient = o.httpClient;
    return std::make_shared<ostrel_api::Swagger>(ostrel_api::ApiClient::create(std::move(config)));
  });
}

// Level 2: the signed-in user, shared by everything below.
void provideCurrentUserRepository(Registry& r) {
  r.provideLazy<CurrentUserRepository>(
      [](Registry& s) { return std::make_shared<CurrentUserRepository>(*s.read<ostrel_api::Swagger>()); },
      std::function<void(CurrentUserRepository&)>([](CurrentUserRepository& repo) { repo.dispose(); }));
}

// Level 3: repositories, created on first use.
void provideRepositories(Registry& r) {
  r.provideLazy<AuthenticationRepository>([](Registry& s) {
    return std::make_shared<AuthenticationRepository>(*s.read<ostrel_api::Swagger>(), s.read<ApiTokenManager>(),
                                                      s.read<CurrentUserRepository>());
  });
  r.provideLazy<PreferredLanguageRepository>([](Registry& s) -> std::shared_ptr<PreferredLanguageRepository> {
    return std::make_shared<PreferencesLanguageRepository>(s.maybeRead<platform::AsyncPreferenceStore>());
  });
  r.provideLazy<OrganizationRepository>(
      [](Registry& s) { return std::make_shared<OrganizationRepository>(*s.read<ostrel_api::Swagger>()); });
}

// Level 4: application-wide state holders; a start action runs right after construction.
void provideStateHolders(Registry& r) {
  r.provideLazy<ostrel_common::DebugCubit>([] { return std::make_shared<ostrel_common::DebugCubit>(); },
                                           std::function(closeHolder<ostrel_common::DebugCubit>));
  r.provideLazy<I18nBloc>(
      [](Registry& s) {
        auto bloc = std::make_shared<I18nBloc>(Locale("en"), s.read<PreferredLanguageRepository>());
        bloc->add(I18nAppStarted{});
        return bloc;
      },
      std::function(closeHolder<I18nBloc>));
  r.provideLazy<CurrentUserBloc>(
      [](Registry& s) { return std::make_shared<CurrentUserBloc>(s.read<CurrentUserRepository>()); },
      std::function(closeHolder<CurrentUserBloc>));
  r.provideLazy<AuthenticationBloc>(
      [](Registry& s) {
        auto bloc = std::make_shared<AuthenticationBloc>(s.read<AuthenticationRepository>(),
                                                         s.read<CurrentUserRepository>());
        bloc->add(AuthenticationCheckRequested{});
        return bloc;
      },
      std::function(closeHolder<AuthenticationBloc>));
  r.provideLazy<LogoutBloc>(
      [](Registry& s) {
        return std::make_shared<LogoutBloc>(s.read<AuthenticationRepository>(), s.read<CurrentUserRepository>(),
                                            nullptr, s.read<Telemetry>());
      },
      std::function(closeHolder<LogoutBloc>));
  r.provideLazy<OrganizationsListCubit>(
      [](Registry& s) {
        return std::make_shared<OrganizationsListCubit>(s.read<AuthenticationRepository>(),
                                                        s.read<CurrentUserRepository>(),
                                                        s.read<OrganizationRepository>());
      },
      std::function(closeHolder<OrganizationsListCubit>));
  r.provideLazy<routing::CurrentRouteBloc>(
      [](Registry& s) {
        return std::make_shared<routing::CurrentRouteBloc>(
            s.read<AuthenticationBloc>(), s.read<OrganizationsListCubit>(), s.read<CurrentUserRepository>());
      },
      std::function(closeHolder<routing::CurrentRouteBloc>));
}

// Level 5: per-feature providers.
void provideFeatureProviders(Registry& r) {
  r.provideLazy<OnTokenInvalid>([](Registry& s) {
    auto callback = std::make_shared<OnTokenInvalid>(s.read<AuthenticationRepository>());
    s.read<ApiTokenManager>()->setTokenInvalidCallback(callback);
    return callback;
  });
}

void createEagerEntries(Registry& r) {
  r.read<OnTokenInvalid>();
  // The views of the first frame read these.
  r.read<routing::CurrentRouteBloc>();
  r.read<I18nBloc>();
}

App::App(AppOptions options) : registry_(Registry::createRoot()) {
  provideRootServices(*registry_, options);
  provideCurrentUserRepository(*registry_);
  provideRepositories(*registry_);
  provideStateHolders(*registry_);
  provideFeatureProviders(*registry_);
  createEagerEntries(*registry_);
}

App::~App() { registry_->dispose(); }

}  // namespace varnook
