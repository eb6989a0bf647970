#include "ostrel_common/unified_timeline/frame_strip.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "ostrel_common/unified_timeline/cuboid_markers.h"
#include "ostrel_ui_kit/components/buttons/ui_kit_button.h"
#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/icons/ui_kit_icon.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"

namespace ostrel_common {

using namespace ostrel_ui_kit;
using namespace frame_strip_detail;

namespace frame_strip_detail {

std::pair<QRgb, double> frameColor(const TimelineFrameData& f, bool hovered, const QWidget* context) {
  QRgb color;
  if (f.isSelected) {
    color = 0xFFA422E1;
  } else if (hovered) {
    color = UIKitColor::getForeground1(context);
  } else if (f.visibilityState == FrameVisibilityState::visible) {
    color = UIKitColor::getForeground4(context);
  } else {
    color = UIKitColor::getWebBorderColor(context);
  }
  return {color, f.visibilityState == FrameVisibilityState::visible ? 1.0 : 0.5};
}

bool showsLabel(const TimelineFrameData& f, bool hovered) {
  return hovered || f.visibilityState == FrameVisibilityState::visible;
}

int scrollTargetFor(int selectedIndex, int viewportWidth, int maxScroll) {
  return std::clamp(kCellPitch * selectedIndex - viewportWidth / 2 + 8, 0, std::max(0, maxScroll));
}

}  // namespace frame_strip_detail

// The painted row of cells.
class FrameStripWidget::Cells : public QWidget {
 public:
  explicit Cells(FrameStripWidget* strip) : QWidget(strip), strip_(strip) { setMouseTracking(true); }
  std::optional<int> indexAt(const QPoint& p) const {
    const int x = p.x() - kInset;
    if (x < 0 || p.y() < kInset || p.y() > kInset + 30) return std::nullopt;
    const int i = x / kCellPitch;
    if (x % kCellPitch >= 12 || i >= static_cast<int>(strip_->frames_.size())) return std::nullopt;
    return i;
  }
  QRect cellRect(int i) const { return QRect(kInset + i * kCellPitch, kInset, 12, 30); }

 protected:
  void paintEvent(QPaintEvent* e) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int first = std::max(0, (e->rect().left() - kInset) / kCellPitch);
    const int last = std::min(static_cast<int>(strip_->frames_.size()) - 1, (e->rect().right() - kInset) / kCellPitch);
    QFont font = UIKitTheme::osBodyTiny().toFont();
    font.setBold(true);
    p.setFont(font);
    for (int i = first; i <= last; ++i) {
      const auto& f = strip_->frames_[static_cast<std::size_t>(i)];
      const bool hovered = strip_->hovered_ == i;
      auto [rgb, opacity] = frameColor(f, hovered, this);
      QColor fill = QColor::fromRgba(rgb);
      fill.setAlphaF(static_cast<float>(fill.alphaF() * opacity));
      const QRectF bar = cellRect(i);
      if (strip_->showCuboidTrack_) {
        p.save();
        p.translate(bar.left(), bar.bottom() + 4);
        cuboid_marker_detail::paintCuboidMarker(p, f, this);
        p.restore();
      }
      p.setPen(f.loadError ? QPen(QColor::fromRgba(UIKitColor::getDanger1(this)), 1.5) : Qt::NoPen);
      p.setBrush(fill);
      p.drawRoundedRect(bar, 2, 2);
      if (!showsLabel(f, hovered)) continue;
      p.save();
      p.translate(bar.center());
      p.rotate(-90);
      p.setPen(QColor::fromRgba(f.isSelected ? 0xFFFFFFFF
                                 : hovered  ? UIKitColor::getWebCanvasColor(this)
                                            : UIKitColor::getTextColor(this)));
      p.drawText(QRectF(-15, -6, 30, 12), Qt::AlignCenter, f.label);
      p.restore();
    }
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    strip_->setHovered(indexAt(e->position().toPoint()));
    setCursor(strip_->hovered_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (const auto i = indexAt(e->position().toPoint()); i && strip_->actions_.onFrameTap) strip_->actions_.onFrameTap(*i);
  }

