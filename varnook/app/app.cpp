#include "varnook/app/app.h"

#include "annotation_editor/src/tools/ai_segmentation/service_registry/segmentation_service_registry.h"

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
#include "varnook/routing/shell_pages.h"
#include "varnook/login/login_pages.h"
#include "varnook/routing/navigation_history/navigation_history_cubit.h"
#include "varnook/telemetry/telemetry.h"
#include "varnook/users/current_user/current_user_bloc.h"
#include "varnook/users/current_user/current_user_repository.h"
#include "varnook/users/profile/user_cubit.h"
#include "varnook/common/utils/network_image_loader.h"
#include "platform/http/http_client.h"
#include "ostrel_common/maintenance/maintenance_cubit.h"
#include "ostrel_common/notifications/os_notification.h"
#include "platform/async/detached.h"
#include "varnook/common/left_nav/app_left_nav.h"
#include "varnook/context/active_context_cubit.h"
#include "varnook/datasets/dataset_repository.h"
#include "varnook/industries/industries_cubit.h"
#include "varnook/licenses/licenses_cubit.h"
#include "varnook/maintenance/maintenance_repository.h"
#include "varnook/notifications/notifications_cubit.h"
#include "varnook/notifications/notifications_repository.h"
#include "varnook/theme/theme_bloc.h"
#include "varnook/ui_scale/ui_scale_cubit.h"
#include "varnook/upgrade/upgrade_cubit.h"
#include "varnook/utils/common_navigator_jx.h"
#include "varnook/common/views/product_specific_widgets_builder_jx.h"
#include "varnook/utils/server_time.h"
#include "varnook/analytics/event_queue/analytics_event_queue.h"
#include "varnook/analytics/common_analytics_jx.h"
#include "varnook/analytics/identity/analytics_identity.h"
#include "varnook/analytics/engagement/feature_engagement_tracker.h"
#include "varnook/analytics/interaction/interaction_tracker.h"
#include "varnook/analytics/machine_profile/machine_telemetry.h"
#include "varnook/common/support_chat/chat_support_provider.h"
#include "varnook/common/support_chat/ostrel_chat_support.h"
#include "varnook/routing/page_frame/toolbar_help_buttons.h"
#include "platform/app_services/url_launcher.h"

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
  if (o.secureStore) {
    r.provide<platform::SecureStore>(o.secureStore);
  } else {
    r.provideLazy<platform::SecureStore>([]() -> std::shared_ptr<platform::SecureStore> {
      return std::make_shared<platform::KeychainSecureStore>(QString::fromStdString(Env::varnookBundleId()));
    });
  }
  r.provideLazy<ApiTokenManager>([](Registry& s) {
    return std::make_shared<ApiTokenManager>(s.read<platform::SyncPreferenceStore>(), s.read<platform::SecureStore>());
  });
  r.provide<ApiEndpoint>(std::make_shared<ApiEndpoint>(ApiEndpoint{o.apiUrl.empty() ? Settings::api().url : o.apiUrl}));
  r.provideLazy<ostrel_api::Swagger>([o](Registry& s) {
    ostrel_api::ApiClientConfig config;
    config.apiUrl = s.read<ApiEndpoint>()->url;
    config.authHeaderPrefix = Settings::auth0().headerPrefix;
    config.tokenManager = s.read<ApiTokenManager>();
    config.httpClient = o.httpClient;
    return std::make_shared<ostrel_api::Swagger>(ostrel_api::ApiClient::create(std::move(config)));
  });
  // The application-wide queue of network images (thumbnails, previews).
  r.provideLazy<common::NetworkImageLoader>([o](Registry&) {
    return std::make_shared<common::NetworkImageLoader>(o.httpClient ? o.httpClient
                                                                     : std::make_shared<platform::http::HttpClient>());
  });
  r.provideLazy<ServerTime>([](Registry& s) { return std::make_shared<ServerTime>(*s.read<ostrel_api::Swagger>()); },
                            std::function<void(ServerTime&)>([](ServerTime& t) { t.dispose(); }));
}

// Level 2: the signed-in user, shared by everything below.
void provideCurrentUserRepository(Registry& r) {
  r.provideLazy<CurrentUserRepository>(
      [](Registry& s) { return std::make_shared<CurrentUserRepository>(*s.read<ostrel_api::Swagger>()); },
      std::function<void(CurrentUserRepository&)>([](CurrentUserRepository& repo) { repo.dispose(); }));
}

