#include "ostrel_api/client/work_context.h"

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
  if (*value == "enabled") routing_ = true;
  if (*value == "disabled") routing_ = false;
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

}  // namespace ostrel_api
