#pragma once
// The running application's identity, fixed by the build.
#include <string>

namespace platform {

struct PackageInfo {
  std::string appName;
  std::string packageName;
  std::string version;      // "major.minor.patch"
  std::string buildNumber;  // decimal text

  bool operator==(const PackageInfo&) const = default;

  static const PackageInfo& current();
};

}  // namespace platform
