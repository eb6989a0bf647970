#include "varnook/firebase/firebase_options.h"

namespace varnook {

FirebaseOptions DefaultFirebaseOptions::currentPlatform(HostPlatform host, Environment environment) {
  if (host != HostPlatform::macos) {
    throw UnsupportedError("DefaultFirebaseOptions are not supported for this platform.");
  }
  // The analytics projects are configured per deployment; an unconfigured build has empty
  // records, which the analytics layer treats as "do not send".
  FirebaseOptions options;
  switch (environment) {
    case Environment::production:
      options.projectId = "varnook-production";
      break;
    case Environment::development:
      options.projectId = "varnook-development";
      options.appId = "development";
      break;
    default:
      options.projectId = "varnook-development";
      options.appId = "local";
      break;
  }
  return options;
}

}  // namespace varnook
