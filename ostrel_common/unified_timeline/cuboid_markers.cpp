#include "ostrel_common/unified_timeline/cuboid_markers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

#include "ostrel_ui_kit/components/buttons/ui_kit_button.h"
#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"

namespace ostrel_common {

using namespace ostrel_ui_kit;

namespace {

QString plural(int n, const QString& word) { return QString::number(n) + " " + word + (n == 1 ? "" : "s"); }

bool notLoaded(const TimelineFrameData& f) { return f.visibilityState == FrameVisibilityState::notLoaded; }

void diamond(QPainter& p, double x, double y, double r, const QColor& c) {
  QPainterPath path;
  path.moveTo(x, y - r);
  path.lineTo(x + r, y);
  path.lineTo(x, y + r);
  path.lineTo(x - r, y);
  path.closeSubpath();
  p.fillPath(path, c);
}

}  // namespace

QString CuboidTimelineLabels::framesInGap(int start, int end) {
  if (end - start == 2) return QStringLiteral("Frame %1").arg(start + 1);
  return QStringLiteral("Frames %1–%2").arg(start + 1).arg(end - 1);
}

QString CuboidTimelineLabels::fillThisGap(int count) { return QStringLiteral("Fill this gap · ") + plural(count, "frame"); }

QString CuboidTimelineLabels::leaveThisGapEmpty(int count) {
  return QStringLiteral("Leave this gap empty · removes ") + plural(count, "auto-filled cuboid");
}

namespace cuboid_marker_detail {

QRgb markerColor(const TimelineFrameData& f, const QWidget* context) {
  if (f.isActiveFrame) return 0xFFA422E1;
  return f.hasCuboid ? UIKitColor::getTextColor(context) : UIKitColor::getWebBorderColor(context);
}

QString stateLine(const TimelineFrameData& f) {
  if (!f.hasCuboid) return QStringLiteral("No cuboid on this frame");
  const QString base = !f.isKeyFrameMode  ? QStringLiteral("Cuboid")
                       : !f.isAutoFilled ? QStringLiteral("Key frame")
                                         : QStringLiteral("Auto-filled frame");
  return notLoaded(f) ? base + QStringLiteral(" · Frame data is not loaded") : base;
}

std::vector<QString> gapLines(const TimelineFrameData& f) {
  std::vector<QString> out;
  for (const auto& gap : f.cuboidGaps) {
    QString line = gap.isAutoFilled ? QStringLiteral("Ostrel fills this gap") : QStringLiteral("No cuboids are added in this gap");
    if (f.cuboidGaps.size() > 1) line = CuboidTimelineLabels::framesInGap(gap.startFrameIndex, gap.endFrameIndex) + " · " + line;
    out.push_back(line);
  }
  return out;
}

QString accessibilityLabel(const TimelineFrameData& f) {
  QStringList parts{stateLine(f)};
  for (const auto& l : gapLines(f)) parts << l;
  return parts.join(". ");
}

void paintCuboidMarker(QPainter& p, const TimelineFrameData& f, const QWidget* context) {
  const double cx = 6, cy = 5;
  const QColor marker = QColor::fromRgba(markerColor(f, context));
  QColor link = marker;
  link.setAlphaF(static_cast<float>(marker.alphaF() * 0.55));
  const QColor hole = QColor::fromRgba(UIKitColor::getAppToolbarColor(context));
  if (f.isInActiveSpan) {
    QColor span = QColor::fromRgba(0xFFA422E1);
    span.setAlphaF(0.18f);
    p.fillRect(QRectF(0, 0, 16, 10), span);
  }
  if (f.linksToPrevious) p.fillRect(QRectF(0, cy - 1, cx, 2), link);
  if (f.linksToNext) p.fillRect(QRectF(cx, cy - 1, 16 - cx, 2), link);
  if (!f.hasCuboid) {
    diamond(p, cx, cy, 4, marker);
    return;
  }
  p.setPen(Qt::NoPen);
  if (f.isAutoFilled) {
    p.setBrush(marker);
    p.drawEllipse(QPointF(cx, cy), 2, 2);
    if (notLoaded(f)) {
      p.setBrush(hole);
      p.drawEllipse(QPointF(cx, cy), 1, 1);
    }
  } else {
    diamond(p, cx, cy, 4, marker);
    if (notLoaded(f)) diamond(p, cx, cy, 2.2, hole);
  }
  if (f.hasUniqueSize) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor::fromRgba(UIKitColor::getColorWhenCuboidHasUniqueSize()), 1));
    p.drawEllipse(QPointF(cx, cy), 4.3, 4.3);
  }
}

}  // namespace cuboid_marker_detail

