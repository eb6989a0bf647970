#include "ostrel_ui_kit/components/tabs/ui_kit_tabs.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>

#include "ostrel_ui_kit/components/buttons/ui_kit_button_variants.h"
#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/components/common/os_motion.h"
#include "ostrel_ui_kit/components/common/os_route.h"
#include "ostrel_ui_kit/components/common/os_text_line.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"

namespace ostrel_ui_kit {
namespace {

constexpr double kIndicatorWeight = 3;

// One tab of the strip: optional icon, an 8 px gap (kept without an icon) and the label.
class OsTabButton : public QWidget {
 public:
  OsTabButton(const OsTabConfig& tab, std::function<void()> onTap) : tab_(tab), onTap_(std::move(onTap)) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(16, 8, 16, 8 + kIndicatorWeight);
    h->setSpacing(0);
    h->addStretch(1);
    if (tab.icon || tab.selectedIcon) {
      icon_ = new OsIconView(tab.icon.value_or(*tab.selectedIcon), 16, 0);
      h->addWidget(icon_);
    }
    h->addSpacing(8);
    label_ = new OsTextLine(tab.label.toUpper(), UIKitTheme::osLabelSmall(), 0);
    h->addWidget(label_);
    h->addStretch(1);
    setAccessibleName(tab.label);
  }
  void apply(bool selected) {
    if (icon_) {
      const auto& icon = selected && tab_.selectedIcon ? *tab_.selectedIcon : tab_.icon.value_or(*tab_.selectedIcon);
      icon_->setIcon(icon);
      icon_->setColor(selected ? tab_.selectedIconColor.value_or(OstrelTokenTheme::of(this).brandText)
                               : tab_.iconColor.value_or(UIKitColor::getTextColorL600D400(this)));
    }
    label_->setColor(selected ? UIKitColor::getTextColor(this) : UIKitColor::getTextColorL600D400(this));
  }
  OsIconView* icon() const { return icon_; }

 protected:
  void mousePressEvent(QMouseEvent* e) override { e->accept(); }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) osCallSafely(onTap_);
  }
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space) {
      osCallSafely(onTap_);
      return;
    }
    QWidget::keyPressEvent(e);
  }

 private:
  OsTabConfig tab_;
  std::function<void()> onTap_;
  OsIconView* icon_ = nullptr;
  OsTextLine* label_ = nullptr;
};

QRectF lerpRect(const QRectF& a, const QRectF& b, double t) {
  if (a.isNull()) return b;
  return QRectF(a.x() + (b.x() - a.x()) * t, a.y() + (b.y() - a.y()) * t, a.width() + (b.width() - a.width()) * t,
                a.height() + (b.height() - a.height()) * t);
}

}  // namespace

// The row of tabs with the sliding indicator under the selected one.
class OsTabStrip : public QWidget {
 public:
  explicit OsTabStrip(OsTabs* owner) : owner_(owner) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    const QRectF r = owner_->indicatorRect();
    if (r.isEmpty()) return;
    QPainter(this).fillRect(r, QColor::fromRgba(owner_->indicatorColor()));
  }

 private:
  OsTabs* owner_;
};

// ---- desktop tabs ----

OsTabs::OsTabs(Config config, QWidget* parent) : QWidget(parent), config_(std::move(config)) {
  const int n = static_cast<int>(config_.tabs.size());
  index_ = n == 0 ? 0 : std::clamp(config_.selectedIndex, 0, n - 1);
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(0);
  strip_ = new OsTabStrip(this);
  auto* row = new QHBoxLayout(strip_);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  if (config_.alignment == OsTabAlignment::startOffset) row->addSpacing(52);
  if (config_.alignment == OsTabAlignment::center) row->addStretch(1);
  stack_ = new QStackedWidget;
  for (int i = 0; i < n; ++i) {
    auto& tab = config_.tabs[static_cast<size_t>(i)];
    auto* button = new OsTabButton(tab, [this, i] { selectTab(i); });
    tabs_.push_back(button);
    row->addWidget(button, config_.alignment == OsTabAlignment::fill ? 1 : 0);
    stack_->addWidget(tab.content ? tab.content : new QWidget);
    tab.content = nullptr;  // owned by the stack now
  }
  if (config_.alignment != OsTabAlignment::fill) row->addStretch(1);
  if (config_.alignment == OsTabAlignment::fill) {
    v->addWidget(strip_);
  } else {
    scroll_ = new QScrollArea;
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setWidgetResizable(true);
    scroll_->setWidget(strip_);
    scroll_->setFixedHeight(strip_->sizeHint().height());
    scroll_->viewport()->setAutoFillBackground(false);
    strip_->setAutoFillBackground(false);
    v->addWidget(scroll_);
  }
  v->addWidget(stack_, 1);
  if (n > 0) stack_->setCurrentIndex(index_);
  slide_ = new QVariantAnimation(this);
  slide_->setStartValue(0.0);
  slide_->setEndValue(1.0);
  slide_->setDuration(300);
  slide_->setEasingCurve(QEasingCurve::OutCubic);
  connect(slide_, &QVariantAnimation::valueChanged, this, [this](const QVariant& t) {
    slideT_ = t.toDouble();
    strip_->update();
  });
  connect(&OstrelTokenTheme::instance(), &OstrelTokenTheme::changed, this, [this] { refreshTabs(); });
  refreshTabs();
}

