#include "ostrel_ui_kit/components/heat_map/ui_kit_activity_tracker.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <cmath>

#include "ostrel_ui_kit/components/common/os_motion.h"
#include "ostrel_ui_kit/components/scroll/ui_kit_scrollbar.h"
#include "ostrel_ui_kit/components/tooltip/ui_kit_tooltip.h"
#include "ostrel_ui_kit/foundation/color/ui_kit_color.h"
#include "ostrel_ui_kit/foundation/theme/ui_kit_theme.h"
#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"

namespace ostrel_ui_kit {

ActivityCalendarYear::ActivityCalendarYear(int year) : year_(year), first_(year, 1, 1) {
  leadingDays_ = first_.dayOfWeek() % 7;  // Monday 1 .. Sunday 7 -> Sunday 0
  weekCount_ = (leadingDays_ + first_.daysInYear() + 6) / 7;
}

std::optional<QDate> ActivityCalendarYear::cellDate(int index) const {
  const int column = index % weekCount_;
  const int row = index / weekCount_;
  const QDate day = dateAtOffset(column * 7 + row - leadingDays_);
  if (!contains(day)) return std::nullopt;
  return day;
}

QRgb activityLevelColor(qint64 count, QRgb card) {
  if (count < 1) return card;
  if (count <= 5) return 0x33A422E1;
  if (count <= 15) return 0x66A422E1;
  if (count <= 30) return 0x99A422E1;
  if (count <= 50) return 0xCCA422E1;
  return 0xFFA422E1;
}

QRgb activityCellColor(qint64 count, const QDate& day, int year, const QDate& today, QRgb card) {
  if (year == today.year() && count < 0 && day > today) return osWithAlpha(card, 0.3);
  return activityLevelColor(count, card);
}

QRgb activityCellBorder(QRgb fill, bool isToday, QRgb text) { return isToday ? text : UIKitColor::darken(fill, 1); }

QString getActivityMessage(const Activity& entry, const QDateTime& now) {
  if (entry.count < 1) return {};
  if (isSameDate(entry.date, now)) return QStringLiteral("%1 contributions Today").arg(entry.count);
  const QDate d = entry.date.date();
  const int day = d.day();
  QString suffix = QStringLiteral("th");
  if (day < 11 || day > 13) {
    switch (day % 10) {
      case 1: suffix = QStringLiteral("st"); break;
      case 2: suffix = QStringLiteral("nd"); break;
      case 3: suffix = QStringLiteral("rd"); break;
      default: break;
    }
  }
  const QString month = QLocale(QLocale::English).standaloneMonthName(d.month(), QLocale::LongFormat);
  return QStringLiteral("%1 contributions on %2 %3%4 %5").arg(entry.count).arg(month).arg(day).arg(suffix).arg(d.year());
}

ActivityReadableMetrics activityReadableMetrics(int weekCount, double H, double Wd, double Wm) {
  ActivityReadableMetrics m{};
  m.cell = std::max({12.0, H, (Wm + 4) / 4});
  m.pitch = m.cell + 4;
  m.weekdayColumn = Wd + 8;
  m.monthRow = H + 4;
  m.gridWidth = weekCount * m.pitch - 4;
  m.gridHeight = 7 * m.pitch - 4;
  return m;
}

std::optional<double> activityScrollTarget(int key, Qt::KeyboardModifiers modifiers, double offset, double pitch,
                                           double minimum, double maximum) {
  if (modifiers & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier | Qt::ShiftModifier)) return std::nullopt;
  double target = 0;
  switch (key) {
    case Qt::Key_Left: target = offset - pitch; break;
    case Qt::Key_Right: target = offset + pitch; break;
    case Qt::Key_Home: target = minimum; break;
    case Qt::Key_End: target = maximum; break;
    default: return std::nullopt;
  }
  return std::clamp(target, minimum, maximum);
}

