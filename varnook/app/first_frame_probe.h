#pragma once
// For start-up measurements: once the login page has been painted for the first time, prints
// "first-frame" on standard output and ends the app. Switched on by the environment variable
// VARNOOK_EXIT_AFTER_FIRST_FRAME=1; the start-up benchmark times the process up to that line.
#include <QObject>
#include <QPointer>

namespace varnook {

namespace routing {
class AppContainer;
}

class FirstFrameProbe : public QObject {
  Q_OBJECT
 public:
  static bool requested();
  explicit FirstFrameProbe(routing::AppContainer* container);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void watchCurrentPage();

  QPointer<routing::AppContainer> container_;
  QPointer<QWidget> watched_;
  bool done_ = false;
};

}  // namespace varnook
