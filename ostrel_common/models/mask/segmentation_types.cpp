#include "ostrel_common/models/mask/segmentation_types.h"

#include "platform/number_text.h"

namespace ostrel_common {

std::string_view name(SegmentationPointType type) {
  return type == SegmentationPointType::include ? "include" : "exclude";
}

std::string_view name(SegmentationMaskFormat) { return "rle"; }

std::string_view name(SegmentationStage stage) {
  switch (stage) {
    case SegmentationStage::preparingImage: return "preparingImage";
    case SegmentationStage::computingEmbedding: return "computingEmbedding";
    case SegmentationStage::generatingMask: return "generatingMask";
  }
  return "";
}

std::string_view name(SegmentationErrorCode code) {
  switch (code) {
    case SegmentationErrorCode::cancelled: return "cancelled";
    case SegmentationErrorCode::noObjectFound: return "noObjectFound";
    case SegmentationErrorCode::serviceUnavailable: return "serviceUnavailable";
    case SegmentationErrorCode::unknown: return "unknown";
  }
  return "";
}

std::string_view name(SegmentationModelType model) {
  switch (model) {
    case SegmentationModelType::mobileSam: return "mobileSam";
    case SegmentationModelType::efficientSamTiny: return "efficientSamTiny";
    case SegmentationModelType::sam2Tiny: return "sam2Tiny";
    case SegmentationModelType::sam2Large: return "sam2Large";
  }
  return "";
}

std::string_view name(RectCorner corner) {
  switch (corner) {
    case RectCorner::topLeft: return "topLeft";
    case RectCorner::topRight: return "topRight";
    case RectCorner::bottomLeft: return "bottomLeft";
    case RectCorner::bottomRight: return "bottomRight";
  }
  return "";
}

double stageProgress(SegmentationStage stage) {
  switch (stage) {
    case SegmentationStage::preparingImage: return 0.1;
    case SegmentationStage::computingEmbedding: return 0.2;
    case SegmentationStage::generatingMask: return 0.5;
  }
  return 0;
}

const SegmentationModelInfo& modelInfo(SegmentationModelType model) {
  static const std::array<SegmentationModelInfo, 4> infos = {{
      {"Mobile SAM", "Smallest model (~44MB), legacy fallback", 44},
      {"EfficientSAM Tiny", "Recommended default (~55MB), better masks than MobileSAM", 55},
      {"SAM2 Tiny", "Higher quality (~155MB), better accuracy", 155},
      {"SAM2 Large", "Highest quality (~910MB), best accuracy", 910},
  }};
  return infos[static_cast<std::size_t>(model)];
}

std::string modelPickerLabel(SegmentationModelType model) {
  const SegmentationModelInfo& info = modelInfo(model);
  return std::string(info.displayName) + " (~" + std::to_string(info.sizeMb) + "MB)";
}

SegmentationCategoriesVisibilityState SegmentationCategoriesVisibilityState::copyWith(
    std::optional<std::map<int, SegmentationCategoryVisibility>> visibility,
    std::optional<bool> hidden) const {
  SegmentationCategoriesVisibilityState next = *this;
  if (visibility) next.visibilityByCategory = std::move(*visibility);
  if (hidden) next.hasHiddenCategories = *hidden;
  return next;
}

SegmentationCategoriesVisibilityState SegmentationCategoriesVisibilityState::allVisible(
    const std::vector<int>& categories) {
  SegmentationCategoriesVisibilityState state;
  for (int c : categories) state.visibilityByCategory[c] = SegmentationCategoryVisibility::visible;
  return state;
}

SegmentationCategoriesVisibilityState SegmentationCategoriesVisibilityState::isolated(int category) const {
  std::map<int, SegmentationCategoryVisibility> next = visibilityByCategory;
  for (auto& [code, visibility] : next) visibility = SegmentationCategoryVisibility::hidden;
  next[category] = SegmentationCategoryVisibility::visible;
  return copyWith(std::move(next), true);
}

SegmentationCategoriesVisibilityState SegmentationCategoriesVisibilityState::toggled(int category) const {
  std::map<int, SegmentationCategoryVisibility> next = visibilityByCategory;
  auto it = next.find(category);
  const bool visible = it == next.end() || it->second == SegmentationCategoryVisibility::visible;
  next[category] = visible ? SegmentationCategoryVisibility::hidden : SegmentationCategoryVisibility::visible;
  bool anyHidden = false;
  for (const auto& [code, visibility] : next) anyHidden = anyHidden || visibility == SegmentationCategoryVisibility::hidden;
  return copyWith(std::move(next), anyHidden);
}

std::string SegmentationPointHandle::uid() const {
  return "seg-point-" + platform::doubleToText(point_.x) + "-" + platform::doubleToText(point_.y) + "-" +
         std::string(name(point_.type));
}

std::string SegmentationRectCornerHandle::uid() const { return "seg-rect-" + std::string(name(corner_)); }

bool SegmentationRectCornerHandle::equals(const Handle& other) const {
  const auto* o = dynamic_cast<const SegmentationRectCornerHandle*>(&other);
  return o && Handle::equals(other) && corner_ == o->corner_;
}

}  // namespace ostrel_common