// Level 3: repositories, created on first use.
void provideRepositories(Registry& r) {
  // One AI segmentation back-end per model for every tool of the app.
  r.provideLazy<annotation_editor::SegmentationServiceRegistry>(
      [] { return std::make_shared<annotation_editor::SegmentationServiceRegistry>(); });
  login::provideLoginRepositories(r);
  r.provideLazy<AuthenticationRepository>([](Registry& s) {
    return std::make_shared<AuthenticationRepository>(*s.read<ostrel_api::Swagger>(), s.read<ApiTokenManager>(),
                                                      s.read<CurrentUserRepository>());
  });
  r.provideLazy<PreferredLanguageRepository>([](Registry& s) -> std::shared_ptr<PreferredLanguageRepository> {
    return std::make_shared<PreferencesLanguageRepository>(s.maybeRead<platform::AsyncPreferenceStore>());
  });
  r.provideLazy<OrganizationRepository>([](Registry& s) {
    // Shared requests are joined only under the same credential, so a new user never gets the
    // previous user's organizations.
    return std::make_shared<OrganizationRepository>(
        *s.read<ostrel_api::Swagger>(),
        [auth = std::weak_ptr(s.read<AuthenticationRepository>())] {
          const auto a = auth.lock();
          return a ? a->credentialGeneration().value() : 0;
        });
  });
  r.provideLazy<LicensesRepository>(
      [](Registry& s) { return std::make_shared<LicensesRepository>(*s.read<ostrel_api::Swagger>()); });
  r.provideLazy<IndustriesRepository>(
      [](Registry& s) { return std::make_shared<IndustriesRepository>(*s.read<ostrel_api::Swagger>()); });
  r.provideLazy<NotificationsRepository>(
      [](Registry& s) { return std::make_shared<NotificationsRepository>(*s.read<ostrel_api::Swagger>()); });
  r.provideLazy<datasets::DatasetRepository>(
      [](Registry& s) { return std::make_shared<datasets::DatasetRepository>(*s.read<ostrel_api::Swagger>()); });
  r.provideLazy<datasets::PublicDatasetViewerRepository>([](Registry& s) {
    return std::make_shared<datasets::PublicDatasetViewerRepository>(*s.read<ostrel_api::Swagger>());
  });
  r.provideLazy<MaintenanceRepository>(
      [](Registry& s) { return std::make_shared<MaintenanceRepository>(s.read<ApiEndpoint>()->url); },
                                       std::function<void(MaintenanceRepository&)>(
                                           [](MaintenanceRepository& m) { m.dispose(); }));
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
  r.provideLazy<ThemeBloc>(
      [](Registry& s) {
        auto bloc = std::make_shared<ThemeBloc>(s.read<platform::SyncPreferenceStore>());
        bloc->add(ThemeInited{});
        return bloc;
      },
      std::function(closeHolder<ThemeBloc>));
  r.provideLazy<UiScaleCubit>(
      [](Registry& s) {
        auto cubit = std::make_shared<UiScaleCubit>(s.read<platform::SyncPreferenceStore>());
        cubit->init();
        return cubit;
      },
      std::function(closeHolder<UiScaleCubit>));
  r.provideLazy<ostrel_common::OsNotificationBloc>([] { return std::make_shared<ostrel_common::OsNotificationBloc>(); },
                                                   std::function(closeHolder<ostrel_common::OsNotificationBloc>));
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
  r.provideLazy<LeftNavBloc>([](Registry& s) { return makeAppLeftNavBloc(s); },
                             std::function(closeHolder<LeftNavBloc>));
  r.provideLazy<routing::NavigationHistoryCubit>([] { return std::make_shared<routing::NavigationHistoryCubit>(); }, std::function(closeHolder<routing::NavigationHistoryCubit>));
  r.provideLazy<LicensesCubit>([](Registry& s) { return std::make_shared<LicensesCubit>(s.read<LicensesRepository>()); },
                               std::function(closeHolder<LicensesCubit>));
  r.provideLazy<IndustriesCubit>(
      [](Registry& s) {
        auto cubit = std::make_shared<IndustriesCubit>(s.read<IndustriesRepository>());
        platform::runDetached(cubit->loadIndustries());
        return cubit;
      },
      std::function(closeHolder<IndustriesCubit>));
  r.provideLazy<ActiveContextCubit>(
      [](Registry& s) {
        return std::make_shared<ActiveContextCubit>(
            [orgs = s.read<OrganizationRepository>()](std::string slug) { return orgs->getOrganization(std::move(slug)); },
            s.maybeRead<platform::AsyncPreferenceStore>());
      },
      std::function(closeHolder<ActiveContextCubit>));
  r.provideLazy<ostrel_common::MaintenanceCubit>(
      [](Registry& s) {
        auto cubit = std::make_shared<ostrel_common::MaintenanceCubit>(
            [repo = s.read<MaintenanceRepository>()] { return repo->fetchStatus(); });
        cubit->startPolling();
        return cubit;
      },
      std::function(closeHolder<ostrel_common::MaintenanceCubit>));
  r.provideLazy<UpgradeCubit>([] { return std::make_shared<UpgradeCubit>(); }, std::function(closeHolder<UpgradeCubit>));
  r.provideLazy<NotificationsCubit>(
      [](Registry& s) { return std::make_shared<NotificationsCubit>(s.read<NotificationsRepository>()); },
      std::function(closeHolder<NotificationsCubit>));
}

