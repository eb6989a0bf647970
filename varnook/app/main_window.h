#pragma once
#include <QMainWindow>

namespace varnook {

// The application's one top-level window. Pages are mounted into its central area by the
// navigation shell; until a route is shown the area stays empty.
class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit MainWindow(QWidget* parent = nullptr);
};

}  // namespace varnook
