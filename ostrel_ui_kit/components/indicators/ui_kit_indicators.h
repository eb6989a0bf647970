#pragma once
// Small display pieces: the segmented value bar, one step of a wizard's step strip, and the
// round status mark with its tooltip.
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRgb>
#include <QWidget>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "ostrel_ui_kit/foundation/icons/ui_kit_icon.h"
#include "ostrel_ui_kit/components/indicators/ui_kit_status.h"

namespace ostrel_ui_kit {

class UIKitTooltip;

struct OsBarSegment {
  int flex;
  QRgb color;
  bool operator==(const OsBarSegment&) const = default;
};

// The segments of a value bar: zero and missing values dropped, each share in thousandths.
template <typename K>
std::vector<OsBarSegment> multiValuesBarSegments(const std::vector<std::pair<K, std::optional<qint64>>>& values,
                                                 const std::map<K, QRgb>& colors) {
  qint64 total = 0;
  for (const auto& [key, value] : values) {
    if (value && *value != 0) total += *value;
  }
  std::vector<OsBarSegment> out;
  if (total == 0) return out;
  for (const auto& [key, value] : values) {
    if (!value || *value == 0) continue;
    const auto color = colors.find(key);
    // A key without a colour is drawn transparent rather than failing the whole bar.
    out.push_back({static_cast<int>(std::llround(*value * 1000.0 / total)), color == colors.end() ? 0u : color->second});
  }
  return out;
}

// Left edge and width of each segment in a bar `width` wide with `gap` between segments.
std::vector<std::pair<double, double>> multiValuesBarLayout(const std::vector<OsBarSegment>& segments, double width,
                                                            double gap);

// A thin pill split into coloured segments in proportion to the values, in their given order.
template <typename K>
class MultiValuesBar : public QWidget {
 public:
  MultiValuesBar(std::vector<std::pair<K, std::optional<qint64>>> values, std::map<K, QRgb> colors, double height,
                 double gap, QWidget* parent = nullptr)
      : QWidget(parent), segments_(multiValuesBarSegments(values, colors)), gap_(gap) {
    setFixedHeight(qCeil(height));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }
  const std::vector<OsBarSegment>& segments() const { return segments_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double h = height();
    QPainterPath pill;
    pill.addRoundedRect(QRectF(rect()), h / 2, h / 2);
    p.setClipPath(pill);
    p.setPen(Qt::NoPen);
    const auto layout = multiValuesBarLayout(segments_, width(), gap_);
    for (std::size_t i = 0; i < segments_.size(); ++i) {
      const auto [x, w] = layout[i];
      if (w <= 0) continue;
      p.setBrush(QColor::fromRgba(segments_[i].color));
      p.drawRoundedRect(QRectF(x + 1, 0, w, h), h / 2, h / 2);  // hard shadow, 1 px to the right
      p.drawRoundedRect(QRectF(x, 0, w, h), h / 2, h / 2);
    }
  }

 private:
  std::vector<OsBarSegment> segments_;
  double gap_;
};

class UIKitStepNavigationItem : public QWidget {
  Q_OBJECT
 public:
  enum class Content { number, check };
  UIKitStepNavigationItem(int step, QString title, QString subtitle, bool current, bool done, double height = 44,
                          QWidget* parent = nullptr);
  bool isActive() const { return current_ || done_; }
  double rowOpacity() const { return isActive() ? 1.0 : 0.5; }
  QRgb circleColor() const;
  Content content() const { return current_ || !done_ ? Content::number : Content::check; }
  QRgb contentColor() const;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  int step_;
  QString title_, subtitle_;
  bool current_, done_;
};

class UIKitStatusIndicator : public QWidget {
  Q_OBJECT
 public:
  struct Look {
    QRgb fill;
    UIKitIcon icon;
    QString tooltip;
  };
  static Look lookFor(UIKitStatus status);
  // `size` and the flags are kept for callers; the mark is 60 across.
  UIKitStatusIndicator(UIKitStatus status, double size = 40, bool first = true, bool second = false,
                       QWidget* parent = nullptr);
  UIKitTooltip* tooltip() const { return tooltip_; }
  UIKitStatus status() const { return status_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  UIKitStatus status_;
  QPointer<UIKitTooltip> tooltip_;
};

}  // namespace ostrel_ui_kit
