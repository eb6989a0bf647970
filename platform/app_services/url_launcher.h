#pragma once
// Opening addresses outside the app (browser, mail client). Only http, https and mailto
// addresses are opened; anything else (file:, custom schemes, javascript:) is refused, so text
// from a server or a document cannot start local programs.
#include <QUrl>

#include <vector>

namespace platform {

class UrlLauncher {
 public:
  virtual ~UrlLauncher() = default;

  // Whether `url` is one the launcher would open.
  static bool isAllowed(const QUrl& url);

  // Opens the address; false when it is refused or the system could not open it.
  bool launch(const QUrl& url) {
    if (!isAllowed(url)) return false;
    return open(url);
  }

 protected:
  virtual bool open(const QUrl& url) = 0;
};

// The desktop's handler, through QDesktopServices.
class DesktopUrlLauncher final : public UrlLauncher {
 protected:
  bool open(const QUrl& url) override;
};

// Records what would have been opened; for tests.
class RecordingUrlLauncher final : public UrlLauncher {
 public:
  const std::vector<QUrl>& opened() const { return opened_; }
  // What open() answers for allowed addresses.
  void setResult(bool result) { result_ = result; }

 protected:
  bool open(const QUrl& url) override {
    opened_.push_back(url);
    return result_;
  }

 private:
  std::vector<QUrl> opened_;
  bool result_ = true;
};

}  // namespace platform
