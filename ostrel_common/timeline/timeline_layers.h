#pragma once
// The rows under a timeline's ruler: a layer paints its row body for a geometry, says when it
// must be repainted, which parts of its row react to the pointer, and how its gutter looks.
#include <QPainter>
#include <QRectF>
#include <QRgb>
#include <QString>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <memory>
#include <numeric>
#include <optional>
#include <vector>

#include "ostrel_common/timeline/timeline_controller.h"

namespace ostrel_common {

struct TimelineLayerHitRegion {
  QRectF rect;
  QString tooltip;
  std::function<void()> onTap;
};

enum class TimelineBrightness { light, dark };

class TimelineLayer {
 public:
  using Ptr = std::shared_ptr<const TimelineLayer>;
  using GutterBuilder = std::function<QWidget*(QWidget* parent)>;
  virtual ~TimelineLayer() = default;

  virtual QString id() const = 0;
  virtual QString label() const = 0;
  virtual std::optional<QRgb> color() const = 0;
  virtual double height() const = 0;
  virtual std::vector<Ptr> children() const { return {}; }
  virtual void paintBody(QPainter& painter, const QSizeF& size, const TimelineGeometry& geometry) const = 0;
  virtual bool shouldRepaint(const TimelineLayer& old) const = 0;
  virtual std::vector<TimelineLayerHitRegion> hitRegions(const QSizeF&, const TimelineGeometry&,
                                                         TimelineController*) const {
    return {};
  }
  // The label with its colour dot; a custom gutter builder replaces it.
  virtual QWidget* buildGutterContent(QWidget* parent) const;
  GutterBuilder gutterBuilder;
};

struct FlattenedTimelineLayer {
  int depth;
  TimelineLayer::Ptr layer;
};
// Pre-order: each layer, then its children one level deeper.
std::vector<FlattenedTimelineLayer> flattenLayers(const std::vector<TimelineLayer::Ptr>& layers, int startDepth = 0);

class TimelineGroupLayer final : public TimelineLayer {
 public:
  TimelineGroupLayer(QString id, QString label, QRgb color, double height, std::vector<Ptr> children)
      : id_(std::move(id)), label_(std::move(label)), color_(color), height_(height), children_(std::move(children)) {}
  QString id() const override { return id_; }
  QString label() const override { return label_; }
  std::optional<QRgb> color() const override { return color_; }
  double height() const override { return height_; }
  std::vector<Ptr> children() const override { return children_; }
  void paintBody(QPainter& painter, const QSizeF& size, const TimelineGeometry&) const override;
  bool shouldRepaint(const TimelineLayer& old) const override;

 private:
  QString id_, label_;
  QRgb color_;
  double height_;
  std::vector<Ptr> children_;
};

// Bars placed on the row: the shared arithmetic of painting and hit testing.
struct TimelineIntervalPlacement {
  std::size_t item;  // index into the items
  TimeNs start;
  double x0;
  double width;
};

namespace timeline_detail {
// Places sorted intervals of [starts[i], ends[i]] on a row of width `rowWidth`.
void placeIntervals(const std::vector<std::size_t>& order, const std::function<TimeNs(std::size_t)>& startOf,
                    const std::function<TimeNs(std::size_t, std::size_t)>& endOfOrdered, double rowWidth,
                    const TimelineGeometry& g, const std::function<void(const TimelineIntervalPlacement&)>& visit);
void paintIntervalBar(QPainter& painter, double x0, double width, double height, QRgb color, const QString& label,
                      QRgb textColor);
}  // namespace timeline_detail

template <class T>
class TimelineIntervalLayer final : public TimelineLayer {
 public:
  struct Config {
    QString id;
    QString label;
    std::optional<QRgb> color;
    double height = 22;
    std::shared_ptr<const std::vector<T>> items;
    std::function<TimeNs(const T&)> startOf;
    std::function<TimeNs(const T&)> endOf;  // none: an interval ends where the next begins
    std::function<QRgb(const T&)> colorOf;
    QRgb textColor = 0xFFFFFFFF;
    std::function<QString(const T&)> labelOf;
    std::function<QString(const T&)> tooltipOf;
    TimelineBrightness brightness = TimelineBrightness::light;
  };
  explicit TimelineIntervalLayer(Config config) : c_(std::move(config)) {
    if (!c_.items) c_.items = std::make_shared<const std::vector<T>>();
  }

