#pragma once
// The colour of an annotation under the user's colour mode, and the short texts written next
// to it on canvases.
#include <QRgb>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ostrel_common/models/mask/annotation_color_mode.h"
#include "varnook/common/models/annotation.h"

namespace varnook::common {

using ostrel_common::AnnotationColorMode;

// The state of the item-detail colour-mode holder.
struct AnnotationColorModeState {
  AnnotationColorMode colorMode = AnnotationColorMode::object;
  std::optional<std::string> initialClassificationName;
  bool operator==(const AnnotationColorModeState&) const = default;
};

// What the colour-mode selector reports.
struct AnnotationColorModeOption {
  AnnotationColorMode colorMode = AnnotationColorMode::object;
  std::optional<std::string> classificationName;
  bool operator==(const AnnotationColorModeOption&) const = default;
};

enum class AnnotationCanvasLabelTextMode { object, label, trackingUid, taskResultUid };

struct TagLine {
  AnnotationCanvasLabelTextMode mode;
  std::string text;
  bool operator==(const TagLine&) const = default;
};

// The dataset's own label palette: a colour for a name, when it defines one.
using ServerColorLookup = std::function<std::optional<QRgb>(const std::string& name)>;

inline constexpr QRgb kNeutralAnnotationColor = 0xFF9C9FA6;
inline constexpr QRgb kUnclassifiedAnnotationColor = 0xFF41454D;

struct AnnotationColorOptions {
  std::optional<std::string> classificationName;
  AnnotationColorMode colorMode = AnnotationColorMode::object;
  bool isQuorvelDataset = false;
  ServerColorLookup serverColorLookup;
};

struct AnnotationColors {
  using Options = AnnotationColorOptions;
  static QRgb getColor(const Annotation& annotation, const Options& options = {});
  static QRgb objectColor(const Annotation& annotation, const ServerColorLookup& lookup = {});

  static std::string getText(const Annotation& annotation, AnnotationCanvasLabelTextMode mode);
  static std::vector<TagLine> tagLines(const Annotation& annotation, const std::vector<AnnotationCanvasLabelTextMode>& modes);
};

}  // namespace varnook::common
