#pragma once
// Per-request headers that follow the coworker's current work: the work-unit header, switched
// on by the server's work-routes announcement, and the line write lease headers. Both go only
// to the API's own origin.
#include <QUrl>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/http/http_types.h"
#include "platform/preferences/preference_store.h"

namespace ostrel_api {

// Scheme, host and port equal, and both URLs have an authority.
bool sameOrigin(const QUrl& a, const QUrl& b);

class CoworkerWorkPolicy {
 public:
  static const std::shared_ptr<CoworkerWorkPolicy>& instance();

  bool workRoutingEnabled() const { return routing_; }
  void setWorkRoutingEnabled(bool enabled);
  const std::optional<std::string>& currentWorkUnit() const { return workUnit_; }
  void setCurrentWorkUnit(std::optional<std::string> workUnit) { workUnit_ = std::move(workUnit); }

  // A copy without any "x-ostrel-work-unit", plus "X-Ostrel-Work-Unit" when routing is on, a
  // unit is set and the request goes to the API origin.
  platform::http::Headers headersFor(const QUrl& requestUrl, const platform::http::Headers& headers,
                                     const QUrl& apiUrl) const;
  // "x-ostrel-coworker-work-routes": "enabled" / "disabled"; anything else changes nothing.
  void observeHeaders(const platform::http::Headers& responseHeaders);

  // The signed-in user the remembered work belongs to. A different uid retires the assignments.
  void bindUser(std::optional<std::string> userUid);
  // Sign-out: unbinds, retires the assignments, then switches work routing off.
  void clearIdentity();
  bool hasIdentity() const { return boundUser_ && !boundUser_->empty(); }
  const std::optional<std::string>& boundUser() const { return boundUser_; }
  // Work routing is on and the user (none: never) is a coworker.
  bool restricts(bool userIsCoworker) const { return routing_ && userIsCoworker; }
  std::int64_t assignmentGeneration() const { return generation_; }

  // Remembers the application route a work unit resolved to.
  void rememberResolvedWork(const std::string& workUnitUid, const std::string& routeUrl);
  // The "work_unit_uid" of `location` when a remembered route of that unit has the same path and
  // agrees on the work query values (and on "project_id" when `matchProject`); else none.
  std::optional<std::string> resolvedWorkFor(const std::string& location, bool matchProject) const;

  // Listeners of the work-routes flag and of the assignment generation; called synchronously on
  // every change. Returns an id for removeListener.
  int addWorkRoutesListener(std::function<void()> listener);
  int addIdentityListener(std::function<void()> listener);
  void removeListener(int id);

 private:
  void retireAssignments();
  void notify(bool identity);

  bool routing_ = false;
  std::optional<std::string> workUnit_;
  std::optional<std::string> boundUser_;
  std::map<std::string, QUrl> resolvedWork_;
  std::int64_t generation_ = 0;
  int nextListener_ = 0;
  std::map<int, std::pair<bool, std::function<void()>>> listeners_;
};

// The write lease of one line item.
struct LineWriteToken {
  std::string item;
  std::string attempt;
  std::int64_t generation = 0;
  std::optional<std::string> baseRevision;
  bool operator==(const LineWriteToken&) const = default;

  // The stored form: {"item_uid", "attempt_uid", "lease_generation", "base_revision"}.
  std::string toJsonText() const;
  // None unless the two uids are texts and the generation an integer.
  static std::optional<LineWriteToken> fromJsonText(std::string_view text) noexcept;
};

class LineWriteAuthority {
 public:
  static const std::shared_ptr<LineWriteAuthority>& instance();

  static constexpr const char* kPreferenceKey = "line.write_token.v1";

  const std::optional<LineWriteToken>& heldToken() const { return held_; }
  void setHeldToken(std::optional<LineWriteToken> token) { held_ = std::move(token); }

  // Remembers the store and reads the held token from it; an unreadable entry leaves no token
  // and stays as it is. Never fails.
  void restore(std::shared_ptr<platform::SyncPreferenceStore> preferences);
  // Holds the token and stores it when a store is known (storage errors are ignored).
  void hold(LineWriteToken token);
  // Forgets the token and removes the stored entry (storage errors are ignored).
  void release();

  // A copy without any "x-line-*" header; on the API origin, the caller's own line headers
  // when it set "X-Line-Attempt" and nothing is pinned, else those of the pinned (or held)
  // lease.
  platform::http::Headers headersFor(const QUrl& requestUrl, const platform::http::Headers& headers,
                                     const QUrl& apiUrl,
                                     const std::optional<LineWriteToken>& pinned) const;

 private:
  std::optional<LineWriteToken> held_;
  std::shared_ptr<platform::SyncPreferenceStore> preferences_;
};

}  // namespace ostrel_api
