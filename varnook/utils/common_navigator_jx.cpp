#include "varnook/utils/common_navigator_jx.h"

#include <QWidget>
#include <exception>

#include "ostrel_api/client/work_context.h"
#include "ostrel_telemetry/telemetry.h"
#include "ostrel_ui_kit/components/dialogs/os_dialog.h"
#include "platform/providers/registry.h"
#include "varnook/common/uuid_text.h"
#include "varnook/routing/delegates/router_delegate.h"
#include "varnook/routing/known_routes.h"
#include "varnook/users/current_user/current_user_bloc.h"
#include "varnook/utils/navigation.h"

namespace varnook {

CommonNavigatorJx::CommonNavigatorJx(const std::shared_ptr<platform::Registry>& registry) : registry_(registry) {}

void CommonNavigatorJx::closeAllPopups(QWidget* context) {
  routing::closePopupRoutes();
  QWidget* window = context ? context->window() : nullptr;
  if (!window) return;
  // Dialogs are children of the window, the topmost last. Closing one may open another, so look
  // again, a bounded number of times.
  for (int pass = 0; pass < 16; ++pass) {
    bool closedAny = false;
    const auto children = window->children();
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
      auto* dialog = qobject_cast<ostrel_ui_kit::OsDialogRoute*>(*it);
      if (!dialog || dialog->isClosed()) continue;
      dialog->pop();
      closedAny = true;
    }
    if (!closedAny) break;
  }
}

bool CommonNavigatorJx::restrictsSignedInUser() const {
  const auto registry = registry_.lock();
  const auto users = registry ? registry->maybeRead<CurrentUserBloc>() : nullptr;
  const auto user = users ? currentUserOf(users->state()) : std::nullopt;
  const bool coworker = user && user->type == ostrel_api::UserType::coworker;
  return ostrel_api::CoworkerWorkPolicy::instance()->restricts(coworker);
}

void CommonNavigatorJx::goToLearning(QWidget* context, const ostrel_common::LearningModule& module) {
  try {
    if (restrictsSignedInUser()) {
      // The module page is outside the work a restricted coworker may open: the guard would
      // show not-found, so without the sessions' dialog nothing opens.
      if (sessionLearningDialog_) {
        sessionLearningDialog_(context, module);
      } else {
        ostrel_telemetry::debugPrintAndCaptureMessage("[CommonNavigatorJx] no session learning dialog for a coworker");
      }
      return;
    }
    const auto registry = registry_.lock();
    if (!registry) return;
    closeAllPopups(context);
    navigation::push(*registry, std::make_shared<const routing::LearningModuleDetailsPath>(module.uid));
  } catch (...) {
    ostrel_telemetry::debugPrintAndCaptureException(std::current_exception());
  }
}

void CommonNavigatorJx::goToSessionWorkReplacingCurrentPage(QWidget* context, const std::string& sessionUid) {
  const auto uid = common::Uuid::parse(sessionUid);
  if (!uid) {
    ostrel_telemetry::debugPrintAndCaptureMessage("[CommonNavigatorJx] session uid is not a UUID");
    return;
  }
  const auto registry = registry_.lock();
  if (!registry) return;
  closeAllPopups(context);
  navigation::go(*registry, routing::SessionDetailsPath(*uid), routing::AddToBrowserHistory{false});
}

void CommonNavigatorJx::goToArticle(QWidget* context, const std::string& articleId,
                                    std::optional<bool> showHelpfulButton) {
  (void)showHelpfulButton;
  if (articleId.empty()) {
    ostrel_telemetry::debugPrintAndCaptureMessage("[CommonNavigatorJx] article id is empty");
    return;
  }
  const auto registry = registry_.lock();
  if (!registry) return;
  closeAllPopups(context);
  navigation::push(*registry, std::make_shared<const routing::ArticlePath>(articleId));
}

}  // namespace varnook