using namespace cuboid_marker_detail;

CuboidMarker::CuboidMarker(TimelineFrameData frame, Actions actions, QWidget* parent)
    : QWidget(parent), frame_(std::move(frame)), actions_(std::move(actions)) {
  setFixedSize(16, 10);
  setCursor(Qt::PointingHandCursor);
  setAccessibleName(accessibilityLabel(frame_));
  pressTimer_ = new QTimer(this);
  pressTimer_->setSingleShot(true);
  pressTimer_->setInterval(500);
  connect(pressTimer_, &QTimer::timeout, this, [this] {
    longPress_ = true;
    togglePinned();
  });
}

void CuboidMarker::togglePinned() {
  pinned_ = !pinned_;
  if (pinned_) {
    showPopup();
  } else if (!underMouse()) {
    dismiss();
  }
}

void CuboidMarker::showPopup() {
  if (popup_) return;
  popup_ = new QWidget(window());
  popup_->setAutoFillBackground(true);
  QPalette pal = popup_->palette();
  pal.setColor(QPalette::Window, QColor::fromRgba(UIKitColor::getTextColor(this)));
  popup_->setPalette(pal);
  const QRgb ink = UIKitColor::getWebCanvasColor(this);
  auto* column = new QVBoxLayout(popup_);
  column->setContentsMargins(8, 6, 8, 6);
  column->setSpacing(2);
  auto* state = osMakeLabel(stateLine(frame_), UIKitTheme::osBodyTiny(), ink, popup_);
  QFont bold = state->font();
  bold.setBold(true);
  state->setFont(bold);
  column->addWidget(state);
  const auto lines = gapLines(frame_);
  for (std::size_t i = 0; i < frame_.cuboidGaps.size(); ++i) {
    const auto gap = frame_.cuboidGaps[i];
    column->addWidget(osMakeLabel(lines[i], UIKitTheme::osBodyTiny(), ink, popup_));
    const auto& act = gap.isAutoFilled ? actions_.onLeaveCuboidGapEmpty : actions_.onFillCuboidGap;
    if (!act) continue;
    const QString text = gap.isAutoFilled ? CuboidTimelineLabels::leaveThisGapEmpty(gap.autoFilledCount)
                                          : CuboidTimelineLabels::fillThisGap(gap.endFrameIndex - gap.startFrameIndex - 1);
    auto* button = new UIKitButton({.label = text,
                                    .style = UIKitButtonStyle::ghost,
                                    .size = UIKitButtonSize::xs,
                                    .icon = UIKitIconFromString::get(gap.isAutoFilled ? QStringLiteral("lightLinkSlash")
                                                                                      : QStringLiteral("lightLink")),
                                    .action =
                                        [this, act, gap] {
                                          act(gap);
                                          dismiss();
                                        },
                                    .customColor = ink},
                                   popup_);
    button->setObjectName(QStringLiteral("jx-cuboid-gap-action"));
    column->addSpacing(4);
    column->addWidget(button);
  }
  popup_->adjustSize();
  const QPoint at = mapTo(window(), QPoint(-32, -64));
  popup_->move(std::max(0, at.x()), std::max(0, at.y()));
  popup_->show();
  popup_->raise();
}

void CuboidMarker::dismiss() {
  pinned_ = false;
  if (popup_) popup_->deleteLater();
  popup_ = nullptr;
}

void CuboidMarker::leaveEvent(QEvent*) {
  QTimer::singleShot(150, this, [this] {
    if (!pinned_ && popup_ && !popup_->underMouse() && !underMouse()) dismiss();
  });
}

void CuboidMarker::mousePressEvent(QMouseEvent*) {
  longPress_ = false;
  pressTimer_->start();
}

void CuboidMarker::mouseReleaseEvent(QMouseEvent*) {
  pressTimer_->stop();
  if (!longPress_ && actions_.onTap) actions_.onTap();
}

void CuboidMarker::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  paintCuboidMarker(p, frame_, this);
}

}  // namespace ostrel_common