  QString id() const override { return c_.id; }
  QString label() const override { return c_.label; }
  std::optional<QRgb> color() const override { return c_.color; }
  double height() const override { return c_.height; }
  const Config& config() const { return c_; }

  void paintBody(QPainter& painter, const QSizeF& size, const TimelineGeometry& g) const override {
    const double h = size.height() - 6;
    if (h <= 0) return;
    place(size.width(), g, [&](const TimelineIntervalPlacement& p) {
      if (p.width <= 0.5) return;
      const T& item = (*c_.items)[p.item];
      timeline_detail::paintIntervalBar(painter, p.x0, p.width, h, c_.colorOf(item),
                                        c_.labelOf ? c_.labelOf(item) : QString(), c_.textColor);
    });
  }

  std::vector<TimelineLayerHitRegion> hitRegions(const QSizeF& size, const TimelineGeometry& g,
                                                 TimelineController* controller) const override {
    std::vector<TimelineLayerHitRegion> out;
    const double h = size.height() - 6;
    if (h <= 0) return out;
    place(size.width(), g, [&](const TimelineIntervalPlacement& p) {
      if (p.width <= 1) return;
      const T& item = (*c_.items)[p.item];
      out.push_back({QRectF(p.x0, 3, p.width, h), c_.tooltipOf ? c_.tooltipOf(item) : QString(),
                     [controller, start = p.start] {
                       if (controller) controller->seek(start);
                     }});
    });
    return out;
  }

  bool shouldRepaint(const TimelineLayer& old) const override {
    const auto* o = dynamic_cast<const TimelineIntervalLayer*>(&old);
    return !(o && o->c_.items == c_.items && o->c_.color == c_.color && o->c_.textColor == c_.textColor &&
             o->c_.brightness == c_.brightness);
  }

 private:
  // Indexes by start, computed once per items list.
  const std::vector<std::size_t>& orderedIndexes() const {
    if (orderFor_.lock() != c_.items || order_.size() != c_.items->size()) {
      order_.resize(c_.items->size());
      std::iota(order_.begin(), order_.end(), std::size_t{0});
      std::stable_sort(order_.begin(), order_.end(), [this](std::size_t a, std::size_t b) {
        return c_.startOf((*c_.items)[a]) < c_.startOf((*c_.items)[b]);
      });
      orderFor_ = c_.items;
    }
    return order_;
  }

  void place(double width, const TimelineGeometry& g,
             const std::function<void(const TimelineIntervalPlacement&)>& visit) const {
    const auto& order = orderedIndexes();
    const auto& items = *c_.items;
    timeline_detail::placeIntervals(
        order, [&](std::size_t i) { return c_.startOf(items[i]); },
        [&](std::size_t k, std::size_t i) -> TimeNs {
          if (c_.endOf) return c_.endOf(items[i]);
          return k + 1 < order.size() ? c_.startOf(items[order[k + 1]]) : g.rangeEndNs;
        },
        width, g, visit);
  }

  Config c_;
  mutable std::vector<std::size_t> order_;
  mutable std::weak_ptr<const std::vector<T>> orderFor_;
};

// One layer's row body: paints the layer, scrubs on press and drag, and offers its hit regions.
class TimelineLayerRow : public QWidget {
  Q_OBJECT
 public:
  TimelineLayerRow(TimelineLayer::Ptr layer, TimelineController* controller, QWidget* parent = nullptr);
  void setLayer(TimelineLayer::Ptr layer);
  void setGeometryOfTrack(const TimelineGeometry& geometry);
  const std::vector<TimelineLayerHitRegion>& regions() const { return regions_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  bool event(QEvent*) override;

 private:
  void rebuildRegions();
  TimelineLayer::Ptr layer_;
  TimelineController* controller_;
  TimelineGeometry geometry_;
  std::vector<TimelineLayerHitRegion> regions_;
  int pressedRegion_ = -1;
};

}  // namespace ostrel_common
