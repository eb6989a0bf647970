#pragma once
// The labels drawn next to annotations on item boards and map views: one chip, a stack of
// classification-value chips, or a small card of several values (object name, classification
// values, tracking id, task result id). What they show is computed here as plain content; the
// view paints it and reports taps.
#include <QPointF>
#include <QRgb>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "varnook/common/models/annotation_colors.h"

namespace varnook::common {

struct CanvasLabelOptions {
  AnnotationColorMode colorMode = AnnotationColorMode::object;
  // The classification whose values colour the annotations in `byClassification` mode.
  std::optional<std::string> colorModeClassificationName;
  bool isQuorvelDataset = false;
  // The dataset's own colour for the annotation's label, when the view has one.
  std::optional<QRgb> labelColorOverride;
  ServerColorLookup serverColorLookup;
};

struct CanvasLabelItem {
  enum class Kind { chip, secondaryChip, idLine };
  Kind kind = Kind::chip;
  std::string text;
  QRgb color = 0;
  double topGap = 8;
  bool classificationIcon = false;
  // Framed in the label colour (the values of the colouring classification).
  bool framed = false;
  // Id lines: which id, and the whole id that a press copies.
  std::optional<AnnotationCanvasLabelTextMode> idMode;
  std::string fullId;
  std::string tooltip;
  bool operator==(const CanvasLabelItem&) const = default;
};

struct CanvasLabelContent {
  std::vector<CanvasLabelItem> primary;
  std::vector<CanvasLabelItem> secondary;
  QRgb background = 0;
  QRgb labelColor = 0;
  bool empty() const { return primary.empty() && secondary.empty(); }
};

inline constexpr QRgb kNeutralIdLineColor = 0xFFD2D4D9;
inline constexpr QRgb kDimmedChipColor = 0x269C9FA6;  // 0xFF9C9FA6 at 15 %

struct AnnotationCanvasLabels {
  // One text mode: one chip, or nothing for an empty text.
  static std::optional<CanvasLabelContent> single(const Annotation& annotation, AnnotationCanvasLabelTextMode mode,
                                                  const CanvasLabelOptions& options);
  // Classification values as chips, the colouring classification's first and framed.
  static CanvasLabelContent styledLabelChips(const Annotation& annotation, const CanvasLabelOptions& options);
  // Several text modes in one card; nothing when no mode has anything to show.
  static std::optional<CanvasLabelContent> multiValue(const Annotation& annotation,
                                                      const std::vector<AnnotationCanvasLabelTextMode>& modes,
                                                      const CanvasLabelOptions& options);
  // The default label colour: the override, else the annotation's colour for the mode.
  static QRgb labelColor(const Annotation& annotation, const CanvasLabelOptions& options);
  // HSL lightness lowered by `percent` points.
  static QRgb darken(QRgb color, int percent);
};

// Paints one label content and reports presses (id lines copy their id instead).
class AnnotationCanvasLabelView : public QWidget {
 public:
  AnnotationCanvasLabelView(CanvasLabelContent content, std::function<void(QPointF)> onTap, QWidget* parent = nullptr);
  const CanvasLabelContent& content() const { return content_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  struct Row {
    QRectF rect;
    const CanvasLabelItem* item;
  };
  std::vector<Row> rows() const;

  CanvasLabelContent content_;
  std::function<void(QPointF)> onTap_;
};

}  // namespace varnook::common