bool OsTabs::isScrollable() const { return scroll_ != nullptr; }

QWidget* OsTabs::tabWidget(int index) const {
  return index >= 0 && index < static_cast<int>(tabs_.size()) ? tabs_[static_cast<size_t>(index)] : nullptr;
}

QRgb OsTabs::indicatorColor() const { return config_.indicatorColor.value_or(OstrelTokenTheme::of(this).brand); }

QRectF OsTabs::indicatorRect() const {
  QWidget* tab = tabWidget(index_);
  if (!tab) return {};
  const QRect g = tab->geometry();
  const QRectF to(g.left(), g.bottom() + 1 - kIndicatorWeight, g.width(), kIndicatorWeight);
  return slideT_ >= 1 ? to : lerpRect(indicatorFrom_, to, slideT_);
}

void OsTabs::refreshTabs() {
  for (size_t i = 0; i < tabs_.size(); ++i) static_cast<OsTabButton*>(tabs_[i])->apply(static_cast<int>(i) == index_);
  strip_->update();
}

void OsTabs::changeTo(int index, bool animate) {
  const int n = static_cast<int>(tabs_.size());
  if (n == 0) return;
  index = std::clamp(index, 0, n - 1);
  if (index == index_) return;
  indicatorFrom_ = indicatorRect();
  index_ = index;
  stack_->setCurrentIndex(index_);
  refreshTabs();
  if (scroll_) scroll_->ensureWidgetVisible(tabs_[static_cast<size_t>(index_)], 0, 0);
  if (animate && !OsMotion::reduced() && isVisible()) {
    slideT_ = 0;
    slide_->stop();
    slide_->start();
  } else {
    slideT_ = 1;
  }
  if (config_.onTabChanged) osCallSafely([&] { config_.onTabChanged(index_); });
}

void OsTabs::setSelectedIndex(int index) {
  if (index == config_.selectedIndex) return;
  config_.selectedIndex = index;
  changeTo(index, true);
}

void OsTabs::selectTab(int index) { changeTo(index, true); }

// ---- pill tab bar ----

UIKitTabBar::UIKitTabBar(Config config, QWidget* parent) : QWidget(parent), config_(std::move(config)) {
  setFixedHeight(71);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setCursor(Qt::PointingHandCursor);
  osFollowTheme(this);
}

void UIKitTabBar::setCurrentIndex(int index) {
  if (config_.tabs.isEmpty()) return;
  index = std::clamp(index, 0, static_cast<int>(config_.tabs.size()) - 1);
  if (index == index_) return;
  index_ = index;
  update();
}

QRgb UIKitTabBar::boxColor() const { return UIKitTheme::isDarkMode(this) ? 0xFF141821 : 0xFFE6E8ED; }
QRgb UIKitTabBar::selectedLabelColor() const { return config_.labelColor.value_or(0xFF141821); }
QRgb UIKitTabBar::unselectedLabelColor() const {
  return config_.unselectedLabelColor.value_or(osWithAlpha(UIKitColor::getTextColor(this), 0.25));
}

QRectF UIKitTabBar::tabRect(int index) const {
  const int n = static_cast<int>(config_.tabs.size());
  if (n == 0 || index < 0 || index >= n) return {};
  const QRectF inner = QRectF(16, 16, width() - 32, 35).adjusted(4, 4, -4, -4);
  const double w = inner.width() / n;
  return QRectF(inner.left() + w * index, inner.top(), w, inner.height());
}