namespace {

const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kWeekdays[] = {"S", "M", "T", "W", "T", "F", "S"};

OsTextStyle labelStyle(bool readable, double width) {
  if (readable) return UIKitTheme::osBodyExtraSmall();
  return width > 700 ? UIKitTheme::osBodyExtraSmall() : UIKitTheme::osBodyTiny();
}

}  // namespace

// The months, weekdays and day cells; in readable mode the content of the scroll area.
class ActivityGrid : public QWidget {
 public:
  explicit ActivityGrid(UIKitActivityTracker* owner) : QWidget(owner), owner_(owner) { setMouseTracking(true); }
  void paintEvent(QPaintEvent* e) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const auto& cal = owner_->calendar_;
    const bool readable = owner_->readable_;
    const QRgb text = UIKitColor::getTextColor(owner_);
    const QRgb card = UIKitColor::getAppCardColor(owner_);
    const OsTextStyle style = labelStyle(readable, owner_->width());
    p.setFont(style.toFont());
    p.setPen(QColor::fromRgba(text));
    const double c = owner_->cellSize();
    // Months and weekdays.
    for (int k = 0; k < 12; ++k) {
      double left, top = 0, h;
      if (readable) {
        left = owner_->metrics_.weekdayColumn + cal.weekColumn(QDate(cal.year(), k + 1, 1)) * owner_->metrics_.pitch;
        h = owner_->metrics_.monthRow;
      } else {
        left = 1.5 * c + kActivityMonthOffsets[k] * c;
        h = 1.5 * c;
      }
      p.drawText(QRectF(left, top, 200, h), Qt::AlignLeft | Qt::AlignVCenter, QString::fromLatin1(kMonths[k]));
    }
    const double gridTop = readable ? owner_->metrics_.monthRow : 1.5 * c;
    const double weekdayWidth = readable ? owner_->metrics_.weekdayColumn : 1.5 * c;
    const double pitch = readable ? owner_->metrics_.pitch : c;
    for (int r = 0; r < 7; ++r) {
      p.drawText(QRectF(0, gridTop + r * pitch, weekdayWidth, c), Qt::AlignCenter, QString::fromLatin1(kWeekdays[r]));
    }
    // Cells, only those in the damaged area.
    const QDate today = ActivityCalendarYear::dateOnly(owner_->now()).date();
    const QRectF dirty = e->rect();
    for (QDate day = cal.firstDay(); cal.contains(day); day = day.addDays(1)) {
      const QRectF cell = owner_->cellRect(day);
      if (!dirty.intersects(cell)) continue;
      const qint64 count = owner_->countFor(day);
      const QRgb fill = activityCellColor(count, day, cal.year(), today, card);
      p.setBrush(QColor::fromRgba(fill));
      p.setPen(QPen(QColor::fromRgba(activityCellBorder(fill, day == today, text)), 1));
      const double r = cell.width() / 6;
      p.drawRoundedRect(cell.adjusted(0.5, 0.5, -0.5, -0.5), r, r);
    }
  }
  void mouseMoveEvent(QMouseEvent* e) override { owner_->hover(e->position().toPoint()); }
  void leaveEvent(QEvent*) override { owner_->hover(QPoint(-1, -1)); }

 private:
  UIKitActivityTracker* owner_;
};

