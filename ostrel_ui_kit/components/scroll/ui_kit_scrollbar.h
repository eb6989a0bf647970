#pragma once
// The one scrollbar style of the app: a thin rounded thumb in the text colour at 40 % that
// floats over the content 4 px in from the edge, fades out when scrolling stops (unless it is
// kept visible) and can be dragged. Optionally limits and centres the content's width.
#include <QPointer>
#include <QRgb>
#include <QWidget>
#include <limits>

class QAbstractScrollArea;
class QScrollArea;
class QScrollBar;
class QTimer;
class QVariantAnimation;

namespace ostrel_ui_kit {

class UIKitScrollbarThumb;

struct UIKitScrollbarOptions {
  Qt::Orientation orientation = Qt::Vertical;
  bool thumbVisibility = false;
  double horizontalContentPadding = 0;
  double maxContentWidth = std::numeric_limits<double>::infinity();
  QMargins viewInsets;  // e.g. an on-screen keyboard
};

class UIKitScrollbar : public QWidget {
  Q_OBJECT
 public:
  using Options = UIKitScrollbarOptions;
  static constexpr double kThickness = 6;
  static constexpr double kMinThumbLength = 18;
  static constexpr double kEdgePadding = 4;
  static constexpr int kFadeDelayMs = 600;
  static constexpr int kFadeMs = 300;

  // A scroll area is used as it is; any other view is put into one.
  explicit UIKitScrollbar(QWidget* child, Options options = {}, QWidget* parent = nullptr);
  QAbstractScrollArea* scrollArea() const { return area_; }
  QWidget* column() const { return column_; }  // the width-limited content box, when wrapped
  QScrollBar* controller() const;
  QWidget* bar() const;
  QRgb thumbColor() const;
  double thumbOpacity() const;
  // The thumb in the bar's coordinates (empty when nothing scrolls).
  QRectF thumbRect() const;

 protected:
  void resizeEvent(QResizeEvent*) override;
  bool eventFilter(QObject*, QEvent*) override;

 private:
  friend class UIKitScrollbarThumb;
  void placeBar();
  void placeColumn();
  void onScrolled();
  Options options_;
  QAbstractScrollArea* area_ = nullptr;
  QWidget* column_ = nullptr;
  QWidget* content_ = nullptr;
  UIKitScrollbarThumb* bar_ = nullptr;
  QTimer* fadeDelay_ = nullptr;
  QVariantAnimation* fade_ = nullptr;
  double opacity_ = 0;
};

}  // namespace ostrel_ui_kit
