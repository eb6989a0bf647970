#include "varnook/login/login_pages.h"

#include <QPointer>
#include <QHBoxLayout>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "ostrel_api/client/generated/swagger.h"
#include "ostrel_common/notifications/os_notification.h"
#include "ostrel_ui_kit/components/login/login_split_screen.h"
#include "ostrel_ui_kit/components/platform_specific/web/input/os_form_inputs.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"
#include "platform/app_services/url_launcher.h"
#include "platform/async/detached.h"
#include "platform/http/http_client.h"
#include "platform/providers/registry.h"
#include "varnook/app/app.h"
#include "varnook/authentication/repository/authentication_repository.h"
#include "varnook/authentication/repository/social_login.h"
#include "varnook/env/env.h"
#include "varnook/i18n/bloc/i18n_bloc.h"
#include "varnook/login/coworker_login.h"
#include "varnook/login/customer_login_content.h"
#include "varnook/login/email_login_form.h"
#include "varnook/login/login_form_kit.h"
#include "varnook/login/login_pixel_cover.h"
#include "varnook/routing/bloc/current_route_bloc.h"
#include "varnook/routing/known_routes.h"
#include "varnook/routing/page_map.h"
#include "varnook/users/current_user/current_user_repository.h"
#include "varnook/validate_email/validate_email_cubit.h"
#include "varnook/i18n/texts_of.h"

namespace varnook::login {

using namespace ostrel_ui_kit;
using ostrel_common::login::EmailLoginRepository;
using ostrel_common::login::SmsLoginRepository;
using routing::CoworkerPath;
using routing::LoginPath;
using routing::RoutePath;
using routing::ValidateEmailPath;

namespace {

const std::vector<std::pair<QString, QString>>& languageNames() {
  static const std::vector<std::pair<QString, QString>> names = {
      {"en", QStringLiteral("English")},        {"de", QStringLiteral("Deutsch")},
      {"es", QStringLiteral("Español")},        {"fr", QStringLiteral("Français")},
      {"ht", QStringLiteral("Kreyòl Ayisyen")}, {"ja", QStringLiteral("日本語")},
      {"ko", QStringLiteral("한국어")},         {"ru", QStringLiteral("Русский")},
      {"si", QStringLiteral("සිංහල")},          {"zh", QStringLiteral("中文")},
  };
  return names;
}

platform::TimerService& timersOf(platform::Registry& registry) {
  if (auto timers = registry.maybeRead<platform::TimerService>()) return *timers;
  return platform::QtTimerService::instance();
}

// The redirect of the login address shown now (a later address may reuse the page).
std::string currentRedirect(platform::Registry& registry) {
  const auto routes = registry.maybeRead<routing::CurrentRouteBloc>();
  const auto path = routes ? routing::currentPathOf(routes->state()) : nullptr;
  const auto* login = dynamic_cast<const LoginPath*>(path.get());
  return login ? login->redirectPath() : std::string();
}

void go(platform::Registry& registry, const RoutePath& path) {
  registry.read<routing::CurrentRouteBloc>()->add(routing::CurrentRouteNewRouteRequested::path(path));
}

LoginLanguageSelector* languageSelectorOf(platform::Registry& registry) {
  return new LoginLanguageSelector(registry.maybeRead<i18n::I18nBloc>());
}

// A full-window page without the app's frame.
class BareLoginPageState : public routing::RoutePageContentState {
 protected:
  RoutePageFrameConfig initialPageFrameConfig() override {
    RoutePageFrameConfig config;
    config.hideStandardChrome = true;
    return config;
  }
  void setView(QWidget* view) {
    if (!layout()) {
      auto* column = new QVBoxLayout(this);
      column->setContentsMargins(0, 0, 0, 0);
    }
    view_ = view;
    layout()->addWidget(view);
  }
  // A new language draws the screen again in it (what was typed starts over).
  void changeEvent(QEvent* event) override {
    RoutePageContentState::changeEvent(event);
    if (event->type() != QEvent::LanguageChange || !view_ || rebuilding_) return;
    rebuilding_ = true;
    QPointer<QWidget> old = view_;
    layout()->removeWidget(old);
    old->hide();
    old->deleteLater();
    view_ = nullptr;
    buildPage();
    rebuilding_ = false;
  }

