#pragma once
// Tab components: the desktop strip with an underline over a content area, the pill-shaped tab
// bar of mobile-style pages, and the page that puts a coloured header above swipeable views.
#include <QPointer>
#include <QRgb>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "ostrel_ui_kit/foundation/icons/ui_kit_icon.h"

class QScrollArea;
class QStackedWidget;
class QVariantAnimation;

namespace ostrel_ui_kit {

struct OsTabConfig {
  QString label;
  std::optional<UIKitIcon> icon, selectedIcon;
  QWidget* content = nullptr;  // taken over
  std::optional<QRgb> iconColor, selectedIconColor;
};

enum class OsTabAlignment { fill, start, center, startOffset };

class OsTabs : public QWidget {
  Q_OBJECT
 public:
  struct Config {
    std::vector<OsTabConfig> tabs;
    int selectedIndex = 0;
    OsTabAlignment alignment = OsTabAlignment::start;
    std::function<void(int)> onTabChanged;
    std::optional<QRgb> indicatorColor;
  };
  explicit OsTabs(Config config, QWidget* parent = nullptr);
  int currentIndex() const { return index_; }
  // A new selected index from the owner; the same index again does nothing.
  void setSelectedIndex(int index);
  // A tap on the tab at `index`.
  void selectTab(int index);
  bool isScrollable() const;
  QWidget* tabWidget(int index) const;
  QStackedWidget* contentArea() const { return stack_; }
  QRgb indicatorColor() const;
  // The indicator as drawn now, in strip coordinates.
  QRectF indicatorRect() const;

 private:
  friend class OsTabStrip;
  void changeTo(int index, bool animate);
  void refreshTabs();
  Config config_;
  int index_ = 0;
  std::vector<QWidget*> tabs_;
  QWidget* strip_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QStackedWidget* stack_ = nullptr;
  QVariantAnimation* slide_ = nullptr;
  QRectF indicatorFrom_, indicatorTo_;
  double slideT_ = 1;
};

class UIKitTabBar : public QWidget {
  Q_OBJECT
 public:
  struct Config {
    QStringList tabs;
    std::optional<QRgb> labelColor, unselectedLabelColor;
    std::function<void(int)> onTap;
  };
  explicit UIKitTabBar(Config config, QWidget* parent = nullptr);
  int currentIndex() const { return index_; }
  void setCurrentIndex(int index);
  QRgb boxColor() const;
  QRgb selectedLabelColor() const;
  QRgb unselectedLabelColor() const;
  QRectF tabRect(int index) const;  // a tab's cell inside the box
  QSize sizeHint() const override { return QSize(320, 71); }

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void mousePressEvent(QMouseEvent*) override;

 private:
  Config config_;
  int index_ = 0;
};

class UIKitTabPage : public QWidget {
  Q_OBJECT
 public:
  struct Config {
    QRgb headerColor = 0;
    QStringList tabs;
    std::vector<QWidget*> views;  // taken over
    QWidget* leadingButton = nullptr;  // taken over; replaces the back button
    bool compactHeader = false;
    double headerExtent = 0;
    QWidget* headerBlock = nullptr;  // taken over
    std::optional<QRgb> labelColor, unselectedLabelColor;
    std::function<void()> onBack;  // none: closes the page's route
  };
  explicit UIKitTabPage(Config config, QWidget* parent = nullptr);
  static QString tabLabel(const QString& label) { return label.toUpper(); }
  int currentIndex() const { return index_; }
  void setCurrentIndex(int index);
  double topOffset() const { return config_.compactHeader ? 5 : 56; }
  QWidget* backButton() const { return back_; }
  UIKitTabBar* tabBar() const { return bar_; }
  QStackedWidget* views() const { return stack_; }

 protected:
  bool eventFilter(QObject*, QEvent*) override;

 private:
  Config config_;
  int index_ = 0;
  QWidget* back_ = nullptr;
  UIKitTabBar* bar_ = nullptr;
  QStackedWidget* stack_ = nullptr;
  std::optional<QPointF> swipeFrom_;
};

}  // namespace ostrel_ui_kit