UIKitActivityTracker::UIKitActivityTracker(std::vector<Activity> activities, int year, bool readableLabels,
                                           QString semanticLabel, QWidget* parent)
    : QWidget(parent), activities_(std::move(activities)), calendar_(year), readable_(readableLabels) {
  osFollowTheme(this);
  grid_ = new ActivityGrid(this);
  probe_ = new QWidget(grid_);
  probe_->setAttribute(Qt::WA_TransparentForMouseEvents);
  probe_->hide();
  if (readable_) {
    measure();
    scroll_ = new QScrollArea;
    scroll_->setObjectName(QStringLiteral("os-activity-calendar-scroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->viewport()->setAutoFillBackground(false);
    scroll_->setAutoFillBackground(false);
    scroll_->setAccessibleName(semanticLabel);
    scroll_->setWidget(grid_);
    scroll_->installEventFilter(this);
    scrollbar_ = new UIKitScrollbar(scroll_, {.orientation = Qt::Horizontal, .thumbVisibility = true}, this);
  }
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void UIKitActivityTracker::measure() {
  // Seventeen labels measured once: weekday letters and month names.
  const QFontMetricsF fm(labelStyle(true, 0).toFont());
  double H = 0, Wd = 0, Wm = 0;
  for (const char* s : {"S", "M", "T", "W", "F"}) {
    H = std::max(H, std::ceil(fm.height()));
    Wd = std::max(Wd, std::ceil(fm.horizontalAdvance(QString::fromLatin1(s))));
  }
  for (const char* s : kMonths) {
    H = std::max(H, std::ceil(fm.height()));
    Wm = std::max(Wm, std::ceil(fm.horizontalAdvance(QString::fromLatin1(s))));
  }
  metrics_ = activityReadableMetrics(calendar_.weekCount(), H, Wd, Wm);
}

double UIKitActivityTracker::cellSize() const {
  return readable_ ? metrics_.cell : width() / double(calendar_.weekCount() + 2);
}

double UIKitActivityTracker::gap() const { return readable_ ? 4 : cellSize() / 4; }

qint64 UIKitActivityTracker::countFor(const QDate& day) const {
  for (const auto& a : activities_) {
    if (a.date.date() == day) return a.count;
  }
  return -1;
}

QRectF UIKitActivityTracker::cellRect(const QDate& day) const {
  const int column = calendar_.weekColumn(day);
  const int row = day.dayOfWeek() % 7;
  if (readable_) {
    return QRectF(metrics_.weekdayColumn + column * metrics_.pitch, metrics_.monthRow + row * metrics_.pitch,
                  metrics_.cell, metrics_.cell);
  }
  const double c = cellSize(), g = gap();
  const double gridWidth = width() - 1.5 * c;
  const int wc = calendar_.weekCount();
  const double tile = (gridWidth - g * (wc - 1)) / wc;
  const double side = std::min(c, tile);
  return QRectF(1.5 * c + column * (tile + g), 1.5 * c + row * (tile + g), side, side);
}

bool UIKitActivityTracker::overflows() const {
  return readable_ && metrics_.gridWidth + metrics_.weekdayColumn > width();
}

namespace {
double legendHeight() { return UIKitTheme::osBodyExtraSmall().lineHeightPx() + 4; }
}  // namespace

int UIKitActivityTracker::heightForWidth(int w) const {
  if (readable_) return sizeHint().height();
  const double c = w / double(calendar_.weekCount() + 2);
  return qCeil(w / (calendar_.weekCount() / 7.0) + 1.5 * c + std::max(c, legendHeight()));
}

QSize UIKitActivityTracker::sizeHint() const {
  if (!readable_) return QSize(700, heightForWidth(700));
  const int w = qCeil(metrics_.gridWidth + metrics_.weekdayColumn);
  return QSize(w, qCeil(metrics_.monthRow + metrics_.gridHeight + 16 + 4 + 16));
}

void UIKitActivityTracker::resizeEvent(QResizeEvent*) {
  if (readable_) {
    const int contentWidth = qMax(width(), qCeil(metrics_.gridWidth + metrics_.weekdayColumn));
    const int contentHeight = qCeil(metrics_.monthRow + metrics_.gridHeight + 16);
    grid_->setFixedSize(contentWidth, contentHeight);
    scrollbar_->setGeometry(0, 0, width(), contentHeight);
    // Keyboard focus only while there is something to scroll.
    scroll_->setFocusPolicy(overflows() ? Qt::StrongFocus : Qt::NoFocus);
  } else {
    grid_->setGeometry(0, 0, width(), qCeil(width() / (calendar_.weekCount() / 7.0) + 1.5 * cellSize()));
  }
}

void UIKitActivityTracker::changeEvent(QEvent* event) {
  // Label sizes follow the fonts: measure again and lay out when they change.
  if (readable_ && (event->type() == QEvent::FontChange || event->type() == QEvent::ApplicationFontChange)) {
    measure();
    updateGeometry();
    resizeEvent(nullptr);
    update();
  }
  QWidget::changeEvent(event);
}

void UIKitActivityTracker::hover(const QPoint& pos) {
  std::optional<QDate> day;
  for (QDate d = calendar_.firstDay(); calendar_.contains(d) && pos.x() >= 0; d = d.addDays(1)) {
    if (cellRect(d).contains(pos)) {
      day = d;
      break;
    }
  }
  if (day == hovered_) return;
  hovered_ = day;
  delete tooltip_.data();
  if (!day) return;
  const QString message = getActivityMessage({QDateTime(*day, QTime(0, 0), Qt::UTC), countFor(*day)}, now());
  if (message.isEmpty()) return;
  probe_->setGeometry(cellRect(*day).toAlignedRect());
  probe_->show();
  tooltip_ = UIKitTooltip::attach(probe_, {.message = message, .preferBelow = true, .waitMs = 0, .verticalOffset = 32});
  if (tooltip_) tooltip_->showNow();
}

bool UIKitActivityTracker::eventFilter(QObject* watched, QEvent* event) {
  if (watched == scroll_) {
    if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      QScrollBar* bar = scroll_->horizontalScrollBar();
      const auto target = activityScrollTarget(key->key(), key->modifiers(), bar->value(), metrics_.pitch,
                                               bar->minimum(), bar->maximum());
      if (target && scroll_->window()->focusWidget() == scroll_) {
        bar->setValue(qRound(*target));
        return true;
      }
      // The scroll area's own key scrolling is not used: these keys scroll by the rule above only.
      const int k = key->key();
      if (k == Qt::Key_Left || k == Qt::Key_Right || k == Qt::Key_Home || k == Qt::Key_End) return true;
    } else if (event->type() == QEvent::FocusIn) {
      const auto reason = static_cast<QFocusEvent*>(event)->reason();
      focusHighlight_ = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
      update();
    } else if (event->type() == QEvent::FocusOut) {
      focusHighlight_ = false;
      update();
    }
  }
  return QWidget::eventFilter(watched, event);
}

void UIKitActivityTracker::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRgb card = UIKitColor::getAppCardColor(this);
  const OsTextStyle style = labelStyle(readable_, width());
  const QFontMetricsF fm(style.toFont());
  p.setFont(style.toFont());
  p.setPen(QColor::fromRgba(UIKitColor::getTextColor(this)));
  // Legend, aligned right: "Less", five swatches, "More".
  const double c = cellSize(), g = gap();
  const double swatch = readable_ ? 12 : c - g;
  const double spacing = readable_ ? 4 : g;
  const double radius = readable_ ? 2 : c / 6;
  const double top = readable_ ? grid_->height() + 4 : grid_->height();
  const double rowHeight = std::max(swatch, fm.height());
  const double lessWidth = fm.horizontalAdvance(QStringLiteral("Less"));
  const double moreWidth = fm.horizontalAdvance(QStringLiteral("More"));
  const double total = lessWidth + 5 * (swatch + spacing) + spacing + moreWidth;
  double x = width() - total;
  p.drawText(QRectF(x, top, lessWidth + 1, rowHeight), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Less"));
  x += lessWidth;
  p.setPen(Qt::NoPen);
  for (qint64 count : kActivityLegendCounts) {
    x += spacing;
    p.setBrush(QColor::fromRgba(activityLevelColor(count, card)));
    p.drawRoundedRect(QRectF(x, top + (rowHeight - swatch) / 2, swatch, swatch), radius, radius);
    x += swatch;
  }
  x += spacing;
  p.setPen(QColor::fromRgba(UIKitColor::getTextColor(this)));
  p.drawText(QRectF(x, top, moreWidth + 1, rowHeight), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("More"));
  if (readable_ && focusHighlight_) {
    p.setPen(QPen(QColor::fromRgba(OstrelTokenTheme::of(this).brandText), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(scrollbar_->geometry()).adjusted(1, 1, -1, -1));
  }
}

}  // namespace ostrel_ui_kit
