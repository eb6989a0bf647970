#pragma once
// The frame of profile pages: loads the user the route names and builds the page from it, or
// shows the loading, not-found or retry view.
#include <QWidget>
#include <functional>
#include <memory>

#include "ostrel_api/generated/models.h"

namespace platform {
class Registry;
}
namespace varnook::routing {
class RoutePath;
}

namespace varnook::common {

// The handle of a profile route or of a place inside a profile. Any other route is a
// programming error: std::logic_error "Cannot identify profile name".
std::string profileHandleOf(const routing::RoutePath& path);

class ProfileUserWrapper : public QWidget {
 public:
  using Builder = std::function<QWidget*(const ostrel_api::User& user)>;
  ProfileUserWrapper(std::shared_ptr<platform::Registry> registry, const routing::RoutePath& path, Builder builder,
                     QWidget* parent = nullptr);
};

}  // namespace varnook::common
