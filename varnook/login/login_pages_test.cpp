// The login pages in the whole app, signed out, over a loopback server: the customer page starts
// a browser sign-in, switches to the coworker page keeping the redirect, and shows its texts in
// the language chosen on it.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QUrlQuery>
#include <QtTest/QTest>

#include "platform/app_services/url_launcher.h"
#include "platform/preferences/async_preference_store.h"
#include "platform/preferences/preference_store.h"
#include "platform/providers/registry.h"
#include "platform/secure_store/secure_store.h"
#include "platform/testing/fake_server.h"
#include "platform/testing/qt_test_env.h"
#include "varnook/app/app.h"
#include "varnook/app/app_view.h"
#include "varnook/login/coworker_login.h"
#include "varnook/login/customer_login_content.h"
#include "varnook/login/login_pages.h"
#include "varnook/routing/bloc/current_route_bloc.h"
#include "varnook/routing/known_routes.h"

namespace varnook::login {
namespace {

using platform::testing::FakeResponse;
using platform::testing::waitUntil;

class LoginPagesTest : public platform::testing::QtTest {
 protected:
  void SetUp() override {
    server.on("GET", "/api/v1/users/me/", FakeResponse::json(401, R"({"detail":"signed out"})"));
    AppOptions options;
    options.syncPreferences = preferences;
    options.asyncPreferences = std::make_shared<platform::AsyncPreferenceStore>(preferences);
    options.apiUrl = server.baseUrl() + "/api/v1/";
    options.secureStore = std::make_shared<platform::MemorySecureStore>();
    app = std::make_unique<App>(options);
    app->registry()->provide<platform::UrlLauncher>(browser);
    view = std::make_unique<AppView>(app->registry(), AppLinks{});
    view->resize(1400, 900);
    view->show();
    // The start-up check finds nobody signed in and settles on the login page first.
    waitUntil([&] { return view->findChild<QWidget*>("customer-login-content") != nullptr; });
    platform::testing::pumpEvents(500);
  }
  void TearDown() override {
    view.reset();
    app.reset();
  }
  routing::CurrentRouteBloc& routes() { return *app->registry()->read<routing::CurrentRouteBloc>(); }
  template <class T>
  T* find(const char* name) {
    T* found = nullptr;
    waitUntil([&] { return (found = view->findChild<T*>(name)) != nullptr && found->isVisible(); });
    return found;
  }

  platform::testing::FakeServer server;
  std::shared_ptr<platform::MemoryPreferenceStore> preferences = std::make_shared<platform::MemoryPreferenceStore>();
  std::shared_ptr<platform::RecordingUrlLauncher> browser = std::make_shared<platform::RecordingUrlLauncher>();
  std::unique_ptr<App> app;
  std::unique_ptr<AppView> view;
};

TEST_F(LoginPagesTest, CustomerPageStartsABrowserSignInAndSwitchesToCoworkers) {
  routes().add(routing::CurrentRouteNewRouteRequested{"/login?redirect=%2Fsettings%2Fprofile"});
  ASSERT_TRUE(waitUntil([&] { return routing::currentPathOf(routes().state())->fullUrl() == "/login?redirect=%2Fsettings%2Fprofile"; }));
  auto* google = find<QWidget>("jx-login-social-google-button");

  ASSERT_TRUE(google);
  QTest::keyClick(google, Qt::Key_Space);
  ASSERT_EQ(browser->opened().size(), 1u);
  const QUrl authorize = browser->opened()[0];
  EXPECT_EQ(authorize.path(), "/authorize");
  const QUrlQuery query(authorize);
  EXPECT_EQ(query.queryItemValue("connection"), "google-oauth2");
  EXPECT_FALSE(query.queryItemValue("state").isEmpty());
  EXPECT_TRUE(query.queryItemValue("redirect_uri", QUrl::FullyDecoded).contains("/users/login/?type=customer&redirect_url="));

  auto* toCoworkers = find<QWidget>("login-switch-type");
  ASSERT_TRUE(toCoworkers);
  QTest::mouseClick(toCoworkers, Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] {
    const auto path = routing::currentPathOf(routes().state());
    const auto* coworker = dynamic_cast<const routing::CoworkerPath*>(path.get());
    return coworker && coworker->redirectPath() == "/settings/profile";
  }));
  EXPECT_TRUE(find<CoworkerLoginForm>("coworker-login-form"));
}

TEST_F(LoginPagesTest, ChoosingALanguageRedrawsTheScreenInIt) {
  routes().add(routing::CurrentRouteNewRouteRequested{"/login"});
  auto* selector = find<LoginLanguageSelector>("login-language-selector");
  ASSERT_TRUE(selector);
  QPointer<QWidget> before = find<QWidget>("customer-login-content");
  ASSERT_TRUE(before);
  selector->choose("de");
  // The screen is drawn anew in the new language, its menu showing it.
  ASSERT_TRUE(waitUntil([&] {
    auto* now = view->findChild<LoginLanguageSelector*>("login-language-selector");
    auto* content = view->findChild<QWidget*>("customer-login-content");
    return !before && now && content && content->isVisible() && now->combo()->currentText() == "Deutsch";
  }));
  EXPECT_EQ(preferences->getString("localeLanguageCode").value_or(""), "de");
}

}  // namespace
}  // namespace varnook::login
