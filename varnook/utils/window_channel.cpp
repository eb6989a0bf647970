#include "varnook/utils/window_channel.h"

#include <QEvent>
#include <QWidget>

namespace varnook {

QtWindowChannel::QtWindowChannel(QWidget* window) : window_(window) {
  if (window_) {
    lastFullscreen_ = window_->isFullScreen();
    window_->installEventFilter(this);
  }
}

QCoro::Task<std::optional<QVariant>> QtWindowChannel::invokeMethod(std::string method) {
  if (method == "getFullscreenState") {
    if (!window_) co_return std::nullopt;
    co_return QVariant(window_->isFullScreen());
  }
  // Window placement and chrome are the window manager's business here.
  throw MissingPluginException(method);
}

void QtWindowChannel::setMethodCallHandler(Handler handler) { handler_ = std::move(handler); }

bool QtWindowChannel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_ && event->type() == QEvent::WindowStateChange) {
    const bool fullscreen = window_->isFullScreen();
    if (fullscreen != lastFullscreen_) {
      lastFullscreen_ = fullscreen;
      if (handler_) handler_("onFullscreenChanged", QVariant(fullscreen));
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace varnook
