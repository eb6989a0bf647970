#pragma once
// Per-request headers that follow the coworker's current work: the work-unit header, switched
// on by the server's work-routes announcement, and the line write lease headers. Both go only
// to the API's own origin.
#include <QUrl>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/http/http_types.h"

namespace ostrel_api {

// Scheme, host and port equal, and both URLs have an authority.
bool sameOrigin(const QUrl& a, const QUrl& b);

class CoworkerWorkPolicy {
 public:
  static const std::shared_ptr<CoworkerWorkPolicy>& instance();

  bool workRoutingEnabled() const { return routing_; }
  void setWorkRoutingEnabled(bool enabled) { routing_ = enabled; }
  const std::optional<std::string>& currentWorkUnit() const { return workUnit_; }
  void setCurrentWorkUnit(std::optional<std::string> workUnit) { workUnit_ = std::move(workUnit); }

  // A copy without any "x-ostrel-work-unit", plus "X-Ostrel-Work-Unit" when routing is on, a
  // unit is set and the request goes to the API origin.
  platform::http::Headers headersFor(const QUrl& requestUrl, const platform::http::Headers& headers,
                                     const QUrl& apiUrl) const;
  // "x-ostrel-coworker-work-routes": "enabled" / "disabled"; anything else changes nothing.
  void observeHeaders(const platform::http::Headers& responseHeaders);

 private:
  bool routing_ = false;
  std::optional<std::string> workUnit_;
};

// The write lease of one line item.
struct LineWriteToken {
  std::string item;
  std::string attempt;
  std::int64_t generation = 0;
  std::optional<std::string> baseRevision;
  bool operator==(const LineWriteToken&) const = default;
};

class LineWriteAuthority {
 public:
  static const std::shared_ptr<LineWriteAuthority>& instance();

  const std::optional<LineWriteToken>& heldToken() const { return held_; }
  void setHeldToken(std::optional<LineWriteToken> token) { held_ = std::move(token); }

  // A copy without any "x-line-*" header; on the API origin, the caller's own line headers
  // when it set "X-Line-Attempt" and nothing is pinned, else those of the pinned (or held)
  // lease.
  platform::http::Headers headersFor(const QUrl& requestUrl, const platform::http::Headers& headers,
                                     const QUrl& apiUrl,
                                     const std::optional<LineWriteToken>& pinned) const;

 private:
  std::optional<LineWriteToken> held_;
};

}  // namespace ostrel_api
