#pragma once
// Small records of the cuboid flows and the 2D annotation views that several features exchange.
#include <QString>
#include <QUuid>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ostrel_common/models/support/annotation_object.h"
#include "ostrel_common/models/support/uuid_util.h"
#include "ostrel_common/tasks/classification_tool_config.h"
#include "varnook/common/models/annotation.h"
#include "varnook/common/models/task_name.h"

namespace varnook::common {

// An unordered pair of overlapping cuboid objects; `first` is the one whose canonical text sorts
// lower, so both orders make one pair.
struct CuboidOverlapPair {
  QUuid first;
  QUuid second;
  bool operator==(const CuboidOverlapPair&) const = default;
  static CuboidOverlapPair of(const QUuid& a, const QUuid& b) {
    return ostrel_common::uuidToText(a) <= ostrel_common::uuidToText(b) ? CuboidOverlapPair{a, b} : CuboidOverlapPair{b, a};
  }
};

// A cuboid's projected footprint: one byte a pixel (1 inside), row-major, in its padded box.
struct CuboidMaskBitmap {
  std::vector<std::uint8_t> bytes;
  int width = 0;
  int height = 0;
  int left = 0;
  int top = 0;
};

// Per-frame tolerances of a cuboid practice task.
struct CuboidFrameTolerances {
  double position = 0;
  double dimension = 0;
  double rotation = 0;
};

struct CuboidVisiblityState {
  bool visible = true;
  bool operator==(const CuboidVisiblityState&) const = default;
  CuboidVisiblityState toggled() const { return {!visible}; }
};

// Groups the side panel's cuboids by the value of one classification.
struct CuboidGroupByClassification {
  std::string classificationName;
  bool operator==(const CuboidGroupByClassification&) const = default;
};

enum class CuboidSizeAxis { length, width, height };

enum class CuboidGridViewColumn { cameraViews, projections, classifications };
inline QString cuboidGridViewColumnTitle(CuboidGridViewColumn column) {
  switch (column) {
    case CuboidGridViewColumn::cameraViews:
      return QStringLiteral("Camera Views");
    case CuboidGridViewColumn::projections:
      return QStringLiteral("Projections");
    case CuboidGridViewColumn::classifications:
      break;
  }
  return QStringLiteral("Classifications");
}

// Item filter offers.
struct AnnotationTypeAvailableFilter {
  TaskName name;
};
struct AnnotationObjectAvailableFilter {
  std::string object;
  std::set<std::string> values;
};
struct AnnotationClassificationAvailableFilter {
  std::string object;
  std::string name;
  std::set<std::string> values;
};

enum class AnnotationCountOperator { any, eq, neq, gt, gte, lt, lte };

struct AnnotationObjectCount {
  AnnotationCountOperator selectedOperator = AnnotationCountOperator::any;
  std::int64_t count = 0;
  bool operator==(const AnnotationObjectCount&) const = default;
};

// Submitted annotation work (as opposed to review work).
struct AnnotationWorkId {
  QUuid annotationUid;
  bool operator==(const AnnotationWorkId&) const = default;
};

// Show or hide annotations, optionally hiding the others and recording it in the page address.
struct AnnotationVisibilityChanged {
  std::vector<AnnotationPtr> presentableAnnotations;
  bool visibility = true;
  bool hideOthers = false;
  bool addToUrl = false;
};

struct ObjectMaskEditorConfig {
  std::vector<ostrel_common::AnnotationObject> objects;
  std::vector<ostrel_common::AnnotationObject> secondaryObjects;
};

// What the polygon practice generator form hands to its callback.
enum class PolygonPracticeValidationType { similarity, vertices };
struct PolygonPracticeConfigParams {
  bool includeOtherAnnotations = false;
  bool onlySameProject = false;
  PolygonPracticeValidationType validationType = PolygonPracticeValidationType::similarity;
  int tolerance = 0;
  bool closed = true;
  bool operator==(const PolygonPracticeConfigParams&) const = default;
};

// The classification tool's two modes, equal by kind.
using ClassificationToolMode = ostrel_common::ClassificationToolMode;

}  // namespace varnook::common
