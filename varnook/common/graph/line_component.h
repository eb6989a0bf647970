#pragma once
// The connector line of graph boards: a curved or right-angled path from one vertex's edge to
// another's, with an optional warning glyph and the labels of the ports it stands for.
#include <QPainterPath>
#include <QPointF>
#include <QRgb>
#include <optional>
#include <string>
#include <vector>

#include "ostrel_ui_kit/foundation/icons/ui_kit_icon.h"
#include "varnook/common/board/board_component.h"

namespace varnook::common {

enum class LinePathType { curve, squared };

// An optional glyph with its colour; the plain value means no icon.
struct LineComponentIcon {
  std::optional<ostrel_ui_kit::UIKitIcon> icon;
  std::optional<QRgb> color;
  bool operator==(const LineComponentIcon&) const = default;
};

inline constexpr QRgb kDefaultLineColor = 0xFFA422E1;
inline constexpr QRgb kWarningLineColor = 0xFFD93636;

class LineComponent : public BoardComponent {
 public:
  LineComponent(QPointF start, QPointF end, std::vector<std::string> labels, LineComponentIcon icon = {},
                std::optional<QRgb> color = std::nullopt, bool horizontal = true,
                LinePathType linePathType = LinePathType::curve)
      : start_(start), end_(end), labels_(std::move(labels)), icon_(std::move(icon)),
        color_(color.value_or(kDefaultLineColor)), horizontal_(horizontal), linePathType_(linePathType) {}

  QPointF start() const { return start_; }
  QPointF end() const { return end_; }
  const std::vector<std::string>& labels() const { return labels_; }
  const LineComponentIcon& icon() const { return icon_; }
  QRgb color() const { return color_; }
  bool horizontal() const { return horizontal_; }
  LinePathType linePathType() const { return linePathType_; }

  // Layer, ends and labels; icon, colour, orientation and path type do not take part.
  bool equals(const BoardComponent& other) const override;
  // Whether the path must be painted again after a change from `previous`.
  bool shouldRepaint(const LineComponent& previous) const;

  // The path in board coordinates (arrowhead included for squared lines). Curves put their
  // control points at `curveControlFraction` of the line's extent (the application's graph
  // rendering setting when none is given).
  QPainterPath path(std::optional<double> curveControlFraction = std::nullopt) const;
  // Top-left corner of the label row, or none when the line has neither labels nor glyph.
  std::optional<QPointF> labelRowOrigin() const;
  // The labels joined for the label row.
  std::string labelText() const;
  // Strokes the path (width 2) and draws the label row in the painter's current pen colour.
  void paint(QPainter& painter) const override;

 private:
  QPointF start_;
  QPointF end_;
  std::vector<std::string> labels_;
  LineComponentIcon icon_;
  QRgb color_;
  bool horizontal_;
  LinePathType linePathType_;
};

}  // namespace varnook::common
