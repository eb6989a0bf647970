#pragma once
// What the customer login shows in its content panel: a greeting, one button per social sign-in
// provider, the feature tiles and the terms line. It keeps no state.
#include <QWidget>
#include <functional>
#include <vector>

#include "varnook/authentication/repository/social_login.h"

namespace varnook::login {

struct CustomerLoginContentConfig {
  std::function<void()> onLogoTap;
  std::vector<SocialLoginProvider> providers;
  std::function<void(const SocialLoginProvider&)> onSocialLogin;
};

// The social button's test key: "jx-login-social-" + provider id + "-button".
QString socialButtonKey(const SocialLoginProvider& provider);

class CustomerLoginContent : public QWidget {
  Q_OBJECT
 public:
  explicit CustomerLoginContent(CustomerLoginContentConfig config, bool narrow, QWidget* parent = nullptr);

 private:
  CustomerLoginContentConfig config_;
};

// The small logo of the narrow layout, whose tap calls `onTap`.
QWidget* makeNarrowLoginLogo(std::function<void()> onTap, QWidget* parent);

}  // namespace varnook::login
