#pragma once
// Who is looking at a dataset address, as far as the choice of its audience cares.
#include <memory>
#include <optional>
#include <string>

namespace platform {
class Registry;
}

namespace varnook::routing {

enum class DatasetRouteAudience { workspace, publicPreview };

struct DatasetRouteResolution;
// Shared and compared by identity: one resolution is one answer of the server.
using DatasetRouteResolutionPtr = std::shared_ptr<const DatasetRouteResolution>;

// Everything that decides whose dataset view a page shows. A change of any field makes a new
// audience session.
struct DatasetViewerIdentity {
  std::optional<std::string> userUid;
  std::optional<int> userType;
  std::optional<std::string> cachedUserUid;
  std::optional<int> cachedUserType;
  int authenticationStateKind = 0;
  std::optional<int> authenticationStatus;
  int credentialGeneration = 0;
  bool operator==(const DatasetViewerIdentity&) const = default;
  std::string text() const;
};

// The identity of the viewer as the registry's sign-in holders see it now.
DatasetViewerIdentity datasetViewerIdentity(platform::Registry& registry);

// The viewer identity an audience session was made for; a transition session (one shown while a
// new identity settles) never matches a real one.
struct DatasetSessionIdentity {
  bool transition = false;
  DatasetViewerIdentity viewer;
  bool operator==(const DatasetSessionIdentity&) const = default;
};

}  // namespace varnook::routing