// Level 5: per-feature providers.
void provideFeatureProviders(Registry& r) {
  r.provideLazy<ostrel_common::CommonNavigator>([](Registry& s) -> std::shared_ptr<ostrel_common::CommonNavigator> { return std::make_shared<CommonNavigatorJx>(s.shared_from_this()); });
  r.provide<ostrel_common::ProductSpecificWidgetsBuilder>(std::make_shared<ProductSpecificWidgetsBuilderJx>());
  r.provideLazy<analytics::AnalyticsIdentity>([](Registry& s) {
    auto identity = std::make_shared<analytics::AnalyticsIdentity>(s.read<platform::SyncPreferenceStore>());
    identity->loadAppVersion();
    return identity;
  });
  r.provideLazy<analytics::AnalyticsEventQueue>(
      [](Registry& s) {
        return std::make_shared<analytics::AnalyticsEventQueue>(
            *s.read<ostrel_api::Swagger>(), s.read<analytics::AnalyticsIdentity>(), s.read<ServerTime>());
      },
      std::function([](analytics::AnalyticsEventQueue& queue) { platform::runDetached(queue.dispose()); }));
  r.provideLazy<analytics::InteractionTracker>(
      [](Registry& s) { return std::make_shared<analytics::InteractionTracker>(s.read<analytics::AnalyticsEventQueue>()); });
  r.provideLazy<analytics::FeatureEngagementTracker>(
      [] { return std::make_shared<analytics::FeatureEngagementTracker>(); });
  r.provideLazy<ostrel_common::CommonAnalytics>([](Registry& s) -> std::shared_ptr<ostrel_common::CommonAnalytics> {
    return std::make_shared<analytics::CommonAnalyticsJx>(s.read<analytics::AnalyticsEventQueue>());
  });
  r.provideLazy<common::ChatSupportProvider>([](Registry& s) {
    common::OstrelChatSupport::Options chat;
    chat.fetchToken = [api = s.read<ostrel_api::Swagger>()] { return common::fetchSupportToken(*api); };
    chat.baseUrl = Env::ostrelChatBaseUrl();
    chat.currentRoute = [routes = s.read<routing::CurrentRouteBloc>()]() -> std::shared_ptr<const void> {
      return routing::currentPathOf(routes->state());
    };
    chat.launcher = s.maybeRead<platform::UrlLauncher>();
    if (!chat.launcher) chat.launcher = std::make_shared<platform::DesktopUrlLauncher>();
    return std::make_shared<common::ChatSupportProvider>(common::OstrelChatSupport::create(std::move(chat)),
                                                         s.read<AuthenticationRepository>(), s.read<AuthenticationBloc>(),
                                                         s.read<CurrentUserRepository>());
  });
  r.provideLazy<routing::ToolbarHelpActions>([](Registry& s) {
    std::weak_ptr<Registry> weak = s.shared_from_this();
    return std::make_shared<routing::ToolbarHelpActions>(routing::ToolbarHelpActions{
        [weak](QWidget* context) {
          if (auto registry = weak.lock()) platform::runDetached(common::chatSupport(*registry)->displayChat(context));
        },
        nullptr});
  });
  r.provideLazy<analytics::MachineTelemetry>(
      [](Registry& s) {
        auto telemetry = std::make_shared<analytics::MachineTelemetry>(s.read<analytics::AnalyticsIdentity>()->machineId(),
                                                                       s.read<analytics::AnalyticsEventQueue>());
        telemetry->attach();
        return telemetry;
      },
      std::function([](analytics::MachineTelemetry& telemetry) { telemetry.detach(); }));
  r.provideLazy<UserCubitProvider>(
      [](Registry& s) {
        return std::make_shared<UserCubitProvider>(s.read<AuthenticationRepository>(), s.read<CurrentUserRepository>(),
                                                   std::make_shared<UserRepository>(*s.read<ostrel_api::Swagger>()));
      },
      std::function<void(UserCubitProvider&)>([](UserCubitProvider& p) { p.dispose(); }));
  r.provideLazy<OnTokenInvalid>([](Registry& s) {
    auto callback = std::make_shared<OnTokenInvalid>(s.read<AuthenticationRepository>());
    s.read<ApiTokenManager>()->setTokenInvalidCallback(callback);
    return callback;
  });
}

void createEagerEntries(Registry& r) {
  r.read<OnTokenInvalid>();
  r.read<analytics::MachineTelemetry>();
  r.read<common::ChatSupportProvider>();
  r.read<ServerTime>();
  r.read<ostrel_common::MaintenanceCubit>();
  r.read<UpgradeCubit>();
  // The views of the first frame read these.
  r.read<routing::CurrentRouteBloc>();
  r.read<I18nBloc>();
}

App::App(AppOptions options) : registry_(Registry::createRoot()) {
  routing::registerShellPages();
  login::registerLoginPages();
  provideRootServices(*registry_, options);
  provideCurrentUserRepository(*registry_);
  provideRepositories(*registry_);
  provideStateHolders(*registry_);
  provideFeatureProviders(*registry_);
  createEagerEntries(*registry_);
}

App::~App() { registry_->dispose(); }

}  // namespace varnook
