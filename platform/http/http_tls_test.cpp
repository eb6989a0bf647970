// TLS on loopback: an untrusted certificate is a transport error (there is no switch to accept
// it), and the same server is reachable once its certificate is trusted.
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <gtest/gtest.h>

#include "platform/http/http_client.h"
#include "platform/http/http_test_util.h"
#include "platform/testing/qt_test_env.h"

namespace platform::http {
namespace {

// A throwaway self-signed certificate for 127.0.0.1, made for this test only and trusted
// nowhere else.
constexpr char kCertificate[] = R"(-----BEGIN CERTIFICATE-----
MIIBkDCCATagAwIBAgIUVeS3isv4kdKHXJTTv3N20VsLS4QwCgYIKoZIzj0EAwIw
FDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTI2MTIxNzE4NDYxNVoYDzIxMjYxMTIz
MTg0NjE1WjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwWTATBgcqhkjOPQIBBggqhkjO
PQMBBwNCAAQLipX/zLXLHWgfgqIZnRoIcLC5anGl68JpuIqXQs3QcU70UWvnfmUC
c9WFS7RfZeKz5oas1zdTv7kJ0u7rteJSo2QwYjAdBgNVHQ4EFgQUTFxcLWJK4so8
Frf15NixfwRhZp8wHwYDVR0jBBgwFoAUTFxcLWJK4so8Frf15NixfwRhZp8wDwYD
VR0TAQH/BAUwAwEB/zAPBgNVHREECDAGhwR/AAABMAoGCCqGSM49BAMCA0gAMEUC
IDdDbP/dAQwX+c31vIVK5gO5BRjOUnBCvlGty7gpDxKRAiEA/1/yw1pIBRa2rkWc
onhnkIXaopGuqRVzqfxYioecUig=
-----END CERTIFICATE-----
)";
constexpr char kPrivateKey[] = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgIrTGNvqw2S0oIDcV
1cgIWLIxteUTB3vm7sRfLtJLL4KhRANCAAQLipX/zLXLHWgfgqIZnRoIcLC5anGl
68JpuIqXQs3QcU70UWvnfmUCc9WFS7RfZeKz5oas1zdTv7kJ0u7rteJS
-----END PRIVATE KEY-----
)";

// Answers every request with "ok" over TLS, on the test's own event loop.
class TlsServer : public QTcpServer {
 public:
  TlsServer() { listen(QHostAddress::LocalHost, 0); }

 protected:
  void incomingConnection(qintptr descriptor) override {
    auto* socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
      delete socket;
      return;
    }
    socket->setLocalCertificate(QSslCertificate(QByteArray(kCertificate), QSsl::Pem));
    socket->setPrivateKey(QSslKey(QByteArray(kPrivateKey), QSsl::Ec, QSsl::Pem));
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QSslSocket::readyRead, socket, [socket, buffer] {
      buffer->append(socket->readAll());
      if (buffer->contains("\r\n\r\n")) {
        buffer->clear();
        socket->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok");
      }
    });
    connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    socket->startServerEncryption();
  }
};

class HttpTlsTest : public platform::testing::QtTest {
 protected:
  void SetUp() override {
    if (!QSslSocket::supportsSsl()) GTEST_SKIP() << "no TLS backend";
    ASSERT_TRUE(server.isListening());
  }
  Request request() {
    Request r;
    r.url = QUrl(QStringLiteral("https://127.0.0.1:%1/x").arg(server.serverPort()));
    r.timeout = std::chrono::seconds(5);
    return r;
  }
  TlsServer server;
};

TEST_F(HttpTlsTest, UntrustedCertificateIsATlsError) {
  HttpClient client;
  try {
    test::run(client.send(request()));
    FAIL() << "an untrusted certificate was accepted";
  } catch (const HttpTransportException& e) {
    EXPECT_EQ(e.kind(), TransportErrorKind::Tls) << e.what();
  }
}

TEST_F(HttpTlsTest, TrustedCertificateIsServed) {
  const QSslConfiguration saved = QSslConfiguration::defaultConfiguration();
  QSslConfiguration trusting = saved;
  trusting.addCaCertificate(QSslCertificate(QByteArray(kCertificate), QSsl::Pem));
  QSslConfiguration::setDefaultConfiguration(trusting);
  HttpClient client;
  Response response;
  EXPECT_NO_THROW(response = test::run(client.send(request())));
  QSslConfiguration::setDefaultConfiguration(saved);
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.body, "ok");
}

}  // namespace
}  // namespace platform::http
