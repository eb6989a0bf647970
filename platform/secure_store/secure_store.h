#pragma once
// The credential store: secrets by key in the operating system's secret service (QtKeychain).
// When no secret service exists (no D-Bus session, no backend), secrets live in memory for the
// rest of the run: never in a clear-text file.
#include <qcoro/qcorotask.h>

#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace platform {

// The secret service refused or failed an operation.
class SecureStoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SecureStore {
 public:
  virtual ~SecureStore() = default;
  // The secret under `key`, or none.
  virtual QCoro::Task<std::optional<std::string>> read(std::string key) = 0;
  virtual QCoro::Task<> write(std::string key, std::string value) = 0;
  // Removing a missing key succeeds.
  virtual QCoro::Task<> remove(std::string key) = 0;
};

// Secrets in memory only; also the fallback of KeychainSecureStore.
class MemorySecureStore final : public SecureStore {
 public:
  QCoro::Task<std::optional<std::string>> read(std::string key) override;
  QCoro::Task<> write(std::string key, std::string value) override;
  QCoro::Task<> remove(std::string key) override;

 private:
  std::shared_ptr<std::map<std::string, std::string>> values_ =
      std::make_shared<std::map<std::string, std::string>>();
};

class KeychainSecureStore final : public SecureStore {
 public:
  // `service` names the app's entries in the secret service (e.g. the app id).
  explicit KeychainSecureStore(QString service);

  QCoro::Task<std::optional<std::string>> read(std::string key) override;
  QCoro::Task<> write(std::string key, std::string value) override;
  QCoro::Task<> remove(std::string key) override;

  // Whether secrets are kept in memory because no secret service is available.
  bool isUsingMemoryFallback() const;

  struct Shared;

 private:
  std::shared_ptr<Shared> shared_;
};

}  // namespace platform
