#pragma once
// One running instance per user. The first launch listens on a per-user local socket; a later
// launch hands the app link it was started with (e.g. "varnook://login?id_token=...") to the
// first one and exits. The first instance delivers received links on links() and bare
// re-launches on activations().
//
// Links carry credentials: they are never logged, only links of the app's own scheme are
// accepted, and their length is capped. The socket is reachable by the same user only.
//
//   platform::SingleInstanceGuard guard({platform::SingleInstanceGuard::defaultServerName("varnook"),
//                                        "varnook"});
//   if (guard.start(QCoreApplication::arguments()) == platform::SingleInstanceGuard::Role::secondary)
//     return 0;
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <optional>

#include "platform/state/stream.h"

class QLocalServer;

namespace platform {

class SingleInstanceGuard {
 public:
  struct Options {
    QString serverName;             // per user: see defaultServerName()
    QString scheme;                 // the app's own URL scheme, e.g. "varnook"
    qsizetype maxLinkBytes = 8192;  // longer links are refused
    int connectTimeoutMs = 1000;
  };
  enum class Role { primary, secondary };
  struct Activation {};

  explicit SingleInstanceGuard(Options options);
  ~SingleInstanceGuard();
  SingleInstanceGuard(const SingleInstanceGuard&) = delete;
  SingleInstanceGuard& operator=(const SingleInstanceGuard&) = delete;

  // Looks for the app link among `arguments` (the command line), then either becomes the
  // primary instance (keeping the link as initialLink()) or hands it to the running primary.
  // A primary whose socket cannot be opened still runs, just without forwarding.
  Role start(const QStringList& arguments);

  // The app link this instance was started with, if any (primary only).
  const std::optional<QUrl>& initialLink() const { return initialLink_; }
  // Links handed over by later launches.
  Stream<QUrl> links() const { return links_.stream(); }
  // Later launches without a link (e.g. the user opened the app again).
  Stream<Activation> activations() const { return activations_.stream(); }
  bool isListening() const;

  // "<appId>-<16 hex digits of a hash of the user id>".
  static QString defaultServerName(const QString& appId);
  // The link in `text` when it is a valid URL of `scheme` of at most `maxBytes` UTF-8 bytes.
  static std::optional<QUrl> parseAppLink(const QString& text, const QString& scheme, qsizetype maxBytes);

 private:
  bool sendToPrimary(const std::optional<QUrl>& link) const;
  bool listen();
  void acceptConnections();

  Options options_;
  std::unique_ptr<QLocalServer> server_;
  std::optional<QUrl> initialLink_;
  StreamController<QUrl> links_;
  StreamController<Activation> activations_;
};

}  // namespace platform
