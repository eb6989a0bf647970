#include "varnook/authentication/repository/social_login.h"

#include <QRandomGenerator>
#include <set>

#include "platform/app_services/url_launcher.h"
#include "varnook/authentication/repository/auth0_mfa_redirect.h"
#include "varnook/i18n/generated/l10n.h"

namespace varnook {

const std::vector<SocialLoginProvider>& allSocialLoginProviders() {
  static const std::vector<SocialLoginProvider> providers = {
      {"google", "google-oauth2", "assets/logos/auth/google.svg", "assets/logos/auth/google.svg",
       [](const i18n::S& s) { return s.login_continueWithGoogle(); }, true, true},
      {"microsoft", "windowslive", "assets/logos/auth/microsoft.svg", "assets/logos/auth/microsoft.svg",
       [](const i18n::S& s) { return s.login_continueWithMicrosoft(); }, true, true},
      {"github", "github", "assets/logos/auth/github_black.svg", "assets/logos/auth/github_white.svg",
       [](const i18n::S& s) { return s.login_continueWithGitHub(); }, true, true},
      {"apple", "apple", "assets/logos/auth/apple_black.svg", "assets/logos/auth/apple_white.svg",
       [](const i18n::S& s) { return s.login_continueWithApple(); }, false, false},
      {"hugging-face", "huggingface", "assets/logos/auth/hugging_face.svg", "assets/logos/auth/hugging_face.svg",
       [](const i18n::S& s) { return s.login_continueWithHuggingFace(); }, false, false},
  };
  return providers;
}

std::vector<SocialLoginProvider> socialLoginProvidersFor(const std::vector<std::string>& connections) {
  std::set<std::string> configured;
  for (const auto& name : connections) {
    const QString trimmed = QString::fromStdString(name).trimmed();
    if (!trimmed.isEmpty()) configured.insert(trimmed.toStdString());
  }
  std::vector<SocialLoginProvider> offered;
  for (const auto& provider : allSocialLoginProviders()) {
    if (provider.enabled && (provider.isDefault || configured.contains(provider.connection))) {
      offered.push_back(provider);
    }
  }
  return offered;
}

std::string newBrowserLoginState() {
  QByteArray bytes(16, Qt::Uninitialized);
  QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), 4);
  return bytes.toHex().toStdString();
}

Auth0SocialLogin::Auth0SocialLogin(std::string connection, SocialLoginConfig config)
    : connection_(std::move(connection)), config_(std::move(config)) {}

QUrl Auth0SocialLogin::authorizeUrl(const std::string& state) const {
  const QString callback = QString::fromStdString(config_.apiBaseUrl + "/users/login/?type=customer&redirect_url=" +
                                                  config_.schemeUrl + "login/" + state);
  const auto component = [](const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); };
  const QString address = QStringLiteral("https://") + QString::fromStdString(config_.auth0Domain) +
                          QStringLiteral("/authorize?response_type=code&client_id=") +
                          component(QString::fromStdString(config_.auth0ClientId)) +
                          QStringLiteral("&redirect_uri=") + component(callback) +
                          QStringLiteral("&scope=openid%20profile%20email&connection=") +
                          component(QString::fromStdString(connection_)) + QStringLiteral("&state=") +
                          QString::fromStdString(state);
  return QUrl(address, QUrl::StrictMode);
}

bool Auth0SocialLogin::login(platform::UrlLauncher& launcher, Auth0MfaRedirect& redirect) const {
  const std::string state = newBrowserLoginState();
  const QUrl address = authorizeUrl(state);
  if (!address.isValid()) return false;
  redirect.expectBrowserLogin(state);
  return launcher.launch(address);
}

}  // namespace varnook
