#pragma once
// The root of the application: builds, once, the tree of every service and state holder that
// features share, then the application view. Features read what they need from the registry;
// they never construct shared services themselves.
#include <memory>
#include <string>

namespace platform {
class Registry;
class SecureStore;
class SyncPreferenceStore;
class AsyncPreferenceStore;
namespace http {
class HttpClient;
}
}  // namespace platform

namespace varnook {

struct AppOptions {
  std::shared_ptr<platform::SyncPreferenceStore> syncPreferences;
  std::shared_ptr<platform::AsyncPreferenceStore> asyncPreferences;
  // The REST service's transport; the default client when null (tests point it at a fake server).
  std::shared_ptr<platform::http::HttpClient> httpClient;
  // The API base address; the build's when empty.
  std::string apiUrl;
  // Where credentials are kept; the OS secret store when null.
  std::shared_ptr<platform::SecureStore> secureStore;
};

// The REST API's base address this tree talks to.
struct ApiEndpoint {
  std::string url;
};

class App {
 public:
  explicit App(AppOptions options);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  const std::shared_ptr<platform::Registry>& registry() const { return registry_; }

 private:
  std::shared_ptr<platform::Registry> registry_;
};

// The levels of the tree, outermost first; each is one table of entries.
void provideRootServices(platform::Registry& registry, const AppOptions& options);
void provideCurrentUserRepository(platform::Registry& registry);
void provideRepositories(platform::Registry& registry);
void provideStateHolders(platform::Registry& registry);
void provideFeatureProviders(platform::Registry& registry);
// Entries made when the tree is built rather than on first lookup.
void createEagerEntries(platform::Registry& registry);

}  // namespace varnook
