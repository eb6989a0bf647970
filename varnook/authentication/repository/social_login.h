#pragma once
// Social sign-in: the providers offered, and the identity provider's authorisation page opened in
// the system browser. The answer comes back as an app link that the authentication repository
// handles.
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class UrlLauncher;
}

namespace varnook {

namespace i18n {
class S;
}

class Auth0MfaRedirect;

struct SocialLoginProvider {
  std::string id;
  std::string connection;
  std::string lightIcon;
  std::string darkIcon;
  std::function<QString(const i18n::S&)> label;
  bool isDefault = false;
  bool enabled = false;
};

// Every provider, in display order.
const std::vector<SocialLoginProvider>& allSocialLoginProviders();
// The providers to offer for the configured connection names: the enabled ones that are
// offered by default or configured.
std::vector<SocialLoginProvider> socialLoginProvidersFor(const std::vector<std::string>& connections);

struct SocialLoginConfig {
  std::string auth0Domain;
  std::string auth0ClientId;
  std::string apiBaseUrl;  // without trailing "/"
  std::string schemeUrl;   // the app's URL scheme prefix, "<bundle id>://"
};

class Auth0SocialLogin {
 public:
  Auth0SocialLogin(std::string connection, SocialLoginConfig config);

  // The authorisation address for `state`: the provider sends the browser to the API's
  // customer-login callback, which returns to the app link "login/<state>".
  QUrl authorizeUrl(const std::string& state) const;
  // Opens the authorisation page with a fresh random state that the redirect then expects.
  // False when the address could not be opened.
  bool login(platform::UrlLauncher& launcher, Auth0MfaRedirect& redirect) const;

  const std::string& connection() const { return connection_; }

 private:
  std::string connection_;
  SocialLoginConfig config_;
};

// A random state for a browser sign-in (128 bits, hexadecimal).
std::string newBrowserLoginState();

}  // namespace varnook