 private:
  QPointer<QWidget> view_;
  bool rebuilding_ = false;
};

class LoginPageState final : public BareLoginPageState {
 protected:
  void buildPage() override {
    const auto& s = i18n::textsOf(this);
    auto& registry = this->registry();
    auto auth = registry.maybeRead<AuthenticationRepository>();
    auto launcher = registry.maybeRead<platform::UrlLauncher>();
    const auto endpoint = registry.maybeRead<ApiEndpoint>();
    std::string apiBase = endpoint ? endpoint->url : Settings::api().url;
    while (!apiBase.empty() && apiBase.back() == '/') apiBase.pop_back();
    const SocialLoginConfig social{Settings::auth0().domain, Settings::auth0().clientId, apiBase,
                                   Settings::varnookMacosSchemeUrl()};
    CustomerLoginContentConfig content;
    content.onLogoTap = [] { openMakerSite(); };
    content.providers = socialLoginProvidersFor(Settings::auth0().connections);
    content.onSocialLogin = [auth, launcher, social](const SocialLoginProvider& provider) {
      if (!auth) return;
      static platform::DesktopUrlLauncher desktop;
      Auth0SocialLogin(provider.connection, social).login(launcher ? *launcher : desktop, *auth->redirect());
    };
    const bool narrow = isNarrowLoginWindow(this);
    LoginSplitScreen::Config config;
    config.loginType = LoginType::customer;
    config.content = new CustomerLoginContent(std::move(content), narrow);
    config.languageSelector = languageSelectorOf(registry);
    config.onLogoTap = [] { openMakerSite(); };
    config.onSwitchLoginType = [this] { go(this->registry(), CoworkerPath(currentRedirect(this->registry()))); };
    config.switchLoginTypeLabel = s.login_switchToCoworker();
    config.switchLoginTypeDescription = s.login_switchToCoworkerDesc();
    config.heroTitle = s.login_customer_heroTitle();
    config.heroTitleHighlight = s.login_customer_heroTitleHighlight();
    config.heroSubtitle = s.login_customer_heroSubtitle();
    config.footerText = s.login_customer_footerText();
    config.productHero = true;
    config.pixelCover = new LoginPixelCover(loginCoverPictures());
    setView(new LoginSplitScreen(std::move(config), this));
  }
};

class CoworkerLoginPageState final : public BareLoginPageState {
 protected:
  void buildPage() override {
    auto& registry = this->registry();
    // The coworker screen always stands under the standard palette.
    OstrelTokenTheme::setScope(this, OstrelTokens::resolve(false, UIKitTheme::isDarkMode(this),
                                                           OstrelTokenTheme::of(this).density,
                                                           OstrelBrandPalette::standard()));
    CoworkerLoginServices services{registry.maybeRead<AuthenticationRepository>(),
                                   registry.maybeRead<EmailLoginRepository>(), registry.maybeRead<SmsLoginRepository>(),
                                   &timersOf(registry)};
    // A tree without the sign-in services (a partial one in a tool) shows the empty page.
    if (!services.auth || !services.email || !services.sms) return;
    auto* form = new CoworkerLoginForm(std::move(services), this);
    setView(makeCoworkerLoginContent(form, languageSelectorOf(registry),
                                     [this] { go(this->registry(), LoginPath(currentRedirect(this->registry()))); }, this));
  }
};

class ValidateEmailPageState final : public routing::RoutePageContentState {
 public:
  ~ValidateEmailPageState() override {
    subscription_.cancel();
    if (cubit_) cubit_->close();
  }

 protected:
  RoutePageFrameConfig initialPageFrameConfig() override { return {}; }
  void buildPage() override {
    auto& registry = this->registry();
    auto users = registry.maybeRead<CurrentUserRepository>();
    auto swagger = registry.maybeRead<ostrel_api::Swagger>();
    auto emailRepository = registry.maybeRead<EmailLoginRepository>();
    if (!users || !swagger || !emailRepository) return;
    cubit_ = std::make_unique<ValidateEmailCubit>(std::move(users), std::move(swagger));
    subscription_ = cubit_->listen([notifications = registry.maybeRead<ostrel_common::OsNotificationBloc>()](
                                       const ValidateEmailState& state) {
      if (std::holds_alternative<ValidateEmailError>(state) && notifications) {
        notifications->add(ostrel_common::OsNotificationAdded{
            {"We were unable to validate your email. Please try again.", "Email validation error",
             ostrel_common::OsNotificationType::error}});
      }
    });
    EmailLoginFormOptions options;
    options.checkEmailExists = false;
    options.backgroundColor = UIKitColor::getAppToolbarColor(this);
    options.showTerms = true;
    options.showWelcome = true;
    options.onCodeValidated = [this](std::string, std::string, std::string email) {
      platform::runDetached(cubit_->updateUserEmail(std::move(email)));
    };
    auto* form = new EmailLoginForm(std::move(emailRepository), timersOf(registry), std::move(options), this);
    form->setFixedSize(450, 550);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(form, 0, Qt::AlignCenter);
  }

