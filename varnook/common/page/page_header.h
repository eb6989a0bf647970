#pragma once
// The header of the entity pages: an identity block with the entity's actions beside it (or
// below it on narrow windows) and a rail of tabs for the entity's sub-pages underneath.
#include <QAbstractButton>
#include <QPointer>
#include <QRgb>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "ostrel_ui_kit/foundation/icons/ui_kit_icon.h"
#include "ostrel_ui_kit/foundation/tokens/os_text_style.h"
#include "varnook/common/page/page_content_view.h"

class QScrollArea;

namespace varnook {

struct PageHeaderTab {
  QString key;  // view key and the tab's identity in the rail; the index when empty
  QString title;
  bool isSelected = false;
  ostrel_ui_kit::UIKitIcon icon;
  ostrel_ui_kit::UIKitIcon selectedIcon;
  std::function<void()> onTap;
  std::optional<QString> badge;  // hidden when absent or "0"
  std::optional<QRgb> selectedColor;
};

// A badge shows unless it is absent or "0".
bool pageHeaderBadgeShown(const std::optional<QString>& badge);

// Width one tab needs from its measured parts: icon, 8, 16, upper-cased title, 8, and with a
// badge 24 more and the badge.
double pageHeaderTabWidth(double iconWidth, double titleWidth, std::optional<double> badgeWidth);
// The one width all tabs share: the widest need, raised to a whole number, never below 160.
double pageHeaderFittedTabWidth(const std::vector<double>& tabWidths);
// The same, measured with the tab fonts.
double pageHeaderFittedTabWidth(const std::vector<PageHeaderTab>& tabs);

// Where the rail scrolls to show a tab occupying [start, end) of the row, or none when it
// stays: a tab cut off at the end scrolls just far enough to show its end, one cut off at the
// start scrolls to show its start, a wider tab than the view shows its start.
std::optional<double> pageHeaderRevealOffset(double current, double start, double end, double viewportWidth,
                                             double maxOffset);

// Identity and actions: stacked (identity, 8, actions, 8) in compact windows, else side by side
// with the actions at most half of what the 16-pixel gap leaves.
struct PageHeaderIdentityLayout {
  bool stacked = false;
  double actionsMaxWidth = 0;
  bool operator==(const PageHeaderIdentityLayout&) const = default;
};
PageHeaderIdentityLayout pageHeaderIdentityLayout(double windowWidth, double blockWidth);

// The title style of identity blocks: the 24-pixel step in compact windows, else the 32-pixel.
ostrel_ui_kit::OsTextStyle pageHeaderTitleStyle(const QWidget* context, double windowWidth);

// One tab: glyph, upper-cased title and badge, with an underline in the selected colour.
class PageHeaderTabView : public QAbstractButton {
  Q_OBJECT
 public:
  PageHeaderTabView(PageHeaderTab tab, double width, bool compact, QWidget* parent = nullptr);
  const PageHeaderTab& tab() const { return tab_; }
  bool isCompact() const { return compact_; }
  QSize sizeHint() const override;
  QRgb accentColor() const;

 protected:
  void paintEvent(QPaintEvent*) override;
  void focusInEvent(QFocusEvent*) override;
  void focusOutEvent(QFocusEvent*) override;

 private:
  PageHeaderTab tab_;
  double width_;
  bool compact_;
};

// The tabs in one row that scrolls sideways and keeps the selected (or focused) tab in view.
class PageHeaderTabRail : public QWidget {
 public:
  PageHeaderTabRail(std::vector<PageHeaderTab> tabs, double tabWidth, bool compact, bool useRail,
                    QWidget* parent = nullptr);
  QScrollArea* scrollArea() const { return scroll_; }
  std::vector<PageHeaderTabView*> tabViews() const;
  // Scrolls the focused tab, else the first selected one, into view.
  void reveal();

 protected:
  void resizeEvent(QResizeEvent*) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void scheduleReveal();
  QScrollArea* scroll_ = nullptr;
  bool useRail_;
  bool revealScheduled_ = false;
  QPointer<PageHeaderTabView> focused_;
};

// The header surface: canvas colour, an optional 1-pixel bottom border, the inset, and the
// content top-centred at most 1500 wide.
class PageHeaderSurface : public QWidget {
 public:
  PageHeaderSurface(QWidget* content, QMargins inset, bool bottomBorder, QWidget* parent = nullptr);
  QWidget* content() const { return content_; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;

 private:
  QRect contentRect(int width, int height) const;
  QWidget* content_;
  QMargins inset_;
  bool bottomBorder_;
};

// Identity and actions of the segment form: stacked (identity, 16, actions) or side by side with
// the actions at most half of what the 16-pixel gap leaves; the actions scroll sideways.
class PageHeaderIdentityBlock : public QWidget {
 public:
  PageHeaderIdentityBlock(QWidget* identity, std::vector<QWidget*> actions, bool stacked, QWidget* parent = nullptr);
  bool isStacked() const { return stacked_; }
  QScrollArea* actionsScroller() const { return actionsScroll_; }

 protected:
  void resizeEvent(QResizeEvent*) override;

 private:
  bool stacked_;
  QScrollArea* actionsScroll_ = nullptr;
  QWidget* actionsRow_ = nullptr;
};

class PageHeader : public QWidget {
 public:
  struct Options {
    std::function<QWidget*()> identity;
    std::vector<std::function<QWidget*()>> actions;
    std::vector<PageHeaderTab> tabs;
    bool fitTabsToText = false;
    bool useTabRail = true;
    // The segment form's identity at the compact (192) header height.
    std::function<QWidget*()> compactIdentity;
  };
  explicit PageHeader(Options options, QWidget* parent = nullptr);

  // The segment form: the identity block, scrolling away, and the tab bar, pinned. Compact
  // (the compact identity, a tighter inset, compact tabs) when a compact identity is given
  // and the header height for the window is 192.
  static HeaderSegments buildSlivers(const Options& options, double windowWidth, double windowHeight,
                                     bool textEnlarged);
  static bool compactNatural(const Options& options, double windowWidth, double windowHeight, bool textEnlarged);
  // The tab bar: the tabs on the header surface, inset 16 sideways, with the bottom border.
  static PageHeaderSurface* buildTabBar(const Options& options, bool compact);

  PageHeaderTabRail* tabRail() const { return rail_; }
  QWidget* identityArea() const { return identityArea_; }
  QWidget* actionsArea() const { return actionsArea_; }
  double tabWidth() const { return tabWidth_; }
  // The window width the layout follows; the window's own width when not set.
  void setWindowWidthForTesting(double width);

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;

 private:
  double windowWidth() const;
  void relayout();
  Options options_;
  std::optional<double> windowWidthForTesting_;
  QWidget* column_ = nullptr;
  QWidget* identityArea_ = nullptr;
  QScrollArea* identityScroll_ = nullptr;
  QWidget* actionsArea_ = nullptr;
  QScrollArea* actionsScroll_ = nullptr;
  PageHeaderTabRail* rail_ = nullptr;
  double tabWidth_ = 160;
  std::optional<bool> stacked_;
};

}  // namespace varnook
