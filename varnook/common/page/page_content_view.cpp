#include "varnook/common/page/page_content_view.h"

#include <QHBoxLayout>
#include <QMetaObject>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "varnook/common/right_panel/right_panel_view.h"
#include "varnook/routing/route_path.h"

namespace varnook {

namespace {

// Body width kept beside a docked panel.
constexpr double kReservedContentWidth = 600;
constexpr int kSideToolbarWidth = 51;

int px(double v) { return static_cast<int>(std::lround(std::isfinite(v) ? v : 0)); }

}  // namespace

Body Body::fromWidget(std::function<QWidget*()> build, bool fillRemaining, double maxWidth) {
  Body body;
  body.build_ = [b = std::move(build)](double) { return b ? b() : nullptr; };
  body.fillRemaining_ = fillRemaining;
  body.maxWidth_ = maxWidth;
  return body;
}

Body Body::fromWidgetResponsiveToPanelOverlap(std::function<QWidget*(double)> build) {
  Body body;
  body.build_ = std::move(build);
  body.passesOverlap_ = true;
  return body;
}

double bodyInset(double width, double maxWidth) {
  if (!std::isfinite(width) || std::isnan(maxWidth) || std::isinf(maxWidth)) return 0;
  return std::max((width - maxWidth) / 2, 0.0);
}

double pageHeaderHeight(double width, double windowHeight, bool textEnlarged) {
  const bool wide = std::isnan(width) || width >= 840;
  return wide && windowHeight < 900 && !textEnlarged ? 192 : 256;
}

RightPanelPlacement rightPanelPlacement(double contentWidth, bool enabled, const RightPanelCubitState& state,
                                        double minPanelWidth) {
  RightPanelPlacement p;
  const double w = std::isfinite(contentWidth) ? std::max(contentWidth, 0.0) : 0;
  p.open = enabled && !state.isClosed;
  p.docked = p.open && w >= minPanelWidth + kReservedContentWidth;
  p.reservedWidth = p.docked ? kReservedContentWidth : 0;
  const double largest = p.docked ? std::max(w - kReservedContentWidth, 0.0) : w;
  p.shownWidth = p.open ? std::clamp(std::isfinite(state.panelWidth) ? state.panelWidth : 0, 0.0, largest) : 0;
  p.overlap = p.open && !p.docked ? p.shownWidth : 0;
  return p;
}

PageContentView::PageContentView(Body body, Parts parts, QString key, QWidget* parent)
    : QWidget(parent), body_(std::move(body)), parts_(std::move(parts)) {
  setObjectName(key);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* row = new QHBoxLayout();
  row->setSpacing(0);
  column->addLayout(row, 1);

  auto sideColumn = [&](const std::optional<SideToolbar>& side, const char* name) {
    if (!side || !side->build) return;
    if (QWidget* child = side->build()) {
      child->setParent(this);
      child->setObjectName(child->objectName().isEmpty() ? QString::fromLatin1(name) : child->objectName());
      child->setFixedWidth(kSideToolbarWidth);
      row->addWidget(child);
    }
  };
  sideColumn(parts_.leftToolbar, "jx-page-left-toolbar");

  auto* middle = new QVBoxLayout();
  middle->setSpacing(0);
  row->addLayout(middle, 1);
  scroll_ = new QScrollArea(this);
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  middle->addWidget(scroll_, 1);
  sideColumn(parts_.rightToolbar, "jx-page-right-toolbar");

  content_ = new QWidget(scroll_);
  auto* segments = new QVBoxLayout(content_);
  segments->setContentsMargins(0, 0, 0, 0);
  segments->setSpacing(0);
  if (parts_.header && parts_.header->mode() == Header::Mode::segments) {
    const HeaderSegments built = parts_.header->buildSegments();
    if (built.scrolling) {
      header_ = built.scrolling;
      built.scrolling->setParent(content_);
      segments->addWidget(built.scrolling);
    }
    if (built.pinned) {
      // Drawn over the viewport at its place in the content, never above the viewport's top.
      pinned_ = built.pinned;
      pinned_->setParent(scroll_->viewport());
      pinnedSpacer_ = new QWidget(content_);
      segments->addWidget(pinnedSpacer_);
      scroll_->viewport()->installEventFilter(this);
      content_->installEventFilter(this);
      connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int) { placePinnedHeader(); });
    }
  } else if (parts_.header) {
    if (QWidget* header = parts_.header->build()) {
      header_ = header;
      if (parts_.header->mode() == Header::Mode::ignoresScroll) {
        // Pinned: the body scrolls underneath it.
        header->setParent(this);
        header->setFixedHeight(std::max(0, px(parts_.header->height())));
        middle->insertWidget(0, header);
      } else {
        // Floating over the top of the scroll view; a spacer of its height starts the content.
        header->setParent(scroll_->viewport());
        // The header's height follows the scroll view's width.
        scroll_->viewport()->installEventFilter(this);
        headerSpacer_ = new QWidget(content_);
        segments->addWidget(headerSpacer_);
        connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int offset) {
          headerShift_ = floatingHeaderShift(headerShift_, offset - lastOffset_, offset, header_->height());
          lastOffset_ = offset;
          header_->move(0, -px(headerShift_));
        });
      }
    }
  }
  auto* bodyRow = new QHBoxLayout();
  bodyRow->setSpacing(0);
  bodyColumn_ = new QVBoxLayout();
  bodyColumn_->setSpacing(0);
  bodyRow->addLayout(bodyColumn_, 1);
  dockSpacer_ = new QWidget(content_);
  dockSpacer_->setFixedWidth(0);
  bodyRow->addWidget(dockSpacer_);
  segments->addLayout(bodyRow, body_.fillRemaining() ? 1 : 0);
  if (!body_.fillRemaining()) segments->addStretch(1);
  scroll_->setWidget(content_);

  if (parts_.footer && parts_.footer->build) {
    if (QWidget* footer = parts_.footer->build()) {
      footer->setParent(this);
      column->addWidget(footer);
    }
  }

  const bool enabledPanel = parts_.rightPanel && parts_.rightPanel->isEnabled;
  if (parts_.rightPanel && parts_.rightPanel->cubit) {
    cubit_ = parts_.rightPanel->cubit;
  } else {
    const bool open = !parts_.rightPanel || parts_.rightPanel->isOpen.value_or(true);
    const double width = parts_.rightPanel ? parts_.rightPanel->width : 0;
    ownCubit_ = RightPanelCubit::withLimitsFromConstraints(this->width(), open, width);
    cubit_ = ownCubit_.get();
  }
  if (enabledPanel && parts_.rightPanel->build) {
    auto* panel = new RightPanelView(cubit_, parts_.rightPanel->build(), parts_.rightPanel->title, this);
    // Floating, the panel shows the body behind it blurred.
    panel->setBackdropSource([this](const QRect& area) {
      QWidget* viewport = scroll_->viewport();
      const QRect inViewport(viewport->mapFrom(this, area.topLeft()), area.size());
      return viewport->grab(inViewport).toImage();
    });
    panel->hide();
    panel_ = panel;
  }
  cubitSubscription_ = cubit_->listen([this](const RightPanelCubitState&) { relayout(); });
  rebuildBody(0);
}

