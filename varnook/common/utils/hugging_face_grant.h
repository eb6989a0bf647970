#pragma once
// Download grants for media of datasets imported from the Hugging Face hub: short addresses on
// the platform's own data host ("<scheme>://<host>/hf/<token>"). Before such an address is
// handed to a loader or player it must be a grant and point to a data host allowed for the API
// the client talks to.
#include <QDateTime>
#include <QUrl>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace ostrel_api {
struct HFBucketObjectUrl;
}

namespace varnook::common {

// Deployment configuration of grants.
struct HuggingFaceGrantConfig {
  // What the server puts in front of every grant token.
  std::string tokenPrefix = "hfg_";
  // For each API host of the platform, the data hosts that may serve grants for it.
  std::map<std::string, std::set<std::string>> allowedDataHosts;

  // The configuration in use; no remote data host is allowed until the start-up sets one.
  static const HuggingFaceGrantConfig& current();
  static void setCurrent(HuggingFaceGrantConfig config);
};

// Two path segments, "hf" and a token with the grant prefix; no host or scheme test.
bool isHuggingFaceGrantUri(const QUrl& uri, const HuggingFaceGrantConfig& config = HuggingFaceGrantConfig::current());

// The parsed grant, or ostrel_common::FormatException "Invalid HF download grant" (which never
// carries the grant).
QUrl validateHuggingFaceGrantUri(const std::string& grant, const QUrl& apiBase, const std::optional<QUrl>& localDataOrigin,
                                 const HuggingFaceGrantConfig& config = HuggingFaceGrantConfig::current());

// A validated grant with its expiry. Its text form never shows the grant.
struct HuggingFaceObjectDownload {
  QUrl uri;
  QDateTime expiresAt;

  static HuggingFaceObjectDownload fromApi(const ostrel_api::HFBucketObjectUrl& answer, const QUrl& apiBase,
                                           const std::optional<QUrl>& localDataOrigin,
                                           const HuggingFaceGrantConfig& config = HuggingFaceGrantConfig::current());
  std::string toString() const { return "HuggingFaceObjectDownload(redacted)"; }
};

}  // namespace varnook::common