 private:
  FrameStripWidget* strip_;
};

FrameStripWidget::FrameStripWidget(FrameStripActions actions, bool showMoveCameraAction, double height, QWidget* parent)
    : QScrollArea(parent), actions_(std::move(actions)), showMoveCamera_(showMoveCameraAction) {
  setFixedHeight(static_cast<int>(height));
  setFrameShape(QFrame::NoFrame);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  cells_ = new Cells(this);
  setWidget(cells_);
  setWidgetResizable(false);
}

void FrameStripWidget::setFrames(std::vector<TimelineFrameData> frames, int selectedIndex) {
  frames_ = std::move(frames);
  frameNumberToIndex_.reset();
  cells_->resize(2 * kInset + static_cast<int>(frames_.size()) * kCellPitch, std::max(height(), 2 * kInset + 30));
  const bool selectionMoved = selectedIndex != selectedIndex_ && selectedIndex_ != -1;
  selectedIndex_ = selectedIndex;
  if (selectionMoved && !frames_.empty()) {
    scrollTarget_ = scrollTargetFor(selectedIndex, viewport()->width(), horizontalScrollBar()->maximum());
    horizontalScrollBar()->setValue(scrollTarget_);
  }
  if (hovered_ && *hovered_ >= static_cast<int>(frames_.size())) hovered_.reset();
  rebuildPopup();
  cells_->update();
}

void FrameStripWidget::setShowCuboidTrack(bool show) {
  showCuboidTrack_ = show;
  cells_->update();
}

std::optional<int> FrameStripWidget::positionOfFrame(int frameNumber) const {
  if (!frameNumberToIndex_) {
    frameNumberToIndex_.emplace();
    for (std::size_t i = 0; i < frames_.size(); ++i) (*frameNumberToIndex_)[frames_[i].frameNumber] = static_cast<int>(i);
  }
  const auto it = frameNumberToIndex_->find(frameNumber);
  return it == frameNumberToIndex_->end() ? std::nullopt : std::optional(it->second);
}

void FrameStripWidget::setHovered(std::optional<int> index) {
  if (index == hovered_) return;
  hovered_ = index;
  rebuildPopup();
  cells_->update();
}

void FrameStripWidget::rebuildPopup() {
  delete popup_;
  popup_ = nullptr;
  if (!hovered_) return;
  const int i = *hovered_;
  const auto& f = frames_[static_cast<std::size_t>(i)];
  popup_ = new QWidget(cells_);
  popup_->setAutoFillBackground(true);
  QPalette pal = popup_->palette();
  pal.setColor(QPalette::Window, QColor::fromRgba(UIKitColor::getTextColor(this)));
  popup_->setPalette(pal);
  auto* row = new QHBoxLayout(popup_);
  row->setContentsMargins(8, 6, 8, 6);
  row->setSpacing(8);
  const QRgb ink = UIKitColor::getWebCanvasColor(this);
  auto action = [&](const char* icon, std::function<void()> run) {
    auto* b = new UIKitButton({.style = UIKitButtonStyle::ghost,
                               .size = UIKitButtonSize::xs,
                               .icon = UIKitIconFromString::get(QString::fromLatin1(icon)),
                               .action = std::move(run),
                               .customColor = ink},
                              popup_);
    row->addWidget(b);
    return b;
  };
  if (f.loadError) {
    auto* message = osMakeLabel(QFontMetrics(font()).elidedText(f.loadError->message, Qt::ElideRight, 220),
                                UIKitTheme::osBodyTiny(), ink, popup_);
    message->setObjectName("jx-frame-load-error");
    row->addWidget(message);
    if (actions_.onRetryFrame) {
      if (f.isRetrying) {
        row->addWidget(osMakeLabel(f.loadError->retryingLabel, UIKitTheme::osBodyTiny(), ink, popup_));
      } else {
        auto* retry = action("lightArrowsRotate", [this, i] { actions_.onRetryFrame(i); });
        retry->setObjectName("jx-frame-retry");
      }
    }
  }
  action("lightEye", [this, i] { if (actions_.onIsolateFrame) actions_.onIsolateFrame(i); })->setObjectName("jx-frame-isolate");
  if (showMoveCamera_) {
    action("lightLocationArrow", [this, i] { if (actions_.onMoveCameraToFrame) actions_.onMoveCameraToFrame(i); })
        ->setObjectName("jx-frame-camera");
  }
  popup_->adjustSize();
  const QPoint at = cells_->cellRect(i).topLeft() + QPoint(-25, -34);
  popup_->move(std::max(0, at.x()), std::max(0, at.y()));
  popup_->show();
  popup_->raise();
}

FrameNavigationButton::FrameNavigationButton(QString icon, QString tooltip, std::function<void()> onPressed,
                                             platform::TimerService& timers, QWidget* parent)
    : QWidget(parent), icon_(std::move(icon)), onPressed_(std::move(onPressed)), timers_(timers) {
  setToolTip(tooltip);
  setCursor(Qt::PointingHandCursor);
  setFixedSize(29, 29);
}

void FrameNavigationButton::startRepeat() {
  if (onPressed_) onPressed_();
  timer_ = timers_.singleShot(std::chrono::milliseconds(200), [this] { scheduleRepeat(); });
}

void FrameNavigationButton::scheduleRepeat() {
  timer_ = timers_.singleShot(std::chrono::milliseconds(50), [this] {
    if (onPressed_) onPressed_();
    scheduleRepeat();
  });
}

void FrameNavigationButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  paintUIKitIcon(p, QRectF(8, 8, 12.8, 12.8), UIKitIconFromString::get(icon_), UIKitColor::getTextColor(this));
}

}  // namespace ostrel_common
