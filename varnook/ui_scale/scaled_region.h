#pragma once
// Draws a sub-tree at the chrome scale: its own scale when given, else the one of UiScaleCubit
// (automatic from the window size), else unscaled. The child widget is kept for the region's
// lifetime, so switching between scaled and unscaled keeps its state.
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

#include "platform/state/subscription.h"

class QGraphicsProxyWidget;
class QGraphicsScene;
class QGraphicsView;
class QVBoxLayout;

namespace varnook {

class UiScaleCubit;

// The window size and text scale the automatic chrome scale is measured on, for `widget`.
QSizeF chromeWindowSizeOf(const QWidget* widget);
double chromeTextScaleFactor();

class ScaledRegion : public QWidget {
  Q_OBJECT
 public:
  ScaledRegion(QWidget* child, std::optional<double> scale, std::shared_ptr<UiScaleCubit> cubit,
               QWidget* parent = nullptr);
  ~ScaledRegion() override;

  void setScale(std::optional<double> scale);
  double effectiveScale() const;
  QWidget* child() const { return child_; }
  // The child is drawn through a scaled view (any scale but 1.0).
  bool isScaled() const { return proxy_ != nullptr; }

 protected:
  void resizeEvent(QResizeEvent*) override;
  void showEvent(QShowEvent*) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void relayout();
  void placeProxy();

  QPointer<QWidget> child_;
  std::optional<double> scale_;
  std::shared_ptr<UiScaleCubit> cubit_;
  platform::Subscription subscription_;
  QVBoxLayout* layout_ = nullptr;
  QGraphicsView* view_ = nullptr;
  QGraphicsScene* scene_ = nullptr;
  QGraphicsProxyWidget* proxy_ = nullptr;
  QPointer<QWidget> watchedWindow_;
  double applied_ = 1.0;
};

}  // namespace varnook
