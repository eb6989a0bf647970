#pragma once
// The outermost frame of the page area: a top bar, the navigation panel docked beside the body
// or sliding in over it, and the body. The owner decides whether the navigation is open; the
// scaffold only asks it to close (click outside, Escape). And the border banner that frames a
// screen with a band repeating a short message.
#include <QHash>
#include <QPointer>
#include <QRgb>
#include <QWidget>
#include <functional>
#include <optional>

class QVariantAnimation;

namespace ostrel_ui_kit {

class UIKitWebScaffold : public QWidget {
  Q_OBJECT
 public:
  struct Config {
    QWidget* topBar = nullptr;
    QWidget* navigation = nullptr;
    QWidget* body = nullptr;
    bool isNavigationOpen = false;
    double dockedNavigationWidth = 0;  // > 0 docked, otherwise an overlay
    std::function<void()> onNavigationDismissed;
  };
  explicit UIKitWebScaffold(Config config, QWidget* parent = nullptr);
  // The owner's new values (the views stay those given at construction).
  void update(bool isNavigationOpen, double dockedNavigationWidth, std::function<void()> onNavigationDismissed);

  bool docked() const;
  bool overlayOpen() const;
  bool navigationVisible() const;
  bool dismissibleOpen() const;
  double expansion() const { return expansion_; }  // 1: the overlay panel fully shown
  QWidget* scrim() const { return scrim_; }
  QWidget* barrier() const { return barrier_; }
  QWidget* drawer() const { return drawer_; }
  QWidget* bodyLayer() const { return bodyLayer_; }

 protected:
  void resizeEvent(QResizeEvent*) override;
  void keyPressEvent(QKeyEvent*) override;
  void keyReleaseEvent(QKeyEvent*) override;
  // Escape while focus sits above the scaffold (on an ancestor, or on the bare window).
  bool eventFilter(QObject*, QEvent*) override;

 private:
  bool onEscapeKey(QKeyEvent* e);  // true when handled
  void relayout();
  void animateTo(double target, bool animate);
  void dismissNavigation();
  void setBodyFocusable(bool focusable);
  Config config_;
  QWidget* bodyLayer_ = nullptr;
  QWidget* scrim_ = nullptr;
  QWidget* barrier_ = nullptr;
  QWidget* drawer_ = nullptr;
  QVariantAnimation* animation_ = nullptr;
  double expansion_ = 0;
  bool escapeDownHandled_ = false;
  QPointer<QWidget> focusToRestore_;
  QHash<QWidget*, Qt::FocusPolicy> savedPolicies_;
};

// How many copies of `message` the band shows across a window `windowWidth` wide.
int uiKitBorderBannerCopies(const QString& message, double windowWidth);

class UIKitBorderBanner : public QWidget {
  Q_OBJECT
 public:
  UIKitBorderBanner(QWidget* child, std::optional<QRgb> color, std::optional<QString> message, QWidget* parent = nullptr);
  int copies() const;

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;

 private:
  QWidget* child_;
  QRgb color_;
  std::optional<QString> message_;
  QWidget* strip_ = nullptr;
};

}  // namespace ostrel_ui_kit
