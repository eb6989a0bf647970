#pragma once
// What the user sees: the router over the application container, with the theme and the
// language applied, and app links handed to sign-in.
#include <QWidget>
#include <memory>
#include <optional>

#include <QUrl>

#include "platform/state/stream.h"
#include "platform/state/subscription.h"

namespace platform {
class Registry;
}

namespace varnook {

namespace routing {
class AppContainer;
class JxRouterDelegate;
}  // namespace routing

// The links that open the app: the one it was started with, and those handed over later.
struct AppLinks {
  std::optional<QUrl> initialLink;
  std::optional<platform::Stream<QUrl>> laterLinks;
};

class AppView : public QWidget {
  Q_OBJECT
 public:
  AppView(std::shared_ptr<platform::Registry> registry, AppLinks links, QWidget* parent = nullptr);
  ~AppView() override;

  routing::AppContainer* container() const { return container_; }
  routing::JxRouterDelegate* routerDelegate() const { return delegate_; }

 private:
  std::shared_ptr<platform::Registry> registry_;
  routing::JxRouterDelegate* delegate_ = nullptr;
  routing::AppContainer* container_ = nullptr;
  platform::Subscription linkSubscription_;
  platform::Subscription localeSubscription_;
};

}  // namespace varnook
