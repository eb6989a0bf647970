#include "varnook/authentication/token/api_token_manager.h"

#include <QCryptographicHash>

namespace varnook {

namespace {

constexpr const char* kPending = "pending";
constexpr const char* kRejected = "rejected";

}  // namespace

ApiTokenManager::ApiTokenManager(std::shared_ptr<platform::SyncPreferenceStore> preferences,
                                 std::shared_ptr<platform::SecureStore> secrets,
                                 std::shared_ptr<Auth0MfaRedirect> redirect)
    : preferences_(std::move(preferences)),
      secrets_(std::move(secrets)),
      redirect_(std::move(redirect)) {}

std::string ApiTokenManager::markerKey(const char* prefix, const std::string& credential) {
  const QByteArray digest =
      QCryptographicHash::hash(QByteArray::fromStdString(credential), QCryptographicHash::Sha256)
          .toHex();
  return std::string(prefix) + ":" + digest.toStdString();
}

int ApiTokenManager::loginGeneration() const { return redirect_->currentGeneration(); }

bool ApiTokenManager::loginAttemptInProgress() const { return redirect_->attemptOpen(); }

void ApiTokenManager::notifySessionInvalidated() {
  if (auto callback = tokenInvalidCallback_) callback->onTokenInvalid();
}

bool ApiTokenManager::refusedByMarker(const std::string& key) const {
  if (refusedMarkers_.contains(key)) return true;
  bool marked = false;
  try {
    marked = preferences_->containsKey(key);
  } catch (const platform::PreferenceError&) {
    marked = true;  // an unreadable marker cannot prove the credential is acceptable
  }
  return marked && acceptedPendingKey_ != key;
}

QCoro::Task<std::optional<std::string>> ApiTokenManager::readSecret(const char* key) {
  std::optional<std::string> value = co_await secrets_->read(key);
  if (value && value->empty()) value.reset();
  co_return value;
}

QCoro::Task<> ApiTokenManager::ensureMigrated() {
  if (!migration_.isValid()) {
    migration_ = platform::SharedFuture<void>::start(migrateLegacyCredentials());
  }
  auto migration = migration_;
  co_await migration.wait();
}

// Older versions kept the credentials in clear text among the preferences. Each is moved into
// the secure store once (a credential already there is newer and wins) and the clear-text
// entry is deleted. When the secure store refuses, the entry stays for a later run and is
// never handed out from the preferences.
QCoro::Task<> ApiTokenManager::migrateLegacyCredentials() {
  for (const char* key : {kIdTokenKey, kApiKeyKey}) {
    std::optional<std::string> legacy;
    try {
      legacy = preferences_->getString(key);
    } catch (const platform::PreferenceError&) {
      preferences_->remove(key);  // not a credential we could use
      continue;
    }
    if (!legacy) continue;
    try {
      const std::optional<std::string> stored = co_await readSecret(key);
      if (!stored && !legacy->empty()) co_await secrets_->write(key, *legacy);
    } catch (const platform::SecureStoreError&) {
      continue;
    }
    preferences_->remove(key);
  }
}

QCoro::Task<std::optional<ostrel_api::OstrelAuthToken>> ApiTokenManager::getAuthToken() {
  if (withheld()) co_return std::nullopt;
  co_await ensureMigrated();
  preferences_->reload();
  if (withheld()) co_return std::nullopt;

  std::optional<std::string> idToken;
  std::optional<std::string> apiKey;
  try {
    idToken = co_await readSecret(kIdTokenKey);
    if (!idToken) apiKey = co_await readSecret(kApiKeyKey);
  } catch (const platform::SecureStoreError&) {
    co_return std::nullopt;
  }
  // The store was read across awaits: an install or retirement may have started meanwhile.
  if (withheld()) co_return std::nullopt;

  if (idToken) {
    if (refusedByMarker(markerKey(kPendingLoginPrefix, *idToken))) co_return std::nullopt;
    co_return ostrel_api::OstrelAuthToken(ostrel_api::UserTokenOstrelAuthToken{*idToken});
  }
  if (apiKey) {
    if (refusedByMarker(markerKey(kRejectedApiKeyPrefix, *apiKey))) co_return std::nullopt;
    co_return ostrel_api::OstrelAuthToken(ostrel_api::ApiKeyOstrelAuthToken{*apiKey});
  }
  co_return std::nullopt;
}

QCoro::Task<bool> ApiTokenManager::installNativeIdToken(std::string idToken,
                                                        std::function<bool()> isCurrent,
                                                        std::function<bool()> commit) {
  if (installing_) throw CredentialStoreException(kInstallUnavailable);
  if (!isCurrent()) co_return false;
  credentialsHeld_ = true;
  installing_ = true;
  replacing_ = true;
  const std::string key = markerKey(kPendingLoginPrefix, idToken);

  // 0: stale, 1: installed and published, 2: failed.
  int outcome = 2;
  std::exception_ptr failure;
  try {
    co_await ensureMigrated();
    do {
      if (!preferences_->setString(key, kPending)) break;
      if (!isCurrent()) { outcome = 0; break; }
      co_await secrets_->remove(kApiKeyKey);
      if (!isCurrent()) { outcome = 0; break; }
      co_await secrets_->write(kIdTokenKey, idToken);
      if (!isCurrent()) { outcome = 0; break; }
      refusedMarkers_.erase(key);
      acceptedPendingKey_ = key;
      replacing_ = false;
      credentialsHeld_ = false;
      // From here on requests carry the new token.
      if (!commit()) { outcome = 0; break; }
      outcome = 1;
    } while (false);
  } catch (...) {
    failure = std::current_exception();
    outcome = 2;
  }

  if (outcome == 1) {
    preferences_->remove(key);  // a failure leaves a marker this process accepts
    credentialsHeld_ = false;
    installing_ = false;
    co_return true;
  }
  // Roll back; the "pending" marker stays, so a token that was not published is refused from
  // now on, also after a restart.
  co_await rollBack();
  if (outcome == 0) co_return false;
  throw CredentialStoreException(kSaveFailed);
}

QCoro::Task<> ApiTokenManager::rollBack() {
  replacing_ = true;
  credentialsHeld_ = true;
  acceptedPendingKey_.reset();
  std::exception_ptr failure;
  try {
    co_await removeNativeAuthToken();
  } catch (...) {
    failure = std::current_exception();
  }
  credentialsHeld_ = false;
  installing_ = false;
  if (failure) std::rethrow_exception(failure);
}

QCoro::Task<> ApiTokenManager::removeNativeAuthToken() {
  bool removed = true;
  try {
    co_await secrets_->remove(kApiKeyKey);
  } catch (const platform::SecureStoreError&) {
    removed = false;
  }
  try {
    co_await secrets_->remove(kIdTokenKey);
  } catch (const platform::SecureStoreError&) {
    removed = false;
  }
  // Clear-text leftovers of older versions go too.
  for (const char* key : {kIdTokenKey, kApiKeyKey}) {
    if (!preferences_->remove(key)) removed = false;
  }
  if (!removed) throw CredentialStoreException(kRemoveFailed);
  replacing_ = false;
}

QCoro::Task<> ApiTokenManager::retireNativeSession(
    std::optional<platform::SharedFuture<bool>> install) {
  retiring_ = true;
  std::vector<std::string> keys;
  try {
    if (auto idToken = co_await readSecret(kIdTokenKey)) {
      keys.push_back(markerKey(kPendingLoginPrefix, *idToken));
    }
    if (auto apiKey = co_await readSecret(kApiKeyKey)) {
      keys.push_back(markerKey(kRejectedApiKeyPrefix, *apiKey));
    }
  } catch (const platform::SecureStoreError&) {
    // Nothing readable to refuse by name; the removal below still runs.
  }
  for (const auto& key : keys) refusedMarkers_.insert(key);
  acceptedPendingKey_.reset();
  if (install && install->isValid()) co_await install->wait();
  for (const auto& key : keys) preferences_->setString(key, kRejected);
  try {
    co_await removeNativeAuthToken();
  } catch (...) {
  }
  retiring_ = false;
}

}  // namespace varnook
