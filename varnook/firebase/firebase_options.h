#pragma once
// The analytics service's options for each environment. The records identify the maker's
// analytics projects; their values come from the build (empty unless configured).
#include <stdexcept>
#include <string>

#include "varnook/env/env.h"
#include "varnook/utils/desktop_updater.h"

namespace varnook {

struct FirebaseOptions {
  std::string apiKey;
  std::string appId;
  std::string messagingSenderId;
  std::string projectId;
  std::string authDomain;
  std::string storageBucket;
  std::string measurementId;
  bool operator==(const FirebaseOptions&) const = default;
};

class UnsupportedError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

struct DefaultFirebaseOptions {
  // One record for production, one for development and one for every other environment. Only
  // the macOS host has analytics options; elsewhere this throws UnsupportedError.
  static FirebaseOptions currentPlatform(HostPlatform host, Environment environment);
};

}  // namespace varnook
