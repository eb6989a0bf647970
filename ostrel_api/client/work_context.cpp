#include "ostrel_api/client/work_context.h"

#include <QUrlQuery>
#include <nlohmann/json.hpp>
#include <vector>

namespace ostrel_api {

namespace http = platform::http;

bool sameOrigin(const QUrl& a, const QUrl& b) {
  if (a.host().isEmpty() || b.host().isEmpty()) return false;
  const auto port = [](const QUrl& u) {
    const QString scheme = u.scheme().toLower();
    return u.port(scheme == "https" ? 443 : scheme == "http" ? 80 : -1);
  };
  return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
         a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && port(a) == port(b);
}

const std::shared_ptr<CoworkerWorkPolicy>& CoworkerWorkPolicy::instance() {
  static const auto policy = std::make_shared<CoworkerWorkPolicy>();
  return policy;
}

http::Headers CoworkerWorkPolicy::headersFor(const QUrl& requestUrl, const http::Headers& headers,
                                             const QUrl& apiUrl) const {
  http::Headers out = headers;
  out.remove("x-ostrel-work-unit");
  if (routing_ && workUnit_ && sameOrigin(requestUrl, apiUrl)) {
    out.add("X-Ostrel-Work-Unit", QByteArray::fromStdString(*workUnit_), true);
  }
  return out;
}

void CoworkerWorkPolicy::observeHeaders(const http::Headers& responseHeaders) {
  const auto value = responseHeaders.value("x-ostrel-coworker-work-routes");
  if (!value) return;
  if (*value == "enabled") setWorkRoutingEnabled(true);
  if (*value == "disabled") setWorkRoutingEnabled(false);
}

void CoworkerWorkPolicy::setWorkRoutingEnabled(bool enabled) {
  if (routing_ == enabled) return;
  routing_ = enabled;
  notify(false);
}

void CoworkerWorkPolicy::bindUser(std::optional<std::string> userUid) {
  if (userUid == boundUser_) return;
  boundUser_ = std::move(userUid);
  retireAssignments();
}

void CoworkerWorkPolicy::clearIdentity() {
  boundUser_.reset();
  retireAssignments();
  setWorkRoutingEnabled(false);
}

void CoworkerWorkPolicy::retireAssignments() {
  workUnit_.reset();
  resolvedWork_.clear();
  ++generation_;
  notify(true);
}

void CoworkerWorkPolicy::rememberResolvedWork(const std::string& workUnitUid, const std::string& routeUrl) {
  resolvedWork_[workUnitUid] = QUrl(QString::fromStdString(routeUrl), QUrl::StrictMode);
}

namespace {
// "pageMode" and "page_mode" name the same key.
std::map<std::string, std::string> snakeQuery(const QUrl& url) {
  std::map<std::string, std::string> out;
  const QUrlQuery query(url);
  for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded)) {
    std::string snake;
    for (const char c : key.toStdString()) {
      if (c >= 'A' && c <= 'Z') {
        snake += '_';
        snake += char(c - 'A' + 'a');
      } else {
        snake += c;
      }
    }
    out.emplace(std::move(snake), value.toStdString());  // the first value of a key counts
  }
  return out;
}
}  // namespace

std::optional<std::string> CoworkerWorkPolicy::resolvedWorkFor(const std::string& location, bool matchProject) const {
  const QUrl url(QString::fromStdString(location), QUrl::StrictMode);
  if (!url.isValid()) return std::nullopt;
  const auto query = snakeQuery(url);
  const auto uid = QUrlQuery(url).queryItemValue("work_unit_uid", QUrl::FullyDecoded);
  if (!QUrlQuery(url).hasQueryItem("work_unit_uid")) return std::nullopt;
  const auto found = resolvedWork_.find(uid.toStdString());
  if (found == resolvedWork_.end()) return std::nullopt;
  if (found->second.path() != url.path()) return std::nullopt;
  const auto remembered = snakeQuery(found->second);
  const auto same = [&](const char* key) {
    const auto a = query.find(key);
    const auto b = remembered.find(key);
    if (a == query.end() || b == remembered.end()) return (a == query.end()) == (b == remembered.end());
    return a->second == b->second;
  };
  for (const char* key : {"load", "preview", "classes", "locked_classes", "chunk_box", "task_uid", "ceiling", "page_mode"}) {
    if (!same(key)) return std::nullopt;
  }
  if (matchProject && !same("project_id")) return std::nullopt;
  return uid.toStdString();
}

