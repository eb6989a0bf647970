#include "varnook/app/app_listeners.h"

#include <QWidget>

#include "platform/providers/registry.h"
#include "varnook/authentication/repository/authentication_repository.h"
#include "varnook/common/watermark/content_watermark_identity_sync.h"
#include "varnook/routing/bloc/current_route_bloc.h"
#include "varnook/routing/navigation_history/navigation_history_cubit.h"
#include "varnook/routing/navigation_history/navigation_history_listener.h"
#include "varnook/routing/navigation_history/navigation_shortcuts.h"
#include "varnook/telemetry/telemetry_views.h"
#include "varnook/users/current_user/current_user_bloc.h"
#include "varnook/utils/server_time.h"

namespace varnook {

void startAppListeners(QWidget* appView, const std::shared_ptr<platform::Registry>& registry) {
  new TelemetryInfoSetter(*registry, appView);
  new ContentWatermarkIdentitySync(registry->read<AuthenticationRepository>(), registry->read<CurrentUserRepository>(),
                                   registry->read<CurrentUserBloc>(), registry->read<ServerTime>(), appView);
  new routing::NavigationHistoryListener(registry->read<routing::CurrentRouteBloc>(),
                                         registry->read<routing::NavigationHistoryCubit>(), appView);
  new routing::NavigationShortcuts(appView, registry);
}

}  // namespace varnook