PageContentView::~PageContentView() {
  cubitSubscription_.cancel();
  if (ownCubit_) ownCubit_->close();
}

PageContentView* PageContentView::forRoute(Body body, const routing::RoutePath& route, Parts parts, QWidget* parent) {
  return new PageContentView(std::move(body), std::move(parts), QString::fromStdString(route.pageIdentity().text()),
                             parent);
}

void PageContentView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  relayout();
}

void PageContentView::rebuildBody(double overlap) {
  if (builtOverlap_ == overlap) return;
  builtOverlap_ = overlap;
  if (bodyWidget_) bodyWidget_->deleteLater();
  bodyWidget_ = body_.build(overlap);
  if (bodyWidget_) {
    bodyWidget_->setParent(content_);
    bodyColumn_->addWidget(bodyWidget_, 1);
  }
}

double floatingHeaderShift(double shift, double delta, double offset, double height) {
  const double h = std::isfinite(height) ? std::max(height, 0.0) : 0;
  if (!std::isfinite(delta) || !std::isfinite(offset) || offset <= 0) return 0;
  // Any move towards the top brings the whole header back.
  if (delta < 0) return 0;
  return std::clamp(shift + delta, 0.0, h);
}

bool PageContentView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == scroll_->viewport() && event->type() == QEvent::Resize) {
    placeFloatingHeader();
    placePinnedHeader();
  }
  if (watched == content_ && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)) {
    placePinnedHeader();
  }
  return QWidget::eventFilter(watched, event);
}

void PageContentView::placePinnedHeader() {
  if (!pinned_ || !pinnedSpacer_) return;
  const int w = scroll_->viewport()->width();
  const int h = pinned_->hasHeightForWidth() ? pinned_->heightForWidth(w) : pinned_->sizeHint().height();
  if (pinnedSpacer_->height() != h) pinnedSpacer_->setFixedHeight(std::max(0, h));
  const int y = std::max(0, pinnedSpacer_->y() - scroll_->verticalScrollBar()->value());
  pinned_->setGeometry(0, y, w, std::max(0, h));
  pinned_->raise();
}

void PageContentView::placeFloatingHeader() {
  if (!header_ || !headerSpacer_) return;
  const double height = parts_.header->mode() == Header::Mode::page
                            ? pageHeaderHeight(scroll_->viewport()->width(), window() ? window()->height() : 0, false)
                            : parts_.header->height();
  const int h = std::max(0, px(height));
  headerSpacer_->setFixedHeight(h);
  header_->setGeometry(0, -px(headerShift_), scroll_->viewport()->width(), h);
  header_->raise();
}

void PageContentView::relayout() {
  placeFloatingHeader();
  const bool enabled = parts_.rightPanel && parts_.rightPanel->isEnabled;
  const double w = scroll_->viewport()->width();
  placement_ = rightPanelPlacement(w, enabled, cubit_->state(), cubit_->minPanelWidth);
  dockSpacer_->setFixedWidth(placement_.docked ? px(placement_.shownWidth) : 0);
  const double bodyWidth = w - (placement_.docked ? placement_.shownWidth : 0);
  const int inset = px(bodyInset(bodyWidth, body_.maxWidth()));
  bodyColumn_->setContentsMargins(inset, 0, inset, 0);
  if (body_.passesOverlap()) rebuildBody(placement_.overlap);
  if (panel_) {
    panel_->setVisible(placement_.open && placement_.shownWidth > 0);
    const QRect area = scroll_->geometry();
    panel_->setGeometry(area.right() + 1 - px(placement_.shownWidth), area.top(), px(placement_.shownWidth),
                        area.height());
    panel_->setDocked(placement_.docked);
    panel_->raise();
  }
  if (enabled) {
    // After this layout, as a drag or resize may otherwise feed back into the same pass.
    const double reserved = placement_.reservedWidth;
    QMetaObject::invokeMethod(
        this,
        [this, w, reserved, alive = cubit_->aliveToken()] {
          if (alive && !cubit_->isClosed()) cubit_->updateLimitsFromConstraints(w, reserved);
        },
        Qt::QueuedConnection);
  }
}

}  // namespace varnook