int CoworkerWorkPolicy::addWorkRoutesListener(std::function<void()> listener) {
  listeners_[++nextListener_] = {false, std::move(listener)};
  return nextListener_;
}

int CoworkerWorkPolicy::addIdentityListener(std::function<void()> listener) {
  listeners_[++nextListener_] = {true, std::move(listener)};
  return nextListener_;
}

void CoworkerWorkPolicy::removeListener(int id) { listeners_.erase(id); }

void CoworkerWorkPolicy::notify(bool identity) {
  // Listeners may add or remove listeners while being told.
  std::vector<int> ids;
  for (const auto& [id, entry] : listeners_) {
    if (entry.first == identity) ids.push_back(id);
  }
  for (const int id : ids) {
    const auto it = listeners_.find(id);
    if (it == listeners_.end()) continue;
    auto listener = it->second.second;
    try {
      listener();
    } catch (...) {
      // A listener's failure must not stop the others.
    }
  }
}

const std::shared_ptr<LineWriteAuthority>& LineWriteAuthority::instance() {
  static const auto authority = std::make_shared<LineWriteAuthority>();
  return authority;
}

namespace {
bool isLineHeader(const QByteArray& name) { return name.toLower().startsWith("x-line-"); }
}  // namespace

http::Headers LineWriteAuthority::headersFor(const QUrl& requestUrl, const http::Headers& headers,
                                             const QUrl& apiUrl,
                                             const std::optional<LineWriteToken>& pinned) const {
  http::Headers out;
  for (const http::Header& h : headers) {
    if (!isLineHeader(h.name)) out.entries().push_back(h);
  }
  if (!sameOrigin(requestUrl, apiUrl)) return out;
  if (!pinned && headers.contains("X-Line-Attempt")) {
    for (const http::Header& h : headers) {
      if (isLineHeader(h.name)) out.add(h.name, h.value, true);
    }
    return out;
  }
  const std::optional<LineWriteToken>& token = pinned ? pinned : held_;
  if (!token) return out;
  out.add("X-Line-Item", QByteArray::fromStdString(token->item), true);
  out.add("X-Line-Attempt", QByteArray::fromStdString(token->attempt), true);
  out.add("X-Line-Lease-Generation", QByteArray::number(static_cast<qlonglong>(token->generation)),
          true);
  if (token->baseRevision) {
    out.add("X-Line-Base-Revision", QByteArray::fromStdString(*token->baseRevision), true);
  }
  return out;
}

std::string LineWriteToken::toJsonText() const {
  nlohmann::ordered_json j;
  j["item_uid"] = item;
  j["attempt_uid"] = attempt;
  j["lease_generation"] = generation;
  j["base_revision"] = baseRevision ? nlohmann::ordered_json(*baseRevision) : nlohmann::ordered_json(nullptr);
  return j.dump();
}

std::optional<LineWriteToken> LineWriteToken::fromJsonText(std::string_view text) noexcept {
  try {
    const auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    const auto item = j.find("item_uid");
    const auto attempt = j.find("attempt_uid");
    const auto generation = j.find("lease_generation");
    if (item == j.end() || !item->is_string() || attempt == j.end() || !attempt->is_string() ||
        generation == j.end() || !generation->is_number_integer()) {
      return std::nullopt;
    }
    if (generation->is_number_unsigned() && generation->get<std::uint64_t>() > std::uint64_t(INT64_MAX)) {
      return std::nullopt;
    }
    LineWriteToken token{item->get<std::string>(), attempt->get<std::string>(), generation->get<std::int64_t>(), {}};
    if (const auto base = j.find("base_revision"); base != j.end() && base->is_string()) {
      token.baseRevision = base->get<std::string>();
    }
    return token;
  } catch (...) {
    return std::nullopt;
  }
}

void LineWriteAuthority::restore(std::shared_ptr<platform::SyncPreferenceStore> preferences) {
  preferences_ = std::move(preferences);
  held_.reset();
  if (!preferences_) return;
  try {
    if (const auto text = preferences_->getString(kPreferenceKey)) held_ = LineWriteToken::fromJsonText(*text);
  } catch (...) {
    // A value of another type reads as no token; the entry stays for whoever wrote it.
  }
}

void LineWriteAuthority::hold(LineWriteToken token) {
  held_ = std::move(token);
  if (preferences_) preferences_->setString(kPreferenceKey, held_->toJsonText());
}

void LineWriteAuthority::release() {
  held_.reset();
  if (preferences_) preferences_->remove(kPreferenceKey);
}

}  // namespace ostrel_api
