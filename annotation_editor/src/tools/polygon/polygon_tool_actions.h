#pragma once
// Commands the polygon tool offers.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "annotation_editor/src/common/models/tool_action.h"
#include "annotation_editor/src/common/settings/annotation_editor_settings_repository.h"

namespace annotation_editor {

class ClosePolygonAction : public ToolAction {};
class PolygonToolActionDuplicate : public ToolAction {};
class PolygonToolActionAddSegment : public ToolAction {};
class PolygonToolActionVertexPlaced : public ToolAction {};

struct OnFields {
  bool on = false;
  friend bool operator==(const OnFields&, const OnFields&) = default;
};
class PolygonToolActionToggleMagneticMode : public ToolActionWithFields<OnFields> {
 public:
  using ToolActionWithFields::ToolActionWithFields;
};

struct PlacementModeFields {
  PolygonPointPlacementMode mode = PolygonPointPlacementMode::centerReticle;
  friend bool operator==(const PlacementModeFields&, const PlacementModeFields&) = default;
};
class PolygonToolActionTogglePlacementMode : public ToolActionWithFields<PlacementModeFields> {
 public:
  using ToolActionWithFields::ToolActionWithFields;
};

struct MagneticFilterFields {
  int level = 0;
  friend bool operator==(const MagneticFilterFields&, const MagneticFilterFields&) = default;
};
class PolygonToolActionCycleMagneticFilter : public ToolActionWithFields<MagneticFilterFields> {
 public:
  using ToolActionWithFields::ToolActionWithFields;
};

enum class MagneticSnapMode { centreline, edge };
struct MagneticSnapFields {
  MagneticSnapMode mode = MagneticSnapMode::edge;
  friend bool operator==(const MagneticSnapFields&, const MagneticSnapFields&) = default;
};
class PolygonToolActionToggleMagneticSnapMode : public ToolActionWithFields<MagneticSnapFields> {
 public:
  using ToolActionWithFields::ToolActionWithFields;
};

// One classification asked for each edge of a polygon graph.
struct Polyline2dEdgeClassificationBy {
  std::string name;
  std::vector<std::string> classes;
  friend bool operator==(const Polyline2dEdgeClassificationBy&, const Polyline2dEdgeClassificationBy&) = default;
};

// Picks the class of the selected edge.
class ClassifyPolyline2dEdgeToolAction : public ToolActionWithOptions<std::string> {
 public:
  ClassifyPolyline2dEdgeToolAction(Polyline2dEdgeClassificationBy classification,
                                   std::optional<std::string> currentClass, bool enabled)
      : classification_(std::move(classification)), currentClass_(std::move(currentClass)), enabled_(enabled) {}
  const Polyline2dEdgeClassificationBy& classification() const { return classification_; }
  const std::optional<std::string>& currentClass() const { return currentClass_; }
  bool enabled() const { return enabled_; }
  std::vector<std::string> options() const override { return classification_.classes; }
  std::string optionKey(const std::string& option) const override { return option; }

 protected:
  bool sameFields(const ValueObject& other) const override {
    const auto& o = sameClass<ClassifyPolyline2dEdgeToolAction>(other);
    return classification_ == o.classification_ && currentClass_ == o.currentClass_ && enabled_ == o.enabled_;
  }

 private:
  Polyline2dEdgeClassificationBy classification_;
  std::optional<std::string> currentClass_;
  bool enabled_;
};

}  // namespace annotation_editor
