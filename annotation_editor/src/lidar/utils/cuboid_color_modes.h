#pragma once
// The colour of a drawn cuboid under the chosen colour mode: by object class, by label and its
// first answer, by track, by occlusion or truncation class, by traffic-light state, or by the
// answer to a classification. Holds the inputs those rules read; the scene manager sets them and
// asks for colours whenever it fills its frame batches.
#include <QRgb>
#include <QUuid>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "annotation_editor/src/editor_3d/models/visualization_mode.h"
#include "annotation_editor/src/lidar/lidar_figures.h"
#include "annotation_editor/src/lidar/utils/cuboid_frame_batch.h"
#include "ostrel_common/models/mask/annotation_color_mode.h"

namespace annotation_editor {

// The occlusion and truncation classes of one stored cuboid result.
struct OcclusionAndTruncationRenderInfo {
  std::optional<std::string> occlusionClass;
  std::optional<std::string> truncationClass;
  bool operator==(const OcclusionAndTruncationRenderInfo&) const = default;
};

using CuboidFigure = std::shared_ptr<const LidarCuboidInstanceFigure>;
using ServerColorLookup = std::function<std::optional<QRgb>(const std::string&)>;

class CuboidColoring {
 public:
  static constexpr QRgb kNeutralGrey = 0xFF9C9FA6;
  static constexpr QRgb kUnknownClassColor = 0xFFA422E1;
  static RendererColor grey() { return {0.5, 0.5, 0.5, 1}; }

  CuboidColoring(std::optional<std::map<std::string, QRgb>> labelColors, std::map<std::string, QRgb> occlusionColors,
                 std::map<std::string, QRgb> truncationColors,
                 const std::optional<ostrel_common::AnnotationColorModeSelection>& selection);

  // The cuboid's colour under the current mode (with the colouring frame, where a rule reads one).
  RendererColor getCuboidColor(const PointCloudCuboid& cuboid) const;

  // Takes effect with the next colouring; nothing drawn changes by itself.
  void setCuboidColorMode(const std::optional<ostrel_common::AnnotationColorModeSelection>& selection);
  // Later figures win for a cuboid id that several figures hold.
  void setOstrelCuboidsWithClassifications(std::vector<CuboidFigure> figures);
  void updateOcclusionAndTruncationRenderInfo(std::unordered_map<QUuid, OcclusionAndTruncationRenderInfo, UuidHash> infos);
  // UI colours of each known track's answer to `classificationName` in that frame.
  std::map<QUuid, QRgb> getClassificationValueColorsByTrackingUid(const LidarFrameKey& frameKey,
                                                                  const std::string& classificationName) const;

  void setServerColorLookup(ServerColorLookup lookup) { serverColorLookup_ = std::move(lookup); }
  void setColoringFrame(std::optional<LidarFrameKey> frame) { coloringFrame_ = std::move(frame); }
  const std::optional<LidarFrameKey>& coloringFrame() const { return coloringFrame_; }
  void setFigureForCuboid(const QUuid& cuboidUid, CuboidFigure figure) { figuresByCuboidUid_[cuboidUid] = std::move(figure); }

  std::optional<ostrel_common::AnnotationColorMode> colorMode() const { return colorMode_; }
  const std::optional<std::string>& selectedClassificationName() const { return selectedClassificationName_; }
  const std::unordered_map<QUuid, CuboidFigure, UuidHash>& figuresByCuboidUid() const { return figuresByCuboidUid_; }
  const std::vector<CuboidFigure>& cuboidsWithClassifications() const { return cuboidsWithClassifications_; }

 private:
  const LidarCuboidInstanceFigure* figureOf(const PointCloudCuboid& cuboid) const;
  std::optional<QRgb> lookup(const std::string& key) const;
  QRgb colorFromObject(const PointCloudCuboid& cuboid) const;
  QRgb colorFromLabel(const PointCloudCuboid& cuboid) const;
  QRgb colorFromClass(const std::map<std::string, QRgb>& palette, const std::optional<std::string>& klass) const;
  RendererColor colorFromTrafficLightState(const PointCloudCuboid& cuboid) const;
  QRgb colorFromSelectedClassification(const PointCloudCuboid& cuboid) const;
  RendererColor colorFromClassificationValue(const PointCloudCuboid& cuboid, const std::string& name) const;
  const OcclusionAndTruncationRenderInfo* infoOf(const PointCloudCuboid& cuboid) const;

  std::optional<ostrel_common::AnnotationColorMode> colorMode_;
  std::optional<std::string> selectedClassificationName_;
  std::optional<std::map<std::string, QRgb>> labelColors_;
  std::map<std::string, QRgb> occlusionColors_;
  std::map<std::string, QRgb> truncationColors_;
  std::unordered_map<QUuid, OcclusionAndTruncationRenderInfo, UuidHash> occlusionAndTruncationInfos_;
  std::vector<CuboidFigure> cuboidsWithClassifications_;
  std::unordered_map<QUuid, CuboidFigure, UuidHash> figuresByCuboidUid_;
  ServerColorLookup serverColorLookup_;
  std::optional<LidarFrameKey> coloringFrame_;
};

// A UI colour as a renderer colour.
RendererColor rendererColor(QRgb color);

}  // namespace annotation_editor
