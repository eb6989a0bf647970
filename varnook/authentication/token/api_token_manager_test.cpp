#include "varnook/authentication/token/api_token_manager.h"

#include <gtest/gtest.h>

#include "platform/testing/qt_test_env.h"
#include "platform/testing/task_runner.h"
#include "varnook/authentication/testing/auth_test_support.h"

namespace varnook {
namespace {

using ostrel_api::ApiKeyOstrelAuthToken;
using ostrel_api::OstrelAuthToken;
using ostrel_api::UserTokenOstrelAuthToken;
using platform::testing::run;

class ApiTokenManagerTest : public platform::testing::QtTest {
 protected:
  std::shared_ptr<platform::MemoryPreferenceStore> prefs = std::make_shared<platform::MemoryPreferenceStore>();
  std::shared_ptr<testing::ControlledSecureStore> secrets = std::make_shared<testing::ControlledSecureStore>();
  std::shared_ptr<Auth0MfaRedirect> redirect = std::make_shared<Auth0MfaRedirect>();

  std::shared_ptr<ApiTokenManager> make() {
    return std::make_shared<ApiTokenManager>(prefs, secrets, redirect);
  }
  std::optional<OstrelAuthToken> token(ApiTokenManager& manager) { return run(manager.getAuthToken()); }
  void storeSecret(const char* key, const std::string& value) { run(secrets->write(key, value)); }
  std::optional<std::string> secret(const char* key) { return run(secrets->read(key)); }
  bool install(ApiTokenManager& manager, const std::string& idToken, std::function<bool()> commit) {
    return run(manager.installNativeIdToken(idToken, [] { return true; }, std::move(commit)));
  }
  std::string pendingKey(const std::string& idToken) {
    return ApiTokenManager::markerKey(ApiTokenManager::kPendingLoginPrefix, idToken);
  }
};

TEST_F(ApiTokenManagerTest, HandsOutTheIdentityTokenBeforeTheApiKeyAndNothingWithoutEither) {
  auto manager = make();
  EXPECT_EQ(token(*manager), std::nullopt);
  storeSecret(ApiTokenManager::kApiKeyKey, "key-1");
  EXPECT_EQ(token(*manager), OstrelAuthToken(ApiKeyOstrelAuthToken{"key-1"}));
  storeSecret(ApiTokenManager::kIdTokenKey, "id-1");
  // A rejected marker of the API key is not consulted while an identity token is stored.
  prefs->setString(ApiTokenManager::markerKey(ApiTokenManager::kRejectedApiKeyPrefix, "key-1"), "rejected");
  EXPECT_EQ(token(*manager), OstrelAuthToken(UserTokenOstrelAuthToken{"id-1"}));
}

TEST_F(ApiTokenManagerTest, MarkerKeyIsPrefixColonAndLowerCaseSha256) {
  EXPECT_EQ(ApiTokenManager::markerKey("p", "abc"),
            "p:ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST_F(ApiTokenManagerTest, MovesClearTextCredentialsOfOlderVersionsIntoTheSecureStore) {
  prefs->setString("idtoken", "legacy-id");
  prefs->setString("jx_token-manager_api-key", "legacy-key");
  auto manager = make();
  EXPECT_EQ(token(*manager), OstrelAuthToken(UserTokenOstrelAuthToken{"legacy-id"}));
  EXPECT_FALSE(prefs->containsKey("idtoken"));
  EXPECT_FALSE(prefs->containsKey("jx_token-manager_api-key"));
  EXPECT_EQ(secret(ApiTokenManager::kIdTokenKey), "legacy-id");
  EXPECT_EQ(secret(ApiTokenManager::kApiKeyKey), "legacy-key");
}

TEST_F(ApiTokenManagerTest, ClearTextTokenStaysPutAndUnusedWhenTheSecureStoreRefusesIt) {
  prefs->setString("idtoken", "legacy-id");
  secrets->failWrites = true;
  auto manager = make();
  EXPECT_EQ(token(*manager), std::nullopt);
  EXPECT_EQ(prefs->getString("idtoken"), "legacy-id");
}

TEST_F(ApiTokenManagerTest, InstallWritesTheTokenAndHandsItOutFromTheCommitOn) {
  storeSecret(ApiTokenManager::kApiKeyKey, "old-key");
  auto manager = make();
  std::vector<std::shared_ptr<platform::testing::Outcome<std::optional<OstrelAuthToken>>>> duringWrites;
  std::optional<OstrelAuthToken> atCommit;
  const bool installed = run(manager->installNativeIdToken(
      "id-2",
      [&, calls = 0]() mutable {
        // The first check comes before anything is held.
        if (calls++ > 0) duringWrites.push_back(platform::testing::start(manager->getAuthToken()));
        return true;
      },
      [&] {
        atCommit = token(*manager);
        return true;
      }));
  EXPECT_TRUE(installed);
  ASSERT_FALSE(duringWrites.empty());
  for (const auto& outcome : duringWrites) {
    ASSERT_TRUE(platform::testing::waitUntil([&] { return outcome->done; }));
    EXPECT_EQ(*outcome->value, std::nullopt);
  }
  EXPECT_EQ(atCommit, OstrelAuthToken(UserTokenOstrelAuthToken{"id-2"}));
  EXPECT_EQ(secret(ApiTokenManager::kApiKeyKey), std::nullopt);
  EXPECT_FALSE(prefs->containsKey(pendingKey("id-2")));
  EXPECT_FALSE(prefs->containsKey("idtoken"));  // never in clear text
}

TEST_F(ApiTokenManagerTest, RefusedCommitLeavesNoCredentialAndAPendingMarkerThatOutlivesARestart) {
  auto manager = make();
  EXPECT_FALSE(install(*manager, "id-3", [] { return false; }));
  EXPECT_EQ(secret(ApiTokenManager::kIdTokenKey), std::nullopt);
  EXPECT_EQ(prefs->getString(pendingKey("id-3")), "pending");

  // A crash after the write leaves the token with its marker: a new process refuses it.
  storeSecret(ApiTokenManager::kIdTokenKey, "id-3");
  EXPECT_EQ(token(*make()), std::nullopt);
  // Installing the same token again succeeds and removes the marker.
  auto restarted = make();
  EXPECT_TRUE(install(*restarted, "id-3", [] { return true; }));
  EXPECT_EQ(token(*restarted), OstrelAuthToken(UserTokenOstrelAuthToken{"id-3"}));
  EXPECT_FALSE(prefs->containsKey(pendingKey("id-3")));
}

TEST_F(ApiTokenManagerTest, FailedWritesRollBackWithTheUserReadableMessage) {
  struct Case {
    const char* name;
    bool failPrefs;
    bool failSecretWrite;
    bool commitThrows;
  };
  for (const Case& c : {Case{"preferences", true, false, false}, Case{"secure store", false, true, false},
                        Case{"commit", false, false, true}}) {
    SCOPED_TRACE(c.name);
    prefs = std::make_shared<platform::MemoryPreferenceStore>();
    secrets = std::make_shared<testing::ControlledSecureStore>();
    auto manager = make();
    prefs->setFailWrites(c.failPrefs);
    secrets->failWrites = c.failSecretWrite;
    try {
      install(*manager, "id-4", [&]() -> bool {
        if (c.commitThrows) throw std::runtime_error("publish failed");
        return true;
      });
      ADD_FAILURE() << "the install should fail";
    } catch (const CredentialStoreException& error) {
      EXPECT_STREQ(error.what(), c.failPrefs ? ApiTokenManager::kRemoveFailed : ApiTokenManager::kSaveFailed);
    }
    prefs->setFailWrites(false);
    secrets->failWrites = false;
    if (!c.failPrefs) EXPECT_EQ(secret(ApiTokenManager::kIdTokenKey), std::nullopt);
    // A later install is not blocked by the failed one.
    EXPECT_TRUE(install(*manager, "id-5", [] { return true; }));
  }
}

TEST_F(ApiTokenManagerTest, SecondInstallWhileOneRunsIsRefused) {
  auto manager = make();
  secrets->writeGate = platform::SharedFuture<void>::pending();
  auto first = platform::testing::start(manager->installNativeIdToken("id-6", [] { return true; }, [] { return true; }));
  EXPECT_FALSE(first->done);
  EXPECT_EQ(token(*manager), std::nullopt);  // held while the token is written
  try {
    install(*manager, "id-7", [] { return true; });
    ADD_FAILURE() << "the second install should be refused";
  } catch (const CredentialStoreException& error) {
    EXPECT_STREQ(error.what(), "Native credential installation unavailable.");
  }
  secrets->writeGate.complete();
  ASSERT_TRUE(platform::testing::waitUntil([&] { return first->done; }));
  EXPECT_TRUE(first->value.value_or(false));
  EXPECT_EQ(token(*manager), OstrelAuthToken(UserTokenOstrelAuthToken{"id-6"}));
}

TEST_F(ApiTokenManagerTest, RetiredCredentialsAreRefusedEvenWhenTheirRemovalFailsAndAfterARestart) {
  storeSecret(ApiTokenManager::kIdTokenKey, "id-8");
  storeSecret(ApiTokenManager::kApiKeyKey, "key-8");
  auto manager = make();
  secrets->failRemoves = true;
  run(manager->retireNativeSession(std::nullopt));
  EXPECT_EQ(token(*manager), std::nullopt);
  EXPECT_EQ(token(*make()), std::nullopt);
  // The API key alone is refused too.
  secrets->failRemoves = false;
  run(secrets->remove(ApiTokenManager::kIdTokenKey));
  EXPECT_EQ(secret(ApiTokenManager::kApiKeyKey), "key-8");
  EXPECT_EQ(token(*make()), std::nullopt);

  // A later successful install of the retired token hands it out again.
  EXPECT_TRUE(install(*manager, "id-8", [] { return true; }));
  EXPECT_EQ(token(*manager), OstrelAuthToken(UserTokenOstrelAuthToken{"id-8"}));
}

TEST_F(ApiTokenManagerTest, SessionInvalidationReachesTheCallbackWhenOneIsSet) {
  struct Counter : OnTokenInvalidCallback {
    int calls = 0;
    void onTokenInvalid() override { ++calls; }
  };
  auto manager = make();
  manager->notifySessionInvalidated();  // nothing set: nothing happens
  auto counter = std::make_shared<Counter>();
  manager->setTokenInvalidCallback(counter);
  manager->notifySessionInvalidated();
  EXPECT_EQ(counter->calls, 1);
  EXPECT_EQ(manager->loginGeneration(), redirect->currentGeneration());
  redirect->beginAttempt();
  EXPECT_TRUE(manager->loginAttemptInProgress());
  EXPECT_EQ(manager->loginGeneration(), 1);
}

}  // namespace
}  // namespace varnook
