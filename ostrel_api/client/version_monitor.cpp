#include "ostrel_api/client/version_monitor.h"

#include <charconv>
#include <exception>
#include <vector>

#include "ostrel_telemetry/telemetry.h"
#include "platform/app_services/package_info.h"

namespace ostrel_api {

namespace {

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

std::optional<long long> parseInt(const std::string& text) {
  long long value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
  return value;
}

// The first three dot-separated parts as integers; nothing when there are fewer or one does
// not parse.
std::optional<std::vector<long long>> semverParts(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const auto dot = text.find('.', start);
    parts.push_back(text.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  if (parts.size() < 3) return std::nullopt;
  std::vector<long long> out;
  for (int i = 0; i < 3; ++i) {
    const auto value = parseInt(parts[static_cast<std::size_t>(i)]);
    if (!value) return std::nullopt;
    out.push_back(*value);
  }
  return out;
}

}  // namespace

JxVersionMonitor::JxVersionMonitor(VersionSource source) : source_(std::move(source)) {
  if (!source_) {
    source_ = [] {
      const auto& info = platform::PackageInfo::current();
      return AppVersion{info.version, info.buildNumber};
    };
  }
}

const std::shared_ptr<JxVersionMonitor>& JxVersionMonitor::instance() {
  static const auto monitor = std::make_shared<JxVersionMonitor>();
  return monitor;
}

bool JxVersionMonitor::isBelowMinimum(const AppVersion& app,
                                      const std::optional<std::string>& minBuild,
                                      const std::optional<std::string>& minSemver) {
  if (minBuild) {
    const auto required = parseInt(*minBuild);
    const auto mine = parseInt(trimmed(app.buildNumber));
    if (required && mine && *required > 0 && *mine > 0) return *mine < *required;
  }
  if (minSemver && !minSemver->empty()) {
    const auto required = semverParts(*minSemver);
    const auto mine = semverParts(app.version);
    if (!required || !mine) return false;
    for (std::size_t i = 0; i < 3; ++i) {
      if ((*mine)[i] != (*required)[i]) return (*mine)[i] < (*required)[i];
    }
  }
  return false;
}

void JxVersionMonitor::checkMinJxVersion(const platform::http::Headers& headers) {
  try {
    std::optional<std::string> minBuild;
    std::optional<std::string> minSemver;
    if (const auto v = headers.value("ostrel-min-jx-build")) minBuild = trimmed(v->toStdString());
    if (const auto v = headers.value("ostrel-min-jx-semver")) minSemver = trimmed(v->toStdString());
    if (minBuild && minBuild->empty()) minBuild.reset();
    if (minSemver && minSemver->empty()) minSemver.reset();
    if (!minBuild && !minSemver) return;
    if (!cached_) cached_ = source_();
    if (isBelowMinimum(*cached_, minBuild, minSemver)) controller_.add(true);
  } catch (const std::exception& error) {
    ostrel_telemetry::debugPrint(std::string("JxVersionMonitor error: ") + error.what() + "\n" +
                                 ostrel_telemetry::currentStackTrace());
  } catch (...) {
    ostrel_telemetry::debugPrint("JxVersionMonitor error: unknown\n" +
                                 ostrel_telemetry::currentStackTrace());
  }
}

}  // namespace ostrel_api
