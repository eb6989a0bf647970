#pragma once
// The routed pages of signing in: the customer login ("/login"), the coworker login
// ("/coworker") and the e-mail validation ("/validate-email"), the login screens' language
// menu, and the services these pages read from the provider tree.
#include <QWidget>
#include <memory>

#include "platform/state/subscription.h"
#include "varnook/routing/page_content/route_page_content.h"

class QComboBox;

namespace ostrel_ui_kit {
class OsDropdownBase;
}

namespace platform {
class Registry;
}

namespace varnook::i18n {
class I18nBloc;
}

namespace varnook::login {

// The language menu: the ten supported locales by their own names.
class LoginLanguageSelector : public QWidget {
  Q_OBJECT
 public:
  explicit LoginLanguageSelector(std::shared_ptr<i18n::I18nBloc> bloc, QWidget* parent = nullptr);
  // The list of the menu shown now (it is built anew for every language state).
  QComboBox* combo() const;
  // Sends the first supported locale of `languageCode` (English when none matches).
  void choose(const QString& languageCode);

 private:
  void rebuild();
  std::shared_ptr<i18n::I18nBloc> bloc_;
  ostrel_ui_kit::OsDropdownBase* dropdown_ = nullptr;
  platform::Subscription subscription_;
};

class LoginPageContent : public routing::RoutePageContent {
 public:
  using RoutePageContent::RoutePageContent;
  std::unique_ptr<routing::RoutePageContentState> createState() const override;
};

class CoworkerLoginPageContent : public routing::RoutePageContent {
 public:
  using RoutePageContent::RoutePageContent;
  std::unique_ptr<routing::RoutePageContentState> createState() const override;
};

class ValidateEmailPageContent : public routing::RoutePageContent {
 public:
  using RoutePageContent::RoutePageContent;
  std::unique_ptr<routing::RoutePageContentState> createState() const override;
};

// Puts the login pages into the page map.
void registerLoginPages();
// The code login's services of the identity provider, for the pages to read.
void provideLoginRepositories(platform::Registry& registry);

}  // namespace varnook::login
