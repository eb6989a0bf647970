#pragma once
// Groups of cuboid tracks for the editor's object list: by object label, or by the answer to one
// classification, each group with its counts of visible and hidden tracks. Hiding and isolating
// go through the cuboid scene manager, which owns which tracks are hidden; the holder reads the
// manager's hidden set back after every change so that its counts follow the scene.
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "annotation_editor/src/lidar/utils/cuboid_annotations_mesh_manager.h"
#include "platform/state/cubit.h"

namespace annotation_editor {

struct CuboidGroupByLabel {
  bool operator==(const CuboidGroupByLabel&) const = default;
};
struct CuboidGroupByClassification {
  std::string classificationName;
  bool operator==(const CuboidGroupByClassification&) const = default;
};
using CuboidGroupMode = std::variant<CuboidGroupByLabel, CuboidGroupByClassification>;

inline constexpr const char* kUnlabeledGroupKey = "Unlabeled";
inline constexpr const char* kUnclassifiedGroupKey = "Unclassified";

struct CuboidGroup {
  std::string key;
  std::vector<CuboidFigure> cuboids;  // in input order
  int visibleCount = 0;
  int hiddenCount = 0;
  friend bool operator==(const CuboidGroup& a, const CuboidGroup& b);
};

// Groups in key order (plain character order, the "no answer" groups last); a track counts as
// hidden when it has a uid and the uid is in `hiddenUids`.
std::vector<CuboidGroup> groupCuboids(const std::vector<CuboidFigure>& cuboids, const CuboidUidSet& hiddenUids,
                                      const CuboidGroupMode& mode);
// The modes the grouping panel offers: by label, then by each classification the tracks answer
// (child answers included), in name order.
std::vector<CuboidGroupMode> availableCuboidGroupModes(const std::vector<CuboidFigure>& cuboids);

struct CuboidGroupingState {
  CuboidGroupMode groupMode = CuboidGroupByLabel{};
  std::vector<CuboidGroup> groups;
  std::set<std::string> expandedGroupKeys;
  CuboidUidSet hiddenCuboidUids;

  bool hasHiddenCuboids() const { return !hiddenCuboidUids.empty(); }
  bool operator==(const CuboidGroupingState&) const = default;
};

class CuboidGroupingCubit : public platform::Cubit<CuboidGroupingState> {
 public:
  // The manager outlives the holder (both belong to the editor's side panel and scene).
  explicit CuboidGroupingCubit(CuboidAnnotationsMeshManagerV2& manager) : Cubit({}), manager_(manager) {}

  void updateCuboids(std::vector<CuboidFigure> cuboids);
  void updateHiddenCuboidUids(const CuboidUidSet& uids);
  void changeGroupMode(const CuboidGroupMode& mode);
  void toggleGroupExpanded(const std::string& key);
  // Every track outside the group becomes hidden by hand.
  void isolateGroup(const std::string& key);
  // A partly or fully hidden group is shown whole; a fully visible one is hidden whole.
  void toggleGroupVisibility(const std::string& key);
  void showAll();

 private:
  const CuboidGroup* findGroup(const std::string& key) const;
  void regroupWith(CuboidGroupingState next);
  void syncHiddenUids();

  CuboidAnnotationsMeshManagerV2& manager_;
  std::vector<CuboidFigure> cuboids_;
};

}  // namespace annotation_editor
