#include "varnook/app/main_window.h"

#include <QCoreApplication>
#include <QWidget>

namespace varnook {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
  setObjectName("jx-main-window");
  setWindowTitle(QCoreApplication::applicationName());
  setMinimumSize(960, 600);
  auto* central = new QWidget(this);
  central->setObjectName("jx-page-host");
  setCentralWidget(central);
}

}  // namespace varnook