void UIKitTabBar::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF box(16, 16, width() - 32, 35);
  p.setPen(QPen(QColor::fromRgba(UIKitColor::getWebBorderColor(this)), 1));
  p.setBrush(QColor::fromRgba(boxColor()));
  p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), box.height() / 2, box.height() / 2);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  const QRectF sel = tabRect(index_);
  if (!sel.isEmpty()) p.drawRoundedRect(sel, sel.height() / 2, sel.height() / 2);
  p.setFont(UIKitTheme::osLabelMedium().toFont());
  for (int i = 0; i < config_.tabs.size(); ++i) {
    p.setPen(QColor::fromRgba(i == index_ ? selectedLabelColor() : unselectedLabelColor()));
    const QRectF r = tabRect(i);
    p.drawText(r, Qt::AlignCenter, p.fontMetrics().elidedText(UIKitTabPage::tabLabel(config_.tabs[i]), Qt::ElideRight,
                                                               qFloor(r.width())));
  }
}

void UIKitTabBar::mousePressEvent(QMouseEvent* e) { e->accept(); }

void UIKitTabBar::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  for (int i = 0; i < config_.tabs.size(); ++i) {
    if (tabRect(i).contains(e->position())) {
      setCurrentIndex(i);
      if (config_.onTap) osCallSafely([&] { config_.onTap(i); });
      return;
    }
  }
}

// ---- tab page ----

UIKitTabPage::UIKitTabPage(Config config, QWidget* parent) : QWidget(parent), config_(std::move(config)) {
  auto* v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(0);
  auto* header = new QWidget;
  header->setAutoFillBackground(true);
  QPalette pal = header->palette();
  pal.setColor(QPalette::Window, QColor::fromRgba(config_.headerColor));
  header->setPalette(pal);
  auto* hv = new QVBoxLayout(header);
  hv->setContentsMargins(0, 0, 0, 0);
  hv->setSpacing(0);
  auto* appBar = new QWidget;
  appBar->setFixedHeight(qRound(topOffset()));
  auto* ah = new QHBoxLayout(appBar);
  ah->setContentsMargins(4, 0, 4, 0);
  if (config_.leadingButton) {
    back_ = nullptr;
    ah->addWidget(config_.leadingButton, 0, Qt::AlignVCenter);
    config_.leadingButton = nullptr;
  } else if (!config_.compactHeader) {
    back_ = new UIKitButtonTypeIcon(
        {.icon = new OsIconView(UIKitIcon::fromCodePoint(61536, UIKitIconFamily::light), 20,
                                UIKitColor::getTextColor(parent)),
         .tooltip = QString(),
         .action =
             [this] {
               if (config_.onBack) {
                 config_.onBack();
               } else if (QPointer<QWidget> route = osRouteOf(this)) {
                 osMarkRouteClosing(route);
                 route->close();
               }
             },
         .width = 48,
         .height = 48});
    back_->setObjectName("tab-page-back");
    ah->addWidget(back_, 0, Qt::AlignVCenter);
  }
  ah->addStretch(1);
  hv->addWidget(appBar);
  if (config_.headerBlock) {
    config_.headerBlock->setFixedHeight(qRound(std::max(0.0, config_.headerExtent)));
    hv->addWidget(config_.headerBlock);
    config_.headerBlock = nullptr;
  }
  bar_ = new UIKitTabBar({.tabs = config_.tabs,
                          .labelColor = config_.labelColor,
                          .unselectedLabelColor = config_.unselectedLabelColor,
                          .onTap = [this](int i) { setCurrentIndex(i); }});
  hv->addWidget(bar_);
  v->addWidget(header);
  stack_ = new QStackedWidget;
  for (QWidget* view : config_.views) {
    stack_->addWidget(view ? view : new QWidget);
    if (view) view->installEventFilter(this);
  }
  config_.views.clear();
  v->addWidget(stack_, 1);
}

void UIKitTabPage::setCurrentIndex(int index) {
  const int n = stack_->count();
  if (n == 0) return;
  index_ = std::clamp(index, 0, n - 1);
  stack_->setCurrentIndex(index_);
  bar_->setCurrentIndex(index_);
}

bool UIKitTabPage::eventFilter(QObject* watched, QEvent* e) {
  // A horizontal swipe over a view moves to the neighbouring tab.
  if (e->type() == QEvent::MouseButtonPress) {
    swipeFrom_ = static_cast<QMouseEvent*>(e)->globalPosition();
  } else if (e->type() == QEvent::MouseButtonRelease && swipeFrom_) {
    const QPointF d = static_cast<QMouseEvent*>(e)->globalPosition() - *swipeFrom_;
    swipeFrom_.reset();
    if (std::abs(d.x()) > 60 && std::abs(d.x()) > 2 * std::abs(d.y())) setCurrentIndex(index_ + (d.x() < 0 ? 1 : -1));
  }
  return QWidget::eventFilter(watched, e);
}

}  // namespace ostrel_ui_kit
