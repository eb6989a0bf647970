#include "platform/app_services/single_instance_guard.h"

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#if defined(Q_OS_UNIX)
#include <unistd.h>
#endif

#include "ostrel_telemetry/telemetry.h"

namespace platform {

namespace {
// A connection that has not sent its line by then is dropped.
constexpr int kReceiveTimeoutMs = 5000;
}  // namespace

SingleInstanceGuard::SingleInstanceGuard(Options options) : options_(std::move(options)) {}

SingleInstanceGuard::~SingleInstanceGuard() {
  // First, so no connection's callback runs while the streams are being destroyed.
  server_.reset();
}

QString SingleInstanceGuard::defaultServerName(const QString& appId) {
#if defined(Q_OS_UNIX)
  const QByteArray user = QByteArray::number(static_cast<qulonglong>(::getuid()));
#else
  const QByteArray user = qgetenv("USERNAME");
#endif
  const QByteArray digest = QCryptographicHash::hash(appId.toUtf8() + '\0' + user, QCryptographicHash::Sha256);
  return appId + QLatin1Char('-') + QString::fromLatin1(digest.toHex().left(16));
}

std::optional<QUrl> SingleInstanceGuard::parseAppLink(const QString& text, const QString& scheme,
                                                      qsizetype maxBytes) {
  if (text.isEmpty() || scheme.isEmpty() || text.toUtf8().size() > maxBytes) return std::nullopt;
  const QUrl url(text, QUrl::StrictMode);
  if (!url.isValid() || url.scheme().compare(scheme, Qt::CaseInsensitive) != 0) return std::nullopt;
  return url;
}

bool SingleInstanceGuard::isListening() const { return server_ && server_->isListening(); }

SingleInstanceGuard::Role SingleInstanceGuard::start(const QStringList& arguments) {
  std::optional<QUrl> link;
  for (qsizetype i = 1; i < arguments.size() && !link; ++i) {
    link = parseAppLink(arguments[i], options_.scheme, options_.maxLinkBytes);
  }
  if (sendToPrimary(link)) return Role::secondary;
  initialLink_ = link;
  if (!listen()) {
    // Lost a race with another launch that is now primary.
    if (sendToPrimary(link)) {
      initialLink_.reset();
      return Role::secondary;
    }
    ostrel_telemetry::debugPrint("[SingleInstance] cannot listen; later launches will not be forwarded");
  }
  return Role::primary;
}

bool SingleInstanceGuard::sendToPrimary(const std::optional<QUrl>& link) const {
  QLocalSocket socket;
  socket.connectToServer(options_.serverName);
  if (!socket.waitForConnected(options_.connectTimeoutMs)) return false;
  QByteArray line = link ? link->toString(QUrl::FullyEncoded).toUtf8() : QByteArray();
  line.append('\n');
  socket.write(line);
  const bool sent = socket.waitForBytesWritten(options_.connectTimeoutMs) || socket.bytesToWrite() == 0;
  socket.disconnectFromServer();
  if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(options_.connectTimeoutMs);
  return sent;
}

bool SingleInstanceGuard::listen() {
  server_ = std::make_unique<QLocalServer>();
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  server_->setMaxPendingConnections(8);
  if (!server_->listen(options_.serverName)) {
    if (server_->serverError() != QAbstractSocket::AddressInUseError) return false;
    // A socket file is there but nobody answered: left behind by a crashed instance, unless a
    // concurrent launch just created it; start() retries sending before giving up.
    QLocalSocket probe;
    probe.connectToServer(options_.serverName);
    if (probe.waitForConnected(options_.connectTimeoutMs)) {
      probe.abort();
      server_.reset();
      return false;
    }
    QLocalServer::removeServer(options_.serverName);
    if (!server_->listen(options_.serverName)) return false;
  }
  QObject::connect(server_.get(), &QLocalServer::newConnection, server_.get(), [this] { acceptConnections(); });
  return true;
}

void SingleInstanceGuard::acceptConnections() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    socket->setParent(server_.get());
    auto buffer = std::make_shared<QByteArray>();
    auto* timeout = new QTimer(socket);
    timeout->setSingleShot(true);
    QObject::connect(timeout, &QTimer::timeout, socket, [socket] { socket->abort(); });
    timeout->start(kReceiveTimeoutMs);
    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket, buffer] {
      // Never buffer more than one maximal line.
      const qsizetype room = options_.maxLinkBytes + 1 - buffer->size();
      buffer->append(socket->read(std::max<qsizetype>(room, 0) + 1));
      const qsizetype end = buffer->indexOf('\n');
      if (end < 0) {
        if (buffer->size() > options_.maxLinkBytes) {
          ostrel_telemetry::debugPrint("[SingleInstance] refused an oversized app link");
          socket->abort();
        }
        return;
      }
      const QString text = QString::fromUtf8(buffer->left(end));
      buffer->clear();
      socket->disconnectFromServer();
      if (text.isEmpty()) {
        activations_.add(Activation{});
        return;
      }
      if (auto link = parseAppLink(text, options_.scheme, options_.maxLinkBytes)) {
        links_.add(*link);
      } else {
        ostrel_telemetry::debugPrint("[SingleInstance] refused an app link of another form");
      }
    });
  }
}

}  // namespace platform
