#pragma once
// The window channel: the few window calls the start-up and the toolbar make of the native
// shell ("configureWindow", "getFullscreenState", and the shell's "onFullscreenChanged").
//
// On macOS the native shell answers them; on this desktop target QtWindowChannel answers from the
// main window itself: it has nothing to configure, reports the window's full-screen state and
// announces every change of it.
#include <qcoro/qcorotask.h>

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

class QWidget;

namespace varnook {

// The shell has no implementation of the method.
class MissingPluginException : public std::runtime_error {
 public:
  explicit MissingPluginException(const std::string& method)
      : std::runtime_error("No implementation found for method " + method + " on channel ostrel/window") {}
};

class WindowChannel {
 public:
  using Handler = std::function<void(const std::string& method, const QVariant& argument)>;
  virtual ~WindowChannel() = default;
  // The answer, or nothing when the shell answered with nothing. Throws on failure.
  virtual QCoro::Task<std::optional<QVariant>> invokeMethod(std::string method) = 0;
  // Calls arriving from the shell; one handler at a time.
  virtual void setMethodCallHandler(Handler handler) = 0;
};

class QtWindowChannel : public QObject, public WindowChannel {
 public:
  explicit QtWindowChannel(QWidget* window);
  QCoro::Task<std::optional<QVariant>> invokeMethod(std::string method) override;
  void setMethodCallHandler(Handler handler) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QWidget> window_;
  Handler handler_;
  bool lastFullscreen_ = false;
};

}  // namespace varnook
