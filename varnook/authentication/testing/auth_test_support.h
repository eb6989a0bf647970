#pragma once
// Test support of the sign-in code: a secure store whose operations can be made to fail or to
// wait for the test, and a capture of everything the app writes to its logs.
#include <QtGlobal>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "ostrel_telemetry/telemetry.h"
#include "platform/async/shared_future.h"
#include "platform/secure_store/secure_store.h"

namespace varnook::testing {

class ControlledSecureStore final : public platform::SecureStore {
 public:
  QCoro::Task<std::optional<std::string>> read(std::string key) override {
    ++reads;
    if (failReads) throw platform::SecureStoreError("read refused");
    std::optional<std::string> value = co_await inner_.read(std::move(key));
    co_return value;
  }
  QCoro::Task<> write(std::string key, std::string value) override {
    if (writeGate.isValid()) {
      auto gate = writeGate;
      co_await gate.wait();
    }
    if (failWrites) throw platform::SecureStoreError("write refused");
    co_await inner_.write(std::move(key), std::move(value));
  }
  QCoro::Task<> remove(std::string key) override {
    if (failRemoves) throw platform::SecureStoreError("remove refused");
    co_await inner_.remove(std::move(key));
  }

  bool failReads = false;
  bool failWrites = false;
  bool failRemoves = false;
  int reads = 0;
  // While set and pending, writes wait for it.
  platform::SharedFuture<void> writeGate;

 private:
  platform::MemorySecureStore inner_;
};

// Collects the app's debug prints and Qt's log messages while alive.
class LogCapture {
 public:
  LogCapture() {
    instance_ = this;
    previousSink_ = ostrel_telemetry::setDebugPrintSink([](std::string_view line) {
      if (instance_) instance_->lines_.emplace_back(line);
    });
    previousHandler_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
      if (instance_) instance_->lines_.push_back(text.toStdString());
    });
  }
  ~LogCapture() {
    qInstallMessageHandler(previousHandler_);
    ostrel_telemetry::setDebugPrintSink(previousSink_);
    instance_ = nullptr;
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  bool contains(const std::string& needle) const {
    for (const auto& line : lines_) {
      if (line.find(needle) != std::string::npos) return true;
    }
    return false;
  }
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  static inline LogCapture* instance_ = nullptr;
  std::vector<std::string> lines_;
  ostrel_telemetry::DebugPrintSink previousSink_;
  QtMessageHandler previousHandler_ = nullptr;
};

}  // namespace varnook::testing
