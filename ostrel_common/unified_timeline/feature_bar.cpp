#include "ostrel_common/unified_timeline/feature_bar.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <cmath>

#include "ostrel_common/playback_controls/playback_controls.h"
#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"

namespace ostrel_common {

using namespace ostrel_ui_kit;

namespace {
constexpr QRgb kAccent = 0xFFA422E1;
UIKitIcon icon(const char* name) { return UIKitIconFromString::get(QString::fromLatin1(name)); }
}  // namespace

QString shortLabel(FrameNavigationStrategyType type) {
  switch (type) {
    case FrameNavigationStrategyType::reset: return QStringLiteral("reset");
    case FrameNavigationStrategyType::relative: return QStringLiteral("rel.");
    case FrameNavigationStrategyType::absolute: return QStringLiteral("abs.");
  }
  return {};
}

QString description(FrameNavigationStrategyType type) {
  switch (type) {
    case FrameNavigationStrategyType::reset: return QStringLiteral("hide non-selected frames");
    case FrameNavigationStrategyType::relative: return QStringLiteral("switch other visible frames while navigating");
    case FrameNavigationStrategyType::absolute: return QStringLiteral("keep showing visible frames");
  }
  return {};
}

ToggleIconButton::ToggleIconButton(UIKitIcon activeIcon, UIKitIcon inactiveIcon, std::function<void()> onPressed,
                                   bool isActive, const QString& tooltip, QWidget* parent)
    : QWidget(parent),
      activeIcon_(std::move(activeIcon)),
      inactiveIcon_(std::move(inactiveIcon)),
      onPressed_(std::move(onPressed)),
      active_(isActive) {
  setFixedSize(30, 30);
  setToolTip(tooltip);
  if (onPressed_) setCursor(Qt::PointingHandCursor);
}

QRgb ToggleIconButton::shownColor() const {
  if (!onPressed_) {
    QColor c = QColor::fromRgba(UIKitColor::getTextColor(this));
    c.setAlphaF(0.3f);
    return c.rgba();
  }
  return active_ ? kAccent : UIKitColor::getTextColor(this);
}

void ToggleIconButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  paintUIKitIcon(p, QRectF((30 - 12.8) / 2, (30 - 12.8) / 2, 12.8, 12.8), shownIcon(), shownColor());
}

void ToggleIconButton::mouseReleaseEvent(QMouseEvent* e) {
  if (onPressed_ && rect().contains(e->position().toPoint())) onPressed_();
}

TimelineFeatureBar::TimelineFeatureBar(Params params, QWidget* parent) : QWidget(parent) {
  const auto& c = params.config;
  if (!c.showCameraLockToggle && !c.showViewModeToggle && !c.showNavigationStrategySelector) {
    setFixedSize(0, 0);
    return;
  }
  setFixedSize(100, static_cast<int>(params.height));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(16, 16, 16, 16);
  auto* icons = new QHBoxLayout;
  icons->setSpacing(0);
  if (c.showCameraLockToggle && params.has3dData) {
    camera_ = new ToggleIconButton(icon("solidLock"), icon("lightLockOpen"),
                                   params.hasSelectedFrame ? params.onToggleCameraLock : std::function<void()>(),
                                   params.hasSelectedFrame && params.isCameraLockedToFrame,
                                   params.isCameraLockedToFrame ? QStringLiteral("Unlock camera from frame")
                                                                : QStringLiteral("Lock camera to frame"),
                                   this);
    icons->addWidget(camera_);
  }
  if (c.showViewModeToggle && params.has3dData) {
    const QString tooltip = params.isMapMode       ? QStringLiteral("Single frame")
                            : params.hasHiddenFrames ? QStringLiteral("All frames")
                                                     : QStringLiteral("Map view");
    viewMode_ = new ToggleIconButton(icon(params.isMapMode ? "solidMapLocationDot" : "solidEye"), icon("lightEyeSlash"),
                                     params.onShowAllFrames, params.hasHiddenFrames ? params.isMapMode : true, tooltip, this);
    icons->addWidget(viewMode_);
  }
  icons->addStretch(1);
  column->addLayout(icons);
  if (c.showNavigationStrategySelector) {
    strategy_ = new QComboBox(this);
    strategy_->setFocusPolicy(Qt::NoFocus);
    strategy_->setFrame(false);
    for (auto type : {FrameNavigationStrategyType::reset, FrameNavigationStrategyType::relative,
                      FrameNavigationStrategyType::absolute}) {
      strategy_->addItem(QStringLiteral("Nav: ") + shortLabel(type), static_cast<int>(type));
      strategy_->setItemData(strategy_->count() - 1, QStringLiteral("When switching frames: ") + description(type),
                             Qt::ToolTipRole);
    }
    strategy_->setCurrentIndex(static_cast<int>(params.navigationStrategy));
    QFont f = UIKitTheme::osBodyExtraSmall().toFont();
    f.setPixelSize(10);
    strategy_->setFont(f);
    const int shown = static_cast<int>(params.navigationStrategy);
    connect(strategy_, &QComboBox::activated, this, [this, shown, cb = params.onNavigationStrategyChanged](int index) {
      if (cb) {
        cb(static_cast<FrameNavigationStrategyType>(index));
      } else {
        // Nobody takes the choice: the shown value stays.
        strategy_->setCurrentIndex(shown);
      }
    });
    column->addWidget(strategy_);
  }
}

