#include "varnook/common/owner/profile_user_wrapper.h"

#include <QVBoxLayout>
#include <stdexcept>

#include "platform/async/detached.h"
#include "platform/providers/registry.h"
#include "varnook/common/utils/error_sanitizer.h"
#include "varnook/common/views/page_status_views.h"
#include "varnook/common/views/user_profile_loader.h"
#include "varnook/routing/route_path.h"
#include "varnook/routing/known_routes.h"
#include "varnook/utils/navigation.h"

namespace varnook::common {

std::string profileHandleOf(const routing::RoutePath& path) {
  if (const auto* profile = dynamic_cast<const routing::ProfilePath*>(&path)) return profile->profileName();
  if (const auto* content = dynamic_cast<const routing::ProfileContentPath*>(&path)) return content->profileName();
  throw std::logic_error("Cannot identify profile name");
}

ProfileUserWrapper::ProfileUserWrapper(std::shared_ptr<platform::Registry> registry, const routing::RoutePath& path,
                                       Builder builder, QWidget* parent)
    : QWidget(parent) {
  const QString handle = QString::fromStdString(profileHandleOf(path));
  auto provider = registry->read<UserCubitProvider>();
  std::weak_ptr<platform::Registry> weak = registry;
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(new UserProfileLoader(
      provider, handle,
      [weak, builder = std::move(builder)](const UserState& state, const QString& name) -> QWidget* {
        if (std::holds_alternative<UserStateLoading>(state)) return new JxProgressIndicator(nullptr, 32);
        if (const auto* failed = std::get_if<UserStateFailed>(&state)) {
          if (ErrorSanitizer::isTerminalFailure(failed->error)) {
            return new UniversalNotFoundView([weak] {
              if (auto r = weak.lock()) navigation::go(*r, routing::HomePath());
            });
          }
          return new RetryableErrorView(
              QStringLiteral("jx-retryable-error-retry-button"),
              [weak, token = name.toStdString()] {
                auto r = weak.lock();
                if (!r) return;
                auto cubit = r->read<UserCubitProvider>()->getUserCubit(token);
                platform::runDetached(cubit->loadUser());
              },
              QString::fromStdString(ErrorSanitizer::forLoading(failed->error)));
        }
        if (const auto* loaded = std::get_if<UserStateLoaded>(&state)) return builder ? builder(loaded->user) : nullptr;
        return new QWidget();
      },
      this));
}

}  // namespace varnook::common
