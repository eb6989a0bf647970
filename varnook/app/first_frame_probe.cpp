#include "varnook/app/first_frame_probe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <cstdio>

#include "varnook/routing/app_container/app_container.h"
#include "varnook/routing/app_container/page_content_stack.h"
#include "varnook/routing/known_routes.h"

namespace varnook {

bool FirstFrameProbe::requested() { return qEnvironmentVariableIntValue("VARNOOK_EXIT_AFTER_FIRST_FRAME") == 1; }

FirstFrameProbe::FirstFrameProbe(routing::AppContainer* container) : QObject(container), container_(container) {
  // The container changes pages on route states; look again after each event loop turn until
  // the login page is there.
  auto* poll = new QTimer(this);
  poll->setInterval(1);
  connect(poll, &QTimer::timeout, this, [this, poll] {
    watchCurrentPage();
    if (watched_ || done_) poll->stop();
  });
  poll->start();
}

void FirstFrameProbe::watchCurrentPage() {
  if (!container_ || !container_->pageStack()) return;
  auto* page = container_->pageStack()->currentState();
  if (!page || !dynamic_cast<const routing::LoginPath*>(page->routePath().get())) return;
  watched_ = page;
  page->installEventFilter(this);
  page->update();
}

bool FirstFrameProbe::eventFilter(QObject* watched, QEvent* event) {
  if (!done_ && watched == watched_ && event->type() == QEvent::Paint) {
    done_ = true;
    // After this paint has been delivered.
    QTimer::singleShot(0, [] {
      std::printf("first-frame\n");
      std::fflush(stdout);
      QCoreApplication::quit();
    });
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace varnook
