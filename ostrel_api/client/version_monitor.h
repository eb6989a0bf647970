#pragma once
// Watches answer headers for the server's minimum application build or version and announces
// on its stream when this build is older.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/http/http_types.h"
#include "platform/state/stream.h"

namespace ostrel_api {

class JxVersionMonitor {
 public:
  struct AppVersion {
    std::string version;      // "1.2.3"
    std::string buildNumber;  // "42"
  };
  using VersionSource = std::function<AppVersion()>;

  // The source is read once, on the first header that asks for a check.
  explicit JxVersionMonitor(VersionSource source = {});
  static const std::shared_ptr<JxVersionMonitor>& instance();

  // Never throws; errors are printed.
  void checkMinJxVersion(const platform::http::Headers& headers);
  // Gets true each time an answer shows that this build is below the minimum.
  platform::Stream<bool> stream() const { return controller_.stream(); }

  // True when the application is below the advertised minimum.
  static bool isBelowMinimum(const AppVersion& app, const std::optional<std::string>& minBuild,
                             const std::optional<std::string>& minSemver);

 private:
  VersionSource source_;
  std::optional<AppVersion> cached_;
  platform::StreamController<bool> controller_;
};

}  // namespace ostrel_api
