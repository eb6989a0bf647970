#pragma once
// A paint device that records the drawing commands it receives (lines, paths, ellipses) with
// the pen and brush in effect, so tests can check what a painter drew.
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPen>
#include <QBrush>
#include <memory>
#include <vector>

namespace ostrel_common::paint_testing {

struct Command {
  enum Kind { line, path, ellipse } kind;
  QLineF lineValue;
  QPainterPath pathValue;
  QRectF ellipseValue;
  QPen pen;
  QBrush brush;
};

class RecordingEngine : public QPaintEngine {
 public:
  RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  void updateState(const QPaintEngineState& state) override {
    if (state.state() & QPaintEngine::DirtyPen) pen_ = state.pen();
    if (state.state() & QPaintEngine::DirtyBrush) brush_ = state.brush();
  }
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  Type type() const override { return QPaintEngine::User; }
  void drawLines(const QLineF* lines, int count) override {
    for (int i = 0; i < count; ++i) commands.push_back({Command::line, lines[i], {}, {}, pen_, brush_});
  }
  void drawPath(const QPainterPath& p) override { commands.push_back({Command::path, {}, p, {}, pen_, brush_}); }
  void drawEllipse(const QRectF& r) override { commands.push_back({Command::ellipse, {}, {}, r, pen_, brush_}); }
  void drawPolygon(const QPointF* points, int count, PolygonDrawMode) override {
    QPainterPath p;
    p.moveTo(points[0]);
    for (int i = 1; i < count; ++i) p.lineTo(points[i]);
    drawPath(p);
  }

  std::vector<Command> commands;

 private:
  QPen pen_;
  QBrush brush_;
};

class RecordingCanvas : public QPaintDevice {
 public:
  QPaintEngine* paintEngine() const override { return engine_.get(); }
  const std::vector<Command>& commands() const { return engine_->commands; }

 protected:
  int metric(PaintDeviceMetric metric) const override {
    switch (metric) {
      case PdmWidth:
      case PdmHeight: return 1000;
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY: return 96;
      case PdmDepth: return 32;
      case PdmDevicePixelRatio: return 1;
      case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
      default: return 1000;
    }
  }

 private:
  std::unique_ptr<RecordingEngine> engine_ = std::make_unique<RecordingEngine>();
};

}  // namespace ostrel_common::paint_testing
