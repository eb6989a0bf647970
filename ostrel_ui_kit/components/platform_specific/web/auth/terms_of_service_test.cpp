#include "ostrel_ui_kit/components/platform_specific/web/auth/terms_of_service.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include "ostrel_ui_kit/components/buttons/ui_kit_button.h"
#include "ostrel_ui_kit/components/common/os_theme_test.h"

using namespace ostrel_ui_kit;

namespace {

using AuthViewsTest = OsThemeTest<true>;

TEST_F(AuthViewsTest, LinksOpenTheirConfiguredAddresses) {
  std::vector<QUrl> opened;
  TermsOfService tos({.linkColor = 0xFFFF5C00,
                      .leadText = "By continuing, you agree to Ostrel's ",
                      .termsText = "Terms of Service",
                      .joinText = " and ",
                      .privacyText = "Privacy Policy",
                      .termsUrl = osLegalPageUrl("ostrel.example", "/legal/terms"),
                      .privacyUrl = osLegalPageUrl("ostrel.example", "/legal/privacy"),
                      .openUrl = [&](const QUrl& u) { opened.push_back(u); }});
  const QString html = tos.label()->text();
  EXPECT_TRUE(html.contains("underline"));
  EXPECT_TRUE(html.contains("font-weight:300"));  // the plain runs
  EXPECT_TRUE(html.contains("#ffff5c00"));
  tos.activateLink("terms");
  tos.activateLink("privacy");
  tos.activateLink("javascript:alert(1)");  // anything else opens nothing
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0].toString(), "https://ostrel.example/legal/terms");
  EXPECT_EQ(opened[1].toString(), "https://ostrel.example/legal/privacy");
}

TEST_F(AuthViewsTest, TextsAreEscaped) {
  TermsOfService tos({.leadText = "<b>x</b>", .termsText = "T", .privacyText = "P"});
  EXPECT_FALSE(tos.label()->text().contains("<b>"));
}

TEST_F(AuthViewsTest, WaitlistButtonsAndStatus) {
  int checks = 0;
  std::vector<QUrl> opened;
  UIKitWaitlist checking({.onLogout = [] {}, .title = "You're on the waitlist", .logoutText = "Logout",
                          .supportText = "Contact support", .onCheckAccess = [&] { ++checks; },
                          .checkAccessText = "Checking access…", .isChecking = true});
  EXPECT_TRUE(checking.checkAccessButton()->isDisabled());
  EXPECT_EQ(checking.statusLabel(), nullptr);
  UIKitWaitlist done({.onLogout = [] {}, .title = "t", .logoutText = "Logout", .supportText = "Contact support",
                      .onCheckAccess = [&] { ++checks; }, .checkAccessText = "Check access",
                      .statusMessage = QString("Your account is still on the waitlist."),
                      .supportEmail = "support@ostrel.example",
                      .openUrl = [&](const QUrl& u) { opened.push_back(u); }});
  EXPECT_FALSE(done.checkAccessButton()->isDisabled());
  ASSERT_NE(done.statusLabel(), nullptr);
  EXPECT_EQ(done.findChild<QWidget*>("waitlist_logout"), done.logoutButton());
  done.supportButton()->config().action();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].scheme(), "mailto");
}

}  // namespace
