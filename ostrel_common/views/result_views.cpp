#include "ostrel_common/views/result_views.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <cmath>

#include "ostrel_common/models/common_user/common_user.h"
#include "ostrel_ui_kit/components/common/os_icon_view.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/icons/ui_kit_icon.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"

namespace ostrel_common {

using namespace ostrel_ui_kit;

namespace {

constexpr QRgb kErrorRed = 0xFFD93636;

char32_t statusGlyph(ResultStatus s) {
  switch (s) {
    case ResultStatus::accepted: return 0xF058;
    case ResultStatus::overlooked: return 0xE10D;
    case ResultStatus::reviewed: return 0xE0FE;
    case ResultStatus::pending: return 0xF017;
    case ResultStatus::rejected: return 0xF057;
  }
  return 0;
}

}  // namespace

ErrorTextView::ErrorTextView(QString message, QString debugInfo, int debugInfoMaxLines, QWidget* parent)
    : QWidget(parent), debugInfo_(std::move(debugInfo)), maxLines_(debugInfoMaxLines) {
  auto* outer = new QVBoxLayout(this);
  outer->addStretch(1);
  auto* column = new QVBoxLayout;
  column->setSpacing(8);
  message_ = osMakeLabel(message, UIKitTheme::osBodyRegular(), kErrorRed, this);
  message_->setWordWrap(true);
  debug_ = osMakeLabel(QString(), UIKitTheme::osBodyRegular(), kErrorRed, this);
  debug_->setWordWrap(true);
  debug_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  column->addWidget(message_);
  column->addWidget(debug_);
  outer->addLayout(column);
  outer->addStretch(1);
  refreshDebugLine();
}

void ErrorTextView::refreshDebugLine() {
  const auto user = CommonUser::of(this);
  const bool staff = user && user->isStaff().value_or(false);
  if (!staff) {
    debug_->hide();
    return;
  }
  // At most the given number of lines of details.
  const QStringList lines = (QStringLiteral("Debug info: ") + debugInfo_).split('\n');
  debug_->setText(lines.mid(0, std::max(1, maxLines_)).join('\n'));
  debug_->setVisible(true);
}

bool ErrorTextView::event(QEvent* e) {
  if (e->type() == QEvent::ParentChange || e->type() == QEvent::Show) refreshDebugLine();
  return QWidget::event(e);
}

ResultCounts orderItemsAndAddMissing(const ResultCounts& counts) {
  ResultCounts out{{ResultStatus::accepted, 0},
                   {ResultStatus::overlooked, 0},
                   {ResultStatus::reviewed, 0},
                   {ResultStatus::pending, 0},
                   {ResultStatus::rejected, 0}};
  for (const auto& [status, count] : counts) {
    auto it = std::find_if(out.begin(), out.end(), [s = status](const auto& e) { return e.first == s; });
    if (it != out.end()) {
      it->second = count;
    } else {
      out.emplace_back(status, count);
    }
  }
  return out;
}

QRgb resultStatusColor(ResultStatus status, const QWidget* context) {
  switch (status) {
    case ResultStatus::accepted: return 0xFF50CC3D;
    case ResultStatus::overlooked: return 0xFF6FC1E0;
    case ResultStatus::reviewed: return UIKitColor::getReviewedColor(context);
    case ResultStatus::pending: return 0xFFF7B100;
    case ResultStatus::rejected: return 0xFFD93636;
  }
  return 0;
}

ResultCountBarWithLegend::ResultCountBarWithLegend(ResultCounts counts, QWidget* parent)
    : QWidget(parent), counts_(std::move(counts)) {
  setFixedHeight(4);
}

std::vector<ResultCountBarWithLegend::Segment> ResultCountBarWithLegend::segments(double width) const {
  std::vector<std::pair<ResultStatus, long>> flexes;
  long total = 0;
  for (const auto& [s, c] : counts_) total += std::max(0, c);
  if (total <= 0) return {};
  long flexSum = 0;
  for (const auto& [s, c] : counts_) {
    if (c <= 0) continue;
    const long flex = std::lround(static_cast<double>(c) * 1000.0 / static_cast<double>(total));
    flexes.emplace_back(s, flex);
    flexSum += flex;
  }
  std::vector<Segment> out;
  const double gaps = 5.0 * static_cast<double>(flexes.size() - 1);
  const double free = std::max(0.0, width - gaps);
  double x = 0;
  for (const auto& [s, flex] : flexes) {
    const double w = flexSum > 0 ? free * static_cast<double>(flex) / static_cast<double>(flexSum) : 0;
    out.push_back({s, x, w});
    x += w + 5;
  }
  return out;
}

void ResultCountBarWithLegend::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  for (const auto& s : segments(width())) {
    p.setBrush(QColor::fromRgba(resultStatusColor(s.status, this)));
    p.drawRoundedRect(QRectF(s.x, 0, s.width, height()), height() / 2.0, height() / 2.0);
  }
}

ResultCountDots::ResultCountDots(ResultCounts counts, QWidget* parent) : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  for (const auto& [status, count] : counts) {
    if (count < 1) continue;
    shown_.push_back(status);
    row->addWidget(new OsIconView(UIKitIcon::fromCodePoint(statusGlyph(status), UIKitIconFamily::solid), 12.8,
                                  resultStatusColor(status, this), this));
    row->addSpacing(4);
    row->addWidget(osMakeLabel(QString::number(count), UIKitTheme::osBodySmall(), UIKitColor::getTextColor(this), this));
    row->addSpacing(12);
  }
  row->addStretch(1);
}

std::vector<RingArc> ringArcs(const std::vector<ResultsPieChartData>& data, double canvasWidth) {
  std::vector<ResultsPieChartData> kept;
  double total = 0;
  for (const auto& d : data) {
    if (d.value > 0) {  // NaN fails the test and is dropped
      kept.push_back(d);
      total += d.value;
    }
  }
  if (kept.empty()) return {};
  if (kept.size() == 1) return {{kept[0].color, -M_PI / 2, 2 * M_PI, true}};
  const double gap = 20.0 / canvasWidth;
  std::vector<RingArc> arcs;
  double start = -M_PI / 2;
  for (const auto& d : kept) {
    const double slot = d.value / total * 2 * M_PI;
    // A slot narrower than the gap draws nothing rather than an arc running backwards.
    arcs.push_back({d.color, start + gap / 2, std::max(0.0, slot - gap), false});
    start += slot;
  }
  return arcs;
}

ResultsPieChart::ResultsPieChart(std::vector<ResultsPieChartData> data, QSizeF size, QWidget* parent)
    : QWidget(parent), data_(std::move(data)), size_(size) {
  setMinimumHeight(qCeil(size.height()));
}

void ResultsPieChart::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QPointF origin((width() - size_.width()) / 2, (height() - size_.height()) / 2);
  const QPointF centre = origin + QPointF(size_.width() / 2, size_.height() / 2);
  const double radius = 0.8 * size_.width() / 2;
  const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
  for (const auto& arc : ringArcs(data_, size_.width())) {
    QPen pen(QColor::fromRgba(arc.color), 4);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    if (arc.fullCircle) {
      p.drawEllipse(box);
      continue;
    }
    if (arc.sweepRadians <= 0) continue;
    // Qt turns counter-clockwise in sixteenths of a degree; these arcs go clockwise from the top.
    p.drawArc(box, static_cast<int>(std::lround(-arc.startRadians * 180 / M_PI * 16)),
              static_cast<int>(std::lround(-arc.sweepRadians * 180 / M_PI * 16)));
  }
}

}  // namespace ostrel_common
