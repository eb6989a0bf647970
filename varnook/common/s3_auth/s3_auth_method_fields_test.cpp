#include "varnook/common/s3_auth/s3_auth_method_fields.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "ostrel_ui_kit/components/buttons/ui_kit_button.h"
#include "platform/app_services/clipboard.h"
#include "platform/testing/qt_test_env.h"

namespace varnook {
namespace {

using platform::testing::pumpEvents;

TEST(S3TrustPolicy, TrimmedIdsInTheAwsFormat) {
  const auto policy = s3TrustPolicyDocument(" 123456789012 ", "\text-42 ");
  ASSERT_TRUE(policy);
  EXPECT_EQ(*policy,
            "{\n"
            "  \"Version\": \"2012-10-17\",\n"
            "  \"Statement\": [\n"
            "    {\n"
            "      \"Effect\": \"Allow\",\n"
            "      \"Principal\": {\n"
            "        \"AWS\": \"arn:aws:iam::123456789012:root\"\n"
            "      },\n"
            "      \"Action\": \"sts:AssumeRole\",\n"
            "      \"Condition\": {\n"
            "        \"StringEquals\": {\n"
            "          \"sts:ExternalId\": \"ext-42\"\n"
            "        }\n"
            "      }\n"
            "    }\n"
            "  ]\n"
            "}");
  EXPECT_FALSE(s3TrustPolicyDocument("123", "  "));
  EXPECT_FALSE(s3TrustPolicyDocument("", "ext"));
  // Quotes in an ID stay inside their JSON string.
  EXPECT_NE(s3TrustPolicyDocument("1\"2", "e")->indexOf("1\\\"2"), -1);
  EXPECT_FALSE(s3AuthTilesSideBySide(839, 1));
  EXPECT_TRUE(s3AuthTilesSideBySide(840, 1));
  EXPECT_FALSE(s3AuthTilesSideBySide(1679, 2));
  EXPECT_TRUE(s3AuthTilesSideBySide(1680, 2));
}

class S3AuthMethodFieldsTest : public platform::testing::QtTest {
 protected:
  platform::MemoryClipboard clipboard;
  S3AuthMethodFields::Config config() {
    S3AuthMethodFields::Config c;
    c.width = 700;
    c.accountId = " 123456789012 ";
    c.externalId = "ext-42";
    c.setupInfoLoaded = true;
    c.clipboard = &clipboard;
    return c;
  }
};

TEST_F(S3AuthMethodFieldsTest, IamRoleShowsTheSetupAndCopiesTrimmedValues) {
  std::vector<QString> methods;
  auto c = config();
  c.onAuthMethodChanged = [&](const QString& m) { methods.push_back(m); };
  S3AuthMethodFields fields(c);
  fields.resize(700, 900);
  fields.show();
  pumpEvents(20);
  ASSERT_NE(fields.findChild<QWidget*>("jx-s3-copy-account"), nullptr);
  ASSERT_NE(fields.findChild<QWidget*>("jx-s3-copy-external"), nullptr);
  ASSERT_NE(fields.findChild<QLineEdit*>("jx-s3-role-arn"), nullptr);
  fields.copy("account");
  EXPECT_EQ(clipboard.text(), "123456789012");
  EXPECT_FALSE(fields.isCopying());
  // The policy shows once expanded.
  EXPECT_EQ(fields.findChild<QWidget*>("jx-s3-copy-trust-policy"), nullptr);
  fields.findChild<ostrel_ui_kit::UIKitButton*>("jx-common-s3-trust-policy-expander")->config().action();
  pumpEvents(20);
  EXPECT_TRUE(fields.trustPolicyExpanded());
  ASSERT_NE(fields.findChild<QWidget*>("jx-s3-copy-trust-policy"), nullptr);
  fields.copy("trust-policy");
  EXPECT_TRUE(clipboard.text().startsWith("{\n  \"Version\""));
  // Choosing the chosen method says nothing; the other one is reported.
  QTest::mouseClick(fields.findChild<QWidget*>("jx-common-s3-auth-method-option-iam_role"), Qt::LeftButton);
  QTest::mouseClick(fields.findChild<QWidget*>("jx-common-s3-auth-method-option-access_key"), Qt::LeftButton);
  EXPECT_EQ(methods, std::vector<QString>{"access_key"});
}

TEST_F(S3AuthMethodFieldsTest, OneIdOnlyOrAStatusViewLeavesNoPolicy) {
  auto c = config();
  c.accountId = "  ";
  S3AuthMethodFields fields(c);
  fields.show();
  EXPECT_EQ(fields.findChild<QWidget*>("jx-common-s3-trust-policy-expander"), nullptr);
  bool pending = false;
  for (auto* label : fields.findChildren<QLabel*>()) pending |= label->text().startsWith("Contact Ostrel");
  EXPECT_TRUE(pending);

  auto withStatus = config();
  withStatus.setupStatusView = [] { return new QLabel("Choose an owner first"); };
  fields.setConfig(withStatus);
  pumpEvents(20);
  EXPECT_EQ(fields.findChild<QWidget*>("jx-s3-copy-account"), nullptr);
  EXPECT_NE(fields.findChild<QLineEdit*>("jx-s3-role-arn"), nullptr);
  fields.copy("account");
  EXPECT_TRUE(clipboard.text().isEmpty());
}

TEST_F(S3AuthMethodFieldsTest, AccessKeysWithTheSecretObscured) {
  QString secret;
  auto c = config();
  c.authMethod = "access_key";
  c.onSecretAccessKeyChanged = [&](const QString& v) { secret = v; };
  S3AuthMethodFields fields(c);
  fields.show();
  auto* key = fields.findChild<QLineEdit*>("jx-s3-secret-key");
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->echoMode(), QLineEdit::Password);
  QTest::keyClicks(key, "abc");
  EXPECT_EQ(secret, "abc");
  EXPECT_NE(fields.findChild<QLineEdit*>("jx-s3-access-key"), nullptr);
  EXPECT_EQ(fields.findChild<QLineEdit*>("jx-s3-role-arn"), nullptr);
  fields.copy("account");  // not the IAM method: refused
  EXPECT_TRUE(clipboard.text().isEmpty());
}

}  // namespace
}  // namespace varnook
