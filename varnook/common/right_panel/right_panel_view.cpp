#include "varnook/common/right_panel/right_panel_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "ostrel_ui_kit/components/toolbar/ui_kit_web_toolbar_buttons.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"

namespace varnook {

namespace {

using ostrel_ui_kit::UIKitColor;

constexpr double kBlurSigma = 10;
constexpr int kShadowBlur = 24;

// One horizontal box pass of radius r over premultiplied ARGB rows.
void boxPass(QImage& image, int r) {
  const int w = image.width();
  const int h = image.height();
  std::vector<int> acc(4);
  std::vector<QRgb> row(static_cast<std::size_t>(w));
  for (int y = 0; y < h; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    std::copy(line, line + w, row.begin());
    long a = 0, rr = 0, g = 0, b = 0;
    const int window = 2 * r + 1;
    auto at = [&](int x) { return row[static_cast<std::size_t>(std::clamp(x, 0, w - 1))]; };
    for (int x = -r; x <= r; ++x) {
      const QRgb p = at(x);
      a += qAlpha(p), rr += qRed(p), g += qGreen(p), b += qBlue(p);
    }
    for (int x = 0; x < w; ++x) {
      line[x] = qRgba(static_cast<int>(rr / window), static_cast<int>(g / window), static_cast<int>(b / window),
                      static_cast<int>(a / window));
      const QRgb out = at(x - r);
      const QRgb in = at(x + r + 1);
      a += qAlpha(in) - qAlpha(out), rr += qRed(in) - qRed(out), g += qGreen(in) - qGreen(out),
          b += qBlue(in) - qBlue(out);
    }
  }
}

QImage transposed(const QImage& image) { return image.transformed(QTransform(0, 1, 1, 0, 0, 0)); }

}  // namespace

QImage rightPanelBackdropBlur(const QImage& source, double sigma) {
  if (source.isNull() || !(sigma > 0) || !std::isfinite(sigma)) return source;
  // Blurring a quarter-size copy looks the same at this radius and costs a sixteenth.
  const double factor = sigma >= 4 ? 4 : 1;
  QImage image = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const QSize full = image.size();
  if (factor > 1) {
    image = image.scaled(std::max(1, qRound(full.width() / factor)), std::max(1, qRound(full.height() / factor)),
                         Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }
  const double s = sigma / factor;
  // Three box passes of this radius have about the variance of the Gaussian.
  const int r = std::max(1, static_cast<int>(std::lround(std::sqrt(12 * s * s / 3 + 1) / 2)));
  for (int pass = 0; pass < 3; ++pass) boxPass(image, r);
  image = transposed(image);
  for (int pass = 0; pass < 3; ++pass) boxPass(image, r);
  image = transposed(image);
  if (factor > 1) image = image.scaled(full, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return image;
}

RightPanelDragHandle::RightPanelDragHandle(RightPanelCubit* cubit, QWidget* parent)
    : QWidget(parent), cubit_(cubit), alive_(cubit ? cubit->aliveToken() : platform::AliveToken()) {
  setObjectName("jx-right-panel-drag-handle");
  setCursor(Qt::SizeHorCursor);
}

void RightPanelDragHandle::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) lastX_ = event->globalPosition().x();
  event->accept();
}

void RightPanelDragHandle::mouseMoveEvent(QMouseEvent* event) {
  if (!lastX_) return;
  const double x = event->globalPosition().x();
  const double delta = -(x - *lastX_);
  lastX_ = x;
  if (alive_ && cubit_ && !cubit_->isClosed()) cubit_->onChangeWidth(delta);
}

void RightPanelDragHandle::mouseReleaseEvent(QMouseEvent*) { lastX_.reset(); }

namespace {

// The floating panel's shadow: black at 10 % fading out over 24 pixels around the panel.
class PanelShadow : public QWidget {
 public:
  explicit PanelShadow(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setObjectName("jx-right-panel-shadow");
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect box = rect().adjusted(kShadowBlur, kShadowBlur, -kShadowBlur, -kShadowBlur);
    p.setClipRegion(QRegion(rect()).subtracted(QRegion(box)));
    p.setPen(Qt::NoPen);
    // Nested outlines, each adding a little black, fall off linearly to nothing 24 pixels out
    // from about 10 % at the panel's edge.
    p.setBrush(QColor(0, 0, 0, 1));
    for (int i = kShadowBlur; i > 0; --i) p.drawRoundedRect(QRectF(box).adjusted(-i, -i, i, i), i, i);
  }
};

}  // namespace

RightPanelView::RightPanelView(RightPanelCubit* cubit, QWidget* child, QString title, QWidget* parent)
    : QWidget(parent), cubit_(cubit) {
  setObjectName("jx-page-right-panel");
  setAccessibleName(title);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  if (child) {
    child->setParent(this);
    column->addWidget(child, 1);
  }
  handle_ = new RightPanelDragHandle(cubit, this);
  if (parent) shadow_ = new PanelShadow(parent);
  if (cubit_) subscription_ = cubit_->listen([this](const RightPanelCubitState&) { update(); });
  setDocked(true);
}

QRgb RightPanelView::fillColor() const {
  const QRgb canvas = UIKitColor::getWebCanvasColor(this);
  return docked_ ? canvas : ostrel_ui_kit::osWithAlpha(canvas, 0.8);
}

void RightPanelView::setDocked(bool docked) {
  docked_ = docked;
  if (shadow_) shadow_->setVisible(!docked_ && isVisible());
  placeShadow();
  update();
}

void RightPanelView::placeShadow() {
  if (!shadow_) return;
  shadow_->setGeometry(geometry().adjusted(-kShadowBlur, -kShadowBlur, kShadowBlur, kShadowBlur));
  shadow_->stackUnder(this);
}

void RightPanelView::resizeEvent(QResizeEvent*) {
  handle_->setGeometry(2, 0, 4, height());
  handle_->raise();
  placeShadow();
}

void RightPanelView::moveEvent(QMoveEvent*) { placeShadow(); }

void RightPanelView::hideEvent(QHideEvent*) {
  if (shadow_) shadow_->hide();
}

void RightPanelView::showEvent(QShowEvent*) {
  if (shadow_) shadow_->setVisible(!docked_);
  placeShadow();
}

void RightPanelView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (!docked_ && backdrop_) {
    const QImage behind = backdrop_(geometry());
    if (!behind.isNull()) p.drawImage(rect(), rightPanelBackdropBlur(behind, kBlurSigma));
  }
  p.fillRect(rect(), QColor::fromRgba(fillColor()));
  if (docked_) {
    const QColor border = QColor::fromRgba(UIKitColor::getWebBorderColor(this));
    p.fillRect(QRect(0, 0, 1, height()), border);
    p.fillRect(QRect(0, height() - 1, width(), 1), border);
  }
}

