#pragma once
// The point rule of an image editor: every point a tool stores passes through it. Image editors
// keep points inside the image and round them to whole pixels or, for one customer's images, to
// four fractional digits; the lidar editors leave their 2D coordinates alone.
#include <QPointF>
#include <QSizeF>
#include <vector>

#include "annotation_editor/src/editor/bloc/editor_cubit_state.h"
#include "annotation_editor/src/editor/models/editor_config.h"

namespace annotation_editor {

class NoOpCoordinatesProcessor : public CoordinatesProcessor {
 public:
  QPointF process(QPointF offset) const override { return offset; }
};

// Feeds the point through each processor in order.
class DelegatingCoordinatesProcessor : public CoordinatesProcessor {
 public:
  explicit DelegatingCoordinatesProcessor(std::vector<Value<CoordinatesProcessor>> processors)
      : processors_(std::move(processors)) {}
  QPointF process(QPointF offset) const override;
  const std::vector<Value<CoordinatesProcessor>>& processors() const { return processors_; }

 protected:
  bool sameFields(const ValueObject& other) const override {
    return processors_ == sameClass<DelegatingCoordinatesProcessor>(other).processors_;
  }

 private:
  std::vector<Value<CoordinatesProcessor>> processors_;
};

// Clamps to [0, W] × [0, H]; the right and bottom borders are inside.
class KeepAnnotationsInImageBoundariesCoordinatesProcessor : public CoordinatesProcessor {
 public:
  explicit KeepAnnotationsInImageBoundariesCoordinatesProcessor(QSizeF imageSize) : imageSize_(imageSize) {}
  QPointF process(QPointF offset) const override;

 protected:
  bool sameFields(const ValueObject& other) const override {
    const auto& o = sameClass<KeepAnnotationsInImageBoundariesCoordinatesProcessor>(other);
    return imageSize_.width() == o.imageSize_.width() && imageSize_.height() == o.imageSize_.height();
  }

 private:
  QSizeF imageSize_;
};

// Whole pixels, halves away from zero.
class SnapToPixelCoordinatesProcessor : public CoordinatesProcessor {
 public:
  QPointF process(QPointF offset) const override;
};

// round(v · factor) / factor, halves away from zero.
class RoundToFractionalDigitsCoordinatesProcessor : public CoordinatesProcessor {
 public:
  explicit RoundToFractionalDigitsCoordinatesProcessor(long long factor) : factor_(factor) {}
  QPointF process(QPointF offset) const override;

 protected:
  bool sameFields(const ValueObject& other) const override {
    return factor_ == sameClass<RoundToFractionalDigitsCoordinatesProcessor>(other).factor_;
  }

 private:
  long long factor_;
};

struct CoordinatesProcessorFactory {
  // Clamping to the image first, then the configured rounding.
  static Value<CoordinatesProcessor> get(const EditorConfig& config, QSizeF imageSize);
};

}  // namespace annotation_editor