 private:
  std::unique_ptr<ValidateEmailCubit> cubit_;
  platform::Subscription subscription_;
};

}  // namespace

LoginLanguageSelector::LoginLanguageSelector(std::shared_ptr<i18n::I18nBloc> bloc, QWidget* parent)
    : QWidget(parent), bloc_(std::move(bloc)) {
  setObjectName(QStringLiteral("login-language-selector"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  rebuild();
  if (bloc_) subscription_ = bloc_->listen([this](const i18n::I18nState&) { rebuild(); });
}

QComboBox* LoginLanguageSelector::combo() const { return dropdown_->combo(); }

void LoginLanguageSelector::rebuild() {
  std::vector<OsDropdown<QString>::Item> items;
  for (const auto& locale : i18n::supportedLocales()) {
    const QString code = locale.languageCode();
    QString name = code;
    for (const auto& [known, shown] : languageNames()) {
      if (known == code) name = shown;
    }
    items.push_back({code, name});
  }
  std::optional<QString> current;
  if (bloc_) current = bloc_->state().locale.languageCode();
  auto* fresh = new OsDropdown<QString>({.size = OsDropdownSize::sm}, current, std::move(items),
                                        [this](const QString& code) { choose(code); }, this);
  fresh->setFixedWidth(140);
  if (dropdown_) {
    // The old menu may be the one whose choice led here: it goes once that choice is handled.
    delete layout()->replaceWidget(dropdown_, fresh);  // the old slot's layout item is ours to free
    dropdown_->hide();
    dropdown_->deleteLater();
  } else {
    layout()->addWidget(fresh);
  }
  dropdown_ = fresh;
}

void LoginLanguageSelector::choose(const QString& languageCode) {
  if (languageCode.isEmpty() || !bloc_) return;
  i18n::Locale chosen(QStringLiteral("en"));
  for (const auto& locale : i18n::supportedLocales()) {
    if (locale.languageCode() == languageCode) {
      chosen = locale;
      break;
    }
  }
  bloc_->add(i18n::I18nLanguageChanged{chosen});
}

std::unique_ptr<routing::RoutePageContentState> LoginPageContent::createState() const {
  return std::make_unique<LoginPageState>();
}
std::unique_ptr<routing::RoutePageContentState> CoworkerLoginPageContent::createState() const {
  return std::make_unique<CoworkerLoginPageState>();
}
std::unique_ptr<routing::RoutePageContentState> ValidateEmailPageContent::createState() const {
  return std::make_unique<ValidateEmailPageState>();
}

void registerLoginPages() {
  auto& map = routing::PageMap::instance();
  map.registerPage<LoginPath>([](const routing::RoutePathPtr& path) { return std::make_shared<LoginPageContent>(path); });
  map.registerPage<CoworkerPath>(
      [](const routing::RoutePathPtr& path) { return std::make_shared<CoworkerLoginPageContent>(path); });
  map.registerPage<ValidateEmailPath>(
      [](const routing::RoutePathPtr& path) { return std::make_shared<ValidateEmailPageContent>(path); });
}

void provideLoginRepositories(platform::Registry& registry) {
  registry.provideLazy<platform::http::HttpClient>([] { return std::make_shared<platform::http::HttpClient>(); });
  const auto config = [] {
    return ostrel_common::login::OtpProviderConfig{Settings::auth0().domain, Settings::auth0().clientId,
                                                   configuredAuth0ApiAudience(), QUrl()};
  };
  registry.provideLazy<EmailLoginRepository>([config](platform::Registry& s) {
    return std::make_shared<EmailLoginRepository>(config(), s.read<platform::http::HttpClient>(),
                                                  *s.read<ostrel_api::Swagger>());
  });
  registry.provideLazy<SmsLoginRepository>([config](platform::Registry& s) {
    return std::make_shared<SmsLoginRepository>(config(), s.read<platform::http::HttpClient>());
  });
}

}  // namespace varnook::login
