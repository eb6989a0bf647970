#include "varnook/app/app_view.h"

#include "ostrel_common/keyboard/page_wide_keyboard.h"
#include "ostrel_common/models/common_user/common_user.h"

#include <gtest/gtest.h>

#include "platform/preferences/async_preference_store.h"
#include "platform/preferences/preference_store.h"
#include "platform/providers/registry.h"
#include "platform/secure_store/secure_store.h"
#include "platform/testing/fake_server.h"
#include "platform/testing/qt_test_env.h"
#include "platform/testing/task_runner.h"
#include "varnook/app/app.h"
#include "varnook/authentication/repository/authentication_repository.h"
#include "varnook/i18n/bloc/i18n_bloc.h"
#include "varnook/i18n/localization_scope.h"
#include "varnook/routing/app_container/app_container.h"
#include "varnook/routing/app_container/page_content_stack.h"
#include "varnook/routing/bloc/current_route_bloc.h"
#include "varnook/routing/known_routes.h"
#include "varnook/theme/theme_bloc.h"

namespace varnook {
namespace {

using platform::testing::FakeResponse;
using platform::testing::waitUntil;

// The whole tree over a loopback server, signed in through a stored credential.
class AppViewTest : public platform::testing::QtTest {
 protected:
  void SetUp() override {
    server.on("GET", "/api/v1/users/me/",
              FakeResponse::json(200, R"({"uid":"8f1c2a4e-1111-4222-8333-944455556666","type":"customer",)"
                                      R"("in_waitlist":false,"handle":"ann"})"));
    server.on("GET", "/api/v1/organizations/", FakeResponse::json(200, R"({"count":0,"results":[]})"));
    server.on("GET", "/api/v1/organizations/slugs/", FakeResponse::json(200, "[]"));
  }
  std::vector<std::string> loginBodies() const {
    std::vector<std::string> bodies;
    for (const auto& r : server.requests()) {
      if (r.method == "POST" && r.target.rfind("/api/v1/users/login/", 0) == 0) bodies.push_back(r.body);
    }
    return bodies;
  }
  void build(AppLinks links = {}, bool storedSession = true) {
    if (storedSession) platform::testing::run(secrets->write("idtoken", "t"));
    AppOptions options;
    options.syncPreferences = preferences;
    options.asyncPreferences = std::make_shared<platform::AsyncPreferenceStore>(preferences);
    options.apiUrl = server.baseUrl() + "/api/v1/";
    options.secureStore = secrets;
    app = std::make_unique<App>(options);
    // The browser sign-in the returning links answer.
    if (!browserState.empty()) {
      app->registry()->read<AuthenticationRepository>()->redirect()->expectBrowserLogin(browserState);
    }
    view = std::make_unique<AppView>(app->registry(), std::move(links));
    view->resize(1200, 800);
    view->show();
  }
  void TearDown() override {
    view.reset();
    app.reset();
  }
  routing::CurrentRouteBloc& routes() { return *app->registry()->read<routing::CurrentRouteBloc>(); }

  platform::testing::FakeServer server;
  std::shared_ptr<platform::MemoryPreferenceStore> preferences = std::make_shared<platform::MemoryPreferenceStore>();
  std::shared_ptr<platform::MemorySecureStore> secrets = std::make_shared<platform::MemorySecureStore>();
  std::unique_ptr<App> app;
  std::unique_ptr<AppView> view;
  std::string browserState;
};

TEST_F(AppViewTest, OpensOnHomeForAStoredSessionAndKeepsPagesAcrossLanguageAndThemeChanges) {
  build();
  ASSERT_TRUE(waitUntil([&] {
    const auto path = routing::currentPathOf(routes().state());
    return path && typeid(*path) == typeid(routing::HomePath);
  }));
  ASSERT_TRUE(waitUntil([&] { return view->container()->pageStack() && view->container()->pageStack()->currentState(); }));
  QWidget* page = view->container()->pageStack()->currentState();
  // Pages sit below the page-wide key dispatcher, and shared views find the signed-in user.
  EXPECT_NE(ostrel_common::PageWideKeyboardEventsDispatcher::registryOf(page), nullptr);
  ASSERT_TRUE(waitUntil([&] { return ostrel_common::CommonUser::of(page) != nullptr; }));

  app->registry()->read<i18n::I18nBloc>()->add(i18n::I18nLanguageChanged{i18n::Locale("de")});
  auto* scope = view->findChild<i18n::LocalizationScope*>();
  ASSERT_NE(scope, nullptr);
  ASSERT_TRUE(waitUntil([&] { return scope->locale() && scope->locale()->languageCode() == "de"; }));
  app->registry()->read<ThemeBloc>()->add(ThemeChanged{ThemeMode::dark});
  ASSERT_TRUE(waitUntil([&] { return preferences->getString("themeMode") == "dark"; }));
  EXPECT_EQ(view->container()->pageStack()->currentState(), page);
}

TEST_F(AppViewTest, LoginLinksSignInTheOneTheAppWasOpenedWithFirstThenLaterOnes) {
  // The first exchange is refused; links handed over meanwhile wait for it and still sign in.
  server.on("POST", "/api/v1/users/login/", [](const platform::testing::RecordedRequest& request) {
    if (request.body == "id_token=refused") return FakeResponse::json(200, R"({"detail":"no"})");
    return FakeResponse::json(200, R"({"id_token":"platform-token","user":{"uid":"8f1c2a4e-1111-4222-8333-944455556666",)"
                                   R"("type":"customer","in_waitlist":false,"handle":"ann"}})");
  });
  platform::StreamController<QUrl> later;
  browserState = "s1";
  build(AppLinks{QUrl("varnook://login/s1?id_token=refused"), later.stream()}, /*storedSession=*/false);
  int signIns = 0;
  auto signInsSub = app->registry()->read<AuthenticationRepository>()->explicitSignIns().listen(
      [&](const std::monostate&) { ++signIns; });
  // Not a login callback, or not the open browser sign-in's: changes nothing.
  later.add(QUrl("varnook://somewhere/s1?id_token=x"));
  later.add(QUrl("varnook://login/other?id_token=x"));
  later.add(QUrl("varnook://login/s1?id_token=second"));
  ASSERT_TRUE(waitUntil([&] { return signIns == 1; }));
  ASSERT_TRUE(waitUntil([&] {
    const auto path = routing::currentPathOf(routes().state());
    return path && typeid(*path) == typeid(routing::HomePath);
  }));
  const auto posts = loginBodies();
  EXPECT_EQ(posts, (std::vector<std::string>{"id_token=refused", "id_token=second"}));

  // A login link while signed in is exchanged too (and must finish before the tree goes).
  later.add(QUrl("varnook://login?id_token=third&state=s1"));
  ASSERT_TRUE(waitUntil([&] { return signIns == 2; }));
  EXPECT_EQ(loginBodies().size(), 3u);
}

}  // namespace
}  // namespace varnook
