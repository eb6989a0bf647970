#pragma once
// Configuration of 2D editors and of the polygon tool.
#include <QPointF>
#include <QSizeF>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "annotation_editor/src/editor/bloc/editor_cubit_state.h"
#include "ostrel_common/models/polygon/polyline2d_types.h"

namespace annotation_editor {

// Whether an image belongs to the customer whose images keep fractional coordinates. The
// recognition itself belongs to the shared customer checks; editors are given it.
using CustomerImageCheck = std::function<bool(std::string_view imageUrl)>;

// How the coordinates a tool produces are rounded.
enum class CoordinatesRounding {
  snapToPixel,                // whole pixels
  roundToFractionalDigits,    // 4 fractional digits
};

// The 4-digit rounding for the customer's images, whole pixels otherwise.
CoordinatesRounding clientSpecificRounding(std::string_view imageUrl, const CustomerImageCheck& isCustomerImage);

struct EditorConfig {
  CoordinatesRounding coordinatesRounding = CoordinatesRounding::snapToPixel;
  friend bool operator==(const EditorConfig&, const EditorConfig&) = default;
};

// Keeps a point inside the image, then rounds it as the configuration says.
class ImageCoordinatesProcessor : public CoordinatesProcessor {
 public:
  ImageCoordinatesProcessor(EditorConfig config, QSizeF imageSize) : config_(config), imageSize_(imageSize) {}
  QPointF process(QPointF offset) const override;

 protected:
  bool sameFields(const ValueObject& other) const override {
    const auto& o = sameClass<ImageCoordinatesProcessor>(other);
    return config_ == o.config_ && imageSize_ == o.imageSize_;
  }

 private:
  EditorConfig config_;
  QSizeF imageSize_;
};

struct PolygonEditorOptions {
  bool enableMagneticAssist = true;
  std::optional<int> maxFigures;
  bool polygonsMustBeUnique = true;
  bool supportArrowDirectionChange = true;
};

// One burst of editing a polygon, reported when the polygon is finished or left.
struct PolygonFinishedReport {
  std::string figureId;
  std::int64_t burstDurationMs = 0;
  bool isEdit = false;
  int vertexCount = 0;
};

class PolygonEditorConfig {
 public:
  using OnPolygonFinished = std::function<void(const PolygonFinishedReport&)>;

  static PolygonEditorConfig create(bool canRemoveFigures, bool overlapsAllowed, std::string_view imageUrl,
                                    ostrel_common::Polyline2dType polylineType, const CustomerImageCheck& isCustomerImage,
                                    PolygonEditorOptions options = {});
  PolygonEditorConfig withOnPolygonFinished(OnPolygonFinished callback) const;

  bool overlapsAllowed = false;
  ostrel_common::Polyline2dType polylineType = ostrel_common::Polyline2dType::singleLineClosed;
  bool polygonsMustBeUnique = true;
  std::optional<int> maxFigures;
  std::vector<ostrel_common::Polyline2dEdgeClassificationBy> edgeClassifications;
  bool canRemoveFigures = false;
  bool supportArrowDirectionChange = true;
  bool enableMagneticAssist = true;
  bool keepCurvesWhenSplittingEdges = true;
  OnPolygonFinished onPolygonFinished;

  // Not over the arrow direction flag nor the callback.
  friend bool operator==(const PolygonEditorConfig& a, const PolygonEditorConfig& b) {
    return a.overlapsAllowed == b.overlapsAllowed && a.polylineType == b.polylineType &&
           a.polygonsMustBeUnique == b.polygonsMustBeUnique && a.maxFigures == b.maxFigures &&
           a.canRemoveFigures == b.canRemoveFigures && a.edgeClassifications == b.edgeClassifications &&
           a.enableMagneticAssist == b.enableMagneticAssist &&
           a.keepCurvesWhenSplittingEdges == b.keepCurvesWhenSplittingEdges;
  }
};

}  // namespace annotation_editor