TimelineFeatureBarCompact::TimelineFeatureBarCompact(bool loopEnabled, std::function<void()> onToggleLoop,
                                                     double playbackSpeed, std::function<void(double)> onSpeedChanged,
                                                     std::vector<double> speeds, QWidget* parent)
    : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  loop_ = new ToggleIconButton(icon("solidRepeat"), icon("lightRepeat"), std::move(onToggleLoop), loopEnabled,
                               loopEnabled ? QStringLiteral("Loop: On") : QStringLiteral("Loop: Off"), this);
  row->addWidget(loop_);
  row->addSpacing(8);
  row->addWidget(osMakeLabel(QStringLiteral("Speed:"), UIKitTheme::osLabelSmall(), UIKitColor::getTextColor(this), this));
  row->addSpacing(8);
  speed_ = new QComboBox(this);
  speed_->setFrame(false);
  for (double s : speeds) {
    speed_->addItem(playbackSpeedLabel(s), s);
    if (std::abs(s - playbackSpeed) < 1e-9) speed_->setCurrentIndex(speed_->count() - 1);
  }
  connect(speed_, &QComboBox::activated, this, [this, cb = std::move(onSpeedChanged)](int index) {
    if (cb) cb(speed_->itemData(index).toDouble());
  });
  row->addWidget(speed_);
}

TimelinePositionIndicatorView::TimelinePositionIndicatorView(PlaybackController* controller, QWidget* parent)
    : QWidget(parent), controller_(controller) {
  setMinimumSize(100, 50);
  if (controller_) listener_ = controller_->addListener([this] { update(); });
}

TimelinePositionIndicatorView::~TimelinePositionIndicatorView() {
  if (controller_ && listener_ >= 0) controller_->removeListener(listener_);
}

std::vector<std::pair<double, bool>> TimelinePositionIndicatorView::ticks(double width) {
  const int n = std::max(1, static_cast<int>(width / 10));
  std::vector<std::pair<double, bool>> out;
  for (int i = 0; i <= n; ++i) out.emplace_back(width / n * i, i % 2 == 0);
  return out;
}

std::optional<double> TimelinePositionIndicatorView::lineX() const {
  if (!controller_) return std::nullopt;
  const auto& s = controller_->state();
  if (!s.isContentInitialized() || s.totalFrames <= 0) return std::nullopt;
  return width() * static_cast<double>(s.currentFrameIndex) / s.totalFrames;
}

void TimelinePositionIndicatorView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setClipRect(rect());
  QPainterPath path;
  const double h = height();
  for (const auto& [x, tall] : ticks(width())) {
    path.moveTo(x, tall ? 0.25 * h : h / 3);
    path.lineTo(x, tall ? 0.75 * h : 2 * h / 3);
  }
  p.setPen(QPen(QColor::fromRgba(UIKitColor::getForeground4(this)), 1));
  p.drawPath(path);
  if (const auto x = lineX()) {
    p.setPen(QPen(QColor::fromRgba(UIKitColor::getForeground1(this)), 2));
    p.drawLine(QPointF(*x, 0), QPointF(*x, h));
  }
}

FrameIndicatorView::FrameIndicatorView(bool isSelected, bool hasAnnotation, std::function<void()> onTap, double width,
                                       double height, QWidget* parent)
    : QWidget(parent), selected_(isSelected), annotated_(hasAnnotation), onTap_(std::move(onTap)) {
  setFixedSize(static_cast<int>(width), static_cast<int>(height));
}

QRgb FrameIndicatorView::tileColor() const {
  if (selected_) return UIKitColor::getPrimary1(this);
  return annotated_ ? UIKitColor::getForeground4(this) : UIKitColor::getBorder1(this);
}

void FrameIndicatorView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF tile(0, 0, width(), height() - 2 - 6);
  p.setPen(hovered_ ? QPen(Qt::white, 1) : Qt::NoPen);
  p.setBrush(QColor::fromRgba(tileColor()));
  p.drawRoundedRect(tile, 2, 2);
  if (!annotated_) return;
  p.save();
  p.translate(width() / 2.0, height() - 3);
  p.rotate(45);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor::fromRgba(UIKitColor::getEpisodeCotEventTagColor(this)));
  p.drawRoundedRect(QRectF(-3, -3, 6, 6), 1, 1);
  p.restore();
}

void FrameIndicatorView::enterEvent(QEnterEvent*) {
  hovered_ = true;
  update();
}

void FrameIndicatorView::leaveEvent(QEvent*) {
  hovered_ = false;
  update();
}

void FrameIndicatorView::mouseReleaseEvent(QMouseEvent* e) {
  if (onTap_ && rect().contains(e->position().toPoint())) onTap_();
}

}  // namespace ostrel_common
