#pragma once
// Back and forward from the keyboard (Alt+Left / Alt+Right and the platform's own back and
// forward keys) and from the mouse's back and forward buttons, anywhere in the host's window.
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <memory>

namespace platform {
class Registry;
}

namespace varnook::routing {

class NavigationShortcuts : public QObject {
  Q_OBJECT
 public:
  NavigationShortcuts(QWidget* host, std::shared_ptr<platform::Registry> registry);
  ~NavigationShortcuts() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QWidget> host_;
  std::shared_ptr<platform::Registry> registry_;
};

}  // namespace varnook::routing
