#pragma once
// The frame every routed page's content sits in: an optional header above the body in one
// vertical scroll area, an optional right panel that docks beside the body when there is room
// and floats over it otherwise, optional narrow tool columns and a footer below.
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include "platform/state/subscription.h"
#include "varnook/common/right_panel/right_panel_cubit.h"

class QScrollArea;
class QHBoxLayout;
class QVBoxLayout;

namespace varnook {

namespace routing {
class RoutePath;
}
class RightPanelView;

// A page body. Only fromWidgetResponsiveToPanelOverlap hears how far a floating panel covers it.
class Body {
 public:
  // `fillRemaining`: at least as tall as the space under the header; `maxWidth`: the child is
  // centred in a column at most that wide.
  static Body fromWidget(std::function<QWidget*()> build, bool fillRemaining = false,
                         double maxWidth = std::numeric_limits<double>::infinity());
  static Body fromWidgetResponsiveToPanelOverlap(std::function<QWidget*(double panelOverlap)> build);

  QWidget* build(double panelOverlap) const { return build_ ? build_(passesOverlap_ ? panelOverlap : 0) : nullptr; }
  bool fillRemaining() const { return fillRemaining_; }
  double maxWidth() const { return maxWidth_; }
  bool passesOverlap() const { return passesOverlap_; }

 private:
  std::function<QWidget*(double)> build_;
  bool fillRemaining_ = true;
  double maxWidth_ = std::numeric_limits<double>::infinity();
  bool passesOverlap_ = false;
};

// Horizontal inset on each side that centres a body column of `maxWidth` in `width`.
double bodyInset(double width, double maxWidth);

// The page header's height: 192 on wide, not tall windows with text at its base size, else 256.
double pageHeaderHeight(double width, double windowHeight, bool textEnlarged);

// A header given as segments of the page's scroll view: a part of natural height that scrolls
// away with the content and a part that stays pinned at the top once scrolled to.
struct HeaderSegments {
  QWidget* scrolling = nullptr;
  QWidget* pinned = nullptr;
};

class Header {
 public:
  enum class Mode { reactsToScroll, ignoresScroll, page, segments };
  static Header reactsToScroll(std::function<QWidget*()> build, double height) {
    return Header(std::move(build), height, Mode::reactsToScroll);
  }
  static Header ignoresScroll(std::function<QWidget*()> build, double height) {
    return Header(std::move(build), height, Mode::ignoresScroll);
  }
  // Its height follows pageHeaderHeight.
  static Header page(std::function<QWidget*()> build) { return Header(std::move(build), 0, Mode::page); }
  static Header fromSlivers(std::function<HeaderSegments()> build) {
    Header header({}, 0, Mode::segments);
    header.buildSegments_ = std::move(build);
    return header;
  }
  HeaderSegments buildSegments() const { return buildSegments_ ? buildSegments_() : HeaderSegments{}; }

  QWidget* build() const { return build_ ? build_() : nullptr; }
  double height() const { return height_; }
  Mode mode() const { return mode_; }

 private:
  Header(std::function<QWidget*()> build, double height, Mode mode)
      : build_(std::move(build)), height_(height), mode_(mode) {}
  std::function<QWidget*()> build_;
  std::function<HeaderSegments()> buildSegments_;
  double height_;
  Mode mode_;
};

struct Footer {
  std::function<QWidget*()> build;
};

struct SideToolbar {
  std::function<QWidget*()> build;
};

// What a page asks of its right panel.
struct RightPanel {
  std::function<QWidget*()> build;
  double width = 500;
  QString title;
  std::optional<bool> isOpen;        // when the frame makes the state holder; absent: open
  RightPanelCubit* cubit = nullptr;  // the page's own holder; the frame then never closes it
  bool isEnabled = true;
};

// Where the panel goes for a content width: the reserved body width beside a docked panel,
// the shown width and how far a floating panel covers the body.
struct RightPanelPlacement {
  bool open = false;
  bool docked = false;
  double reservedWidth = 0;
  double shownWidth = 0;
  double overlap = 0;
  bool operator==(const RightPanelPlacement&) const = default;
};
// How far a floating header is pushed up after the content scrolled by `delta` to `offset`:
// it leaves with the content and comes back whole on any scroll towards the top.
double floatingHeaderShift(double shift, double delta, double offset, double height);

RightPanelPlacement rightPanelPlacement(double contentWidth, bool enabled, const RightPanelCubitState& state,
                                        double minPanelWidth);

class PageContentView : public QWidget {
  Q_OBJECT
 public:
  struct Parts {
    std::optional<Header> header;
    std::optional<RightPanel> rightPanel;
    std::optional<SideToolbar> leftToolbar;
    std::optional<SideToolbar> rightToolbar;
    std::optional<Footer> footer;
  };

  PageContentView(Body body, Parts parts, QString key, QWidget* parent = nullptr);
  ~PageContentView() override;
  // The view of a routed page, keyed by the route's page identity.
  static PageContentView* forRoute(Body body, const routing::RoutePath& route, Parts parts = {},
                                   QWidget* parent = nullptr);

  RightPanelCubit* rightPanelCubit() const { return cubit_; }
  const RightPanelPlacement& placement() const { return placement_; }
  QScrollArea* scrollArea() const { return scroll_; }
  QWidget* header() const { return header_; }
  // The pinned part of a segments header.
  QWidget* pinnedHeader() const { return pinned_; }
  RightPanelView* rightPanelView() const { return panel_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void relayout();
  void rebuildBody(double overlap);
  void placeFloatingHeader();
  void placePinnedHeader();

  Body body_;
  Parts parts_;
  std::unique_ptr<RightPanelCubit> ownCubit_;
  RightPanelCubit* cubit_ = nullptr;
  platform::Subscription cubitSubscription_;
  RightPanelPlacement placement_;
  QScrollArea* scroll_ = nullptr;
  QWidget* content_ = nullptr;
  QVBoxLayout* bodyColumn_ = nullptr;
  QPointer<QWidget> bodyWidget_;
  QWidget* dockSpacer_ = nullptr;
  RightPanelView* panel_ = nullptr;
  double builtOverlap_ = -1;
  QPointer<QWidget> header_;
  QWidget* headerSpacer_ = nullptr;
  QPointer<QWidget> pinned_;
  QWidget* pinnedSpacer_ = nullptr;
  double headerShift_ = 0;
  int lastOffset_ = 0;
};

}  // namespace varnook