RightToolbarVerticalTabs::RightToolbarVerticalTabs(RightToolbarTabs tabs, QWidget* parent) : QWidget(parent) {
  setObjectName("jx-right-toolbar-vertical-tabs");
  setFixedWidth(50);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(1, 0, 0, 1);
  column->setSpacing(0);
  column->setAlignment(Qt::AlignTop);
  setTabs(std::move(tabs));
}

void RightToolbarVerticalTabs::setTabs(RightToolbarTabs tabs) {
  if (tabs && tabs == tabs_) {
    rebuild();
    return;
  }
  tabs_ = tabs ? std::move(tabs) : std::make_shared<const std::vector<RightToolbarTabConfig>>();
  std::vector<bool> flags;
  for (const auto& t : *tabs_) flags.push_back(t.isSelected);
  selection_.reset(flags);
  rebuild();
}

QWidget* RightToolbarVerticalTabs::tab(int index) const {
  return index >= 0 && index < static_cast<int>(buttons_.size()) ? buttons_[static_cast<std::size_t>(index)].data()
                                                                 : nullptr;
}

QString RightToolbarVerticalTabs::tooltipOf(int index) const {
  if (index < 0 || index >= static_cast<int>(tabs_->size())) return {};
  return index == selectedIndex() ? QStringLiteral("Hide panel") : (*tabs_)[static_cast<std::size_t>(index)].label;
}

void RightToolbarVerticalTabs::press(int index) {
  selection_.press(index);
  // A copy: the tap may hand over a new tab list and so rebuild the strip.
  auto onTap = (*tabs_)[static_cast<std::size_t>(index)].onTap;
  rebuild();
  if (onTap) onTap();
}

void RightToolbarVerticalTabs::rebuild() {
  for (auto& b : buttons_) {
    if (b) {
      b->hide();
      b->deleteLater();
    }
  }
  buttons_.clear();
  for (int i = 0; i < static_cast<int>(tabs_->size()); ++i) {
    const auto& t = (*tabs_)[static_cast<std::size_t>(i)];
    ostrel_ui_kit::UIKitWebToolbarIconToggleButton::Config c;
    c.activeIcon = t.selectedIcon;
    c.inactiveIcon = t.icon;
    c.active = i == selectedIndex();
    c.radius = 0;
    c.width = 51;
    c.height = 51;
    c.iconColor = t.color;
    c.tooltip = tooltipOf(i);
    c.action = [this, i] {
      // Later: the press may rebuild this strip, taking the pressed button with it.
      QMetaObject::invokeMethod(this, [this, i] { press(i); }, Qt::QueuedConnection);
    };
    auto* button = new ostrel_ui_kit::UIKitWebToolbarIconToggleButton(c, this);
    button->setObjectName(t.key.isEmpty() ? QStringLiteral("jx-right-toolbar-tab-%1").arg(i) : t.key);
    layout()->addWidget(button);
    buttons_.emplace_back(button);
  }
}

void RightToolbarVerticalTabs::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor::fromRgba(UIKitColor::getAppToolbarColor(this)));
  const QColor border = QColor::fromRgba(UIKitColor::getWebBorderColor(this));
  p.fillRect(QRect(0, 0, 1, height()), border);
  p.fillRect(QRect(0, height() - 1, width(), 1), border);
}

}  // namespace varnook
