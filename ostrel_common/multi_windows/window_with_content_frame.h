#pragma once
// The frame every content window of a layout wears: a header with the title and the window's
// actions (minimize, close, full screen, menu) over the window's own view. The frame never
// changes the layout itself: it asks the controller of the layout view it sits in.
#include <QLabel>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "ostrel_common/multi_windows/multi_window_view.h"

class QMenu;
class QScrollArea;

namespace ostrel_common {

struct WindowWithContentFrameConfig {
  MultiWindowContentFrameTitleConfig titleConfig;
  QString elementId;
  QWidget* child = nullptr;
  bool draggable = true;
  bool showMinimize = true;
  bool showMenuButton = true;
  std::function<void()> onClose;
  QString fullScreenLabel = QStringLiteral("Fullscreen");
  QString minimizeLabel = QStringLiteral("Minimize");
};

class WindowWithContentFrame : public QWidget {
  Q_OBJECT
 public:
  explicit WindowWithContentFrame(WindowWithContentFrameConfig config, QWidget* parent = nullptr);

  const WindowWithContentFrameConfig& config() const { return config_; }
  QWidget* child() const { return child_; }
  // Replaces the window's view (the old one is deleted) and, when given, the title.
  void setChild(QWidget* child);
  void setTitle(const QString& title);
  int headerHeight() const;
  bool isInFullScreen() const;
  // The "···" menu's entries, built when it opens.
  QMenu* buildMenu();
  void fillMenu(QMenu* menu);

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  bool event(QEvent*) override;
  bool eventFilter(QObject*, QEvent*) override;

 private:
  class IconButton;
  MultiWindowLayoutControllerCubit* controller() const;
  void followController();
  void updateRail();
  void layoutParts();
  void collapse();
  void toggleFullScreenMode();

  WindowWithContentFrameConfig config_;
  QPointer<QWidget> child_;
  QWidget* header_ = nullptr;
  QLabel* title_ = nullptr;
  QScrollArea* rail_ = nullptr;
  IconButton* fullScreenButton_ = nullptr;
  MultiWindowLayoutControllerCubit* followed_ = nullptr;
  platform::Subscription stateSub_;
  bool shownFullScreen_ = false;
  QPoint pressAt_;
  bool pressed_ = false;
};

// A placeholder view: an inset rectangle crossed by its diagonals.
class WireframeView : public QWidget {
  Q_OBJECT
 public:
  explicit WireframeView(QWidget* parent = nullptr) : QWidget(parent) {}
  QSize sizeHint() const override { return {0, 0}; }

 protected:
  void paintEvent(QPaintEvent*) override;
};

}  // namespace ostrel_common
