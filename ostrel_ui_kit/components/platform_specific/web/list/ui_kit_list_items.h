#pragma once
// Rows of settings forms (section heading, title and subtitle, title with a control), a list
// segment built from a child builder, a horizontal gap, and the switch the rows use.
#include <QPointer>
#include <QRgb>
#include <QWidget>

class QAbstractScrollArea;
#include <functional>
#include <optional>

#include "ostrel_ui_kit/foundation/tokens/os_text_style.h"

namespace ostrel_ui_kit {

// Text of at most two lines that shrinks its font in steps of 1 (never below 12) until it fits;
// what still does not fit at 12 is cut off.
class OsAutoShrinkText : public QWidget {
  Q_OBJECT
 public:
  OsAutoShrinkText(QString text, OsTextStyle style, QRgb color, QWidget* parent = nullptr);
  const QString& text() const { return text_; }
  // The font size used at `width`.
  double fittedSize(double width) const;
  QSize sizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QString text_;
  OsTextStyle style_;
  QRgb color_;
};

// An on/off switch: a rounded track (the accent while on) and a round thumb; Space, Enter and
// clicks flip it when it has a change handler.
class OsSwitch : public QWidget {
  Q_OBJECT
 public:
  OsSwitch(bool value, std::function<void(bool)> onChanged, double scale = 1.0, QWidget* parent = nullptr);
  bool value() const { return value_; }
  void setValue(bool value);
  bool isInteractive() const { return static_cast<bool>(onChanged_); }

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void keyPressEvent(QKeyEvent*) override;

 private:
  void flip();
  bool value_;
  std::function<void(bool)> onChanged_;
};

class UIKitListItemSectionHeader : public QWidget {
  Q_OBJECT
 public:
  explicit UIKitListItemSectionHeader(const QString& title, QWidget* parent = nullptr);
};

class UIKitListItem : public QWidget {
  Q_OBJECT
 public:
  UIKitListItem(std::optional<QString> title, std::optional<QString> subtitle, QWidget* parent = nullptr);
};

class UIKitListItemWithChild : public QWidget {
  Q_OBJECT
 public:
  struct Config {
    QString title;
    std::optional<QString> subtitle;
    QWidget* trailing = nullptr;
    bool value = false;
    std::function<void(bool)> onChanged;  // none: the switch is disabled
  };
  explicit UIKitListItemWithChild(Config config, QWidget* parent = nullptr);
  OsSwitch* switchControl() const { return switch_; }

 private:
  OsSwitch* switch_ = nullptr;
};

// A list segment of a scrolling page: one child per index from the builder, built in order as
// the page's viewport (plus a margin of kCacheExtent) reaches them. Outside a scrolling page
// every child is built when the list is first shown.
class UIKitWebListView : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kCacheExtent = 250;
  UIKitWebListView(int count, std::function<QWidget*(int index)> builder, QWidget* parent = nullptr);
  int count() const { return count_; }
  int builtCount() const { return next_; }

 protected:
  void showEvent(QShowEvent*) override;
  bool eventFilter(QObject*, QEvent*) override;

 private:
  void scheduleFill();
  void fill();
  int count_;
  std::function<QWidget*(int)> builder_;
  int next_ = 0;
  int extent_ = 0;  // the built children's height
  bool fillPending_ = false;
  QPointer<QAbstractScrollArea> area_;
  QPointer<QWidget> viewport_;
};

// An empty box of a fixed width and no height.
class HorizontalGap : public QWidget {
  Q_OBJECT
 public:
  explicit HorizontalGap(double width, QWidget* parent = nullptr);
};

}  // namespace ostrel_ui_kit
