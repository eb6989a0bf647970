#pragma once
// The application toolbar: three regions (left, centre, right) filled with the page's items,
// centred around the middle of the bar, or, for customers on pages that ask for it, one row that
// scrolls sideways instead of squeezing.
#include <QLayout>
#include <QWidget>

#include <QPointer>
#include <functional>
#include <optional>
#include <vector>

#include "varnook/common/toolbar/app_toolbar_composition.h"
#include "varnook/common/toolbar/toolbar_menus.h"

class QHBoxLayout;
class QScrollArea;

namespace varnook {

struct ToolbarRegionGeometry {
  QRect left;
  QRect center;
  QRect right;
  bool operator==(const ToolbarRegionGeometry&) const = default;
};

// The regular arrangement: left at the start, right at the end, the centre centred on the whole
// bar at most as wide as the bar less twice the wider side; all vertically centred.
ToolbarRegionGeometry toolbarRegionGeometry(QSize bar, QSize left, QSize center, QSize right);

// Lays its three widgets out by toolbarRegionGeometry.
class ToolbarRegionLayout : public QLayout {
 public:
  ToolbarRegionLayout(QWidget* left, QWidget* center, QWidget* right, QWidget* parent);
  ~ToolbarRegionLayout() override;

  void addItem(QLayoutItem* item) override;
  int count() const override;
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  QSize sizeHint() const override;
  QSize minimumSize() const override;
  void setGeometry(const QRect& rect) override;

 private:
  std::vector<QLayoutItem*> items_;  // left, centre, right
};

// What the application's items show and do; the page frame fills it from the app's services.
// Every action may be empty: its button then shows disabled.
struct ToolbarEnvironment {
  std::optional<ToolbarAccountUser> user;  // none: nobody signed in
  ToolbarAccountSettings account;
  bool platformDark = false;
  bool fullScreen = false;
  double textScale = 1;
  std::optional<double> windowWidth;  // none: the width of the toolbar's window
  ToolbarAccountActions accountActions;
  ToolbarCreateActions createActions;
  std::function<bool()> accountContextCurrent;
  std::function<bool()> createContextCurrent;
  // The main menu button: opens or closes the overlay navigation (and follows the pointer),
  // or, while the navigation is docked, shows or hides the docked panel.
  std::function<void()> toggleNavigation;
  std::function<void(bool)> hoverNavigation;
  std::function<void()> toggleSidebar;
  std::function<void()> goHome;
  std::function<void()> goBack, goForward;
  std::function<void()> openSearch;  // asked only while the page is current
  std::function<void()> signIn;
  std::function<void()> openNotifications;
  std::function<void()> openHelp, reportBug, contactSupport;
  std::function<void()> openLessons, openWallet;
  std::function<void()> openGithub;
  std::function<void(const QString& path)> openMarketingPage;
  std::function<void(ThemeMode)> setTheme;
};

// The marketing links: (label, path) in their order.
const std::vector<std::pair<QString, QString>>& toolbarMarketingLinks();

namespace i18n {
class S;
}

// Room for the window's title-bar buttons at the start of the bar.
class ToolbarTitleBarSpacer : public QWidget {
 public:
  explicit ToolbarTitleBarSpacer(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent*) override;
};

// No Q_OBJECT: no signals, and the menus' headers reach API enums moc cannot parse.
class Toolbar : public QWidget {
 public:
  struct Options {
    std::vector<QWidget*> leftItems;
    std::vector<QWidget*> centerItems;
    std::vector<QWidget*> rightItems;
    bool customer = false;            // the signed-in user is a customer
    bool scrollableRegions = false;   // the page asks for the scrolling row
    std::optional<QSize> signInAllocation;
    // The application's own items; without `applicationItems` only the page's items show.
    bool applicationItems = false;
    ToolbarFlags flags;
    ToolbarEnvironment environment;
  };

  explicit Toolbar(Options options, QWidget* parent = nullptr);
  ~Toolbar() override;

  const ToolbarComposition& composition() const { return composition_; }
  // The application item shown under `key` (object name), or none.
  QWidget* item(const QString& key) const;

  // 52 high, or the sign-in allocation's height plus 4.
  static int preferredHeight(const std::optional<QSize>& signInAllocation);
  bool isScrolling() const { return scroll_ != nullptr; }
  QWidget* leftRegion() const { return left_; }
  QWidget* centerRegion() const { return center_; }
  QWidget* rightRegion() const { return right_; }

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;

 private:
  ToolbarViewer viewer() const;
  ToolbarMeasures measures(int width) const;
  void rebuild();
  ToolbarPageItemsShape pageShape() const;
  QWidget* appItem(ToolbarAppItem kind, QWidget* parent);
  QString text(QString (i18n::S::*message)() const, const char* english) const;

  Options options_;
  std::vector<QPointer<QWidget>> pageLeft_, pageCenter_, pageRight_;
  ToolbarComposition composition_;
  QWidget* content_ = nullptr;
  QWidget* left_ = nullptr;
  QWidget* center_ = nullptr;
  QWidget* right_ = nullptr;
  QScrollArea* scroll_ = nullptr;
};

// A constant title in the toolbar: upper case, centred, 16 pixels either side.
class ToolbarTitle : public QWidget {
  Q_OBJECT
 public:
  explicit ToolbarTitle(const QString& title, QWidget* parent = nullptr);
};

}  // namespace varnook
