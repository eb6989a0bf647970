#include "platform/secure_store/secure_store.h"

#include <qt6keychain/keychain.h>
#include <qcoro/qcorosignal.h>

#include <QtGlobal>

#include <chrono>

#include "ostrel_telemetry/telemetry.h"

namespace platform {

// ---- MemorySecureStore ----

QCoro::Task<std::optional<std::string>> MemorySecureStore::read(std::string key) {
  auto values = values_;
  auto it = values->find(key);
  if (it == values->end()) co_return std::nullopt;
  // A named copy: QCoro 0.8 moves from an lvalue named in co_return, which would empty the
  // stored secret.
  std::optional<std::string> copy = it->second;
  co_return copy;
}

QCoro::Task<> MemorySecureStore::write(std::string key, std::string value) {
  auto values = values_;
  (*values)[std::move(key)] = std::move(value);
  co_return;
}

QCoro::Task<> MemorySecureStore::remove(std::string key) {
  auto values = values_;
  values->erase(key);
  co_return;
}

// ---- KeychainSecureStore ----

struct KeychainSecureStore::Shared {
  QString service;
  bool fallback = false;
  bool probed = false;
  MemorySecureStore memory;

  void switchToMemory() {
    if (fallback) return;
    fallback = true;
    ostrel_telemetry::debugPrint("[SecureStore] no secret service available; credentials are kept in memory only");
  }
};

namespace {

// Without a session bus the Linux backends cannot work, and trying may start a bus daemon.
bool secretServiceReachable() {
#if defined(Q_OS_LINUX) || defined(Q_OS_FREEBSD)
  return !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS");
#else
  return true;
#endif
}

struct JobDeleter {
  void operator()(QKeychain::Job* job) const { job->deleteLater(); }
};
template <typename J>
using JobPtr = std::unique_ptr<J, JobDeleter>;

template <typename J>
JobPtr<J> makeJob(const QString& service, const std::string& key) {
  JobPtr<J> job(new J(service));
  job->setAutoDelete(false);
  // Never let QtKeychain write secrets to a plain settings file.
  job->setInsecureFallback(false);
  job->setKey(QString::fromStdString(key));
  return job;
}

// Runs a job to its end. A secret service that never answers fails the job after a minute
// instead of leaving the caller waiting forever.
QCoro::Task<> run(QKeychain::Job& job, std::chrono::milliseconds limit = std::chrono::minutes(1)) {
  // Connected before start(), so an immediate finish is not missed.
  auto finished = qCoro(&job, &QKeychain::Job::finished, limit);
  job.start();
  if (!co_await std::move(finished)) throw SecureStoreError("secure store did not answer");
}

[[noreturn]] void fail(const char* operation, QKeychain::Job& job) {
  // The error text describes the backend's failure; it never contains the secret.
  throw SecureStoreError(std::string("secure store ") + operation + " failed: " +
                         job.errorString().toStdString());
}

// QtKeychain reports a missing secret service on a live session bus as an unspecific error,
// like a real failure. So before the first operation, look up a key that never exists: a
// working service answers "not found"; anything else means there is no usable service.
QCoro::Task<> probe(std::shared_ptr<KeychainSecureStore::Shared> shared) {
  if (shared->fallback || shared->probed) co_return;
  auto job = makeJob<QKeychain::ReadPasswordJob>(shared->service, ".availability-probe");
  bool answered = true;
  try {
    co_await run(*job, std::chrono::seconds(10));
  } catch (const SecureStoreError&) {
    answered = false;
  }
  if (shared->fallback || shared->probed) co_return;  // a concurrent probe decided already
  shared->probed = true;
  if (!answered || (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)) {
    shared->switchToMemory();
  }
}

}  // namespace

KeychainSecureStore::KeychainSecureStore(QString service) : shared_(std::make_shared<Shared>()) {
  shared_->service = std::move(service);
  if (!secretServiceReachable()) shared_->switchToMemory();
}

bool KeychainSecureStore::isUsingMemoryFallback() const { return shared_->fallback; }

QCoro::Task<std::optional<std::string>> KeychainSecureStore::read(std::string key) {
  auto shared = shared_;  // the store may be destroyed while a job runs
  co_await probe(shared);
  if (!shared->fallback) {
    auto job = makeJob<QKeychain::ReadPasswordJob>(shared->service, key);
    co_await run(*job);
    switch (job->error()) {
      case QKeychain::NoError: {
        const QByteArray data = job->binaryData();
        co_return std::string(data.constData(), static_cast<std::size_t>(data.size()));
      }
      case QKeychain::EntryNotFound:
        co_return std::nullopt;
      case QKeychain::NoBackendAvailable:
        shared->switchToMemory();
        break;
      default:
        fail("read", *job);
    }
  }
  co_return co_await shared->memory.read(std::move(key));
}

QCoro::Task<> KeychainSecureStore::write(std::string key, std::string value) {
  auto shared = shared_;
  co_await probe(shared);
  if (!shared->fallback) {
    auto job = makeJob<QKeychain::WritePasswordJob>(shared->service, key);
    job->setBinaryData(QByteArray(value.data(), static_cast<qsizetype>(value.size())));
    co_await run(*job);
    if (job->error() == QKeychain::NoError) co_return;
    if (job->error() != QKeychain::NoBackendAvailable) fail("write", *job);
    shared->switchToMemory();
  }
  co_await shared->memory.write(std::move(key), std::move(value));
}

QCoro::Task<> KeychainSecureStore::remove(std::string key) {
  auto shared = shared_;
  co_await probe(shared);
  if (!shared->fallback) {
    auto job = makeJob<QKeychain::DeletePasswordJob>(shared->service, key);
    co_await run(*job);
    if (job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound) co_return;
    if (job->error() != QKeychain::NoBackendAvailable) fail("remove", *job);
    shared->switchToMemory();
  }
  co_await shared->memory.remove(std::move(key));
}

}  // namespace platform
