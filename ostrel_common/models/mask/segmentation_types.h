#pragma once
// Values exchanged by promptable AI segmentation: prompt points and their handles, request
// options, progress and failure reports, the model catalogue, offered labels and their
// visibility, and the abstract per-point segmentation of a lidar frame.
#include <QColor>
#include <QSizeF>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "ostrel_common/models/support/geometry_2d.h"

namespace ostrel_common {

enum class SegmentationPointType { include, exclude };
enum class SegmentationMaskFormat { rle };
enum class SegmentationStage { preparingImage, computingEmbedding, generatingMask };
enum class SegmentationErrorCode { cancelled, noObjectFound, serviceUnavailable, unknown };
enum class SegmentationModelType { mobileSam, efficientSamTiny, sam2Tiny, sam2Large };
enum class SegmentationCategoryVisibility { visible, hidden };
enum class RectCorner { topLeft, topRight, bottomLeft, bottomRight };

std::string_view name(SegmentationPointType type);
std::string_view name(SegmentationMaskFormat format);
std::string_view name(SegmentationStage stage);
std::string_view name(SegmentationErrorCode code);
std::string_view name(SegmentationModelType model);
std::string_view name(RectCorner corner);

// Share of a run reached when a stage is reported.
double stageProgress(SegmentationStage stage);

struct SegmentationModelInfo {
  std::string_view displayName;
  std::string_view description;
  int sizeMb;
};

// Every model, in the order pickers list them.
inline constexpr std::array<SegmentationModelType, 4> kSegmentationModelTypes = {
    SegmentationModelType::mobileSam, SegmentationModelType::efficientSamTiny,
    SegmentationModelType::sam2Tiny, SegmentationModelType::sam2Large};
// Where the point and box prompt tool and the unmasked-area dialog start.
inline constexpr SegmentationModelType kPromptToolDefaultModel = SegmentationModelType::efficientSamTiny;
inline constexpr SegmentationModelType kUnmaskedAreaDefaultModel = SegmentationModelType::sam2Tiny;

const SegmentationModelInfo& modelInfo(SegmentationModelType model);
// "Mobile SAM (~44MB)"
std::string modelPickerLabel(SegmentationModelType model);

struct SegmentationPoint {
  double x = 0;
  double y = 0;
  SegmentationPointType type = SegmentationPointType::include;
  bool operator==(const SegmentationPoint&) const = default;
};

struct SegmentationOptions {
  bool multimaskOutput = false;
  std::optional<int> maxMasks;
  double maskThreshold = 0.0;
  SegmentationMaskFormat maskFormat = SegmentationMaskFormat::rle;
  bool operator==(const SegmentationOptions&) const = default;
};

struct SegmentationProgress {
  std::string requestId;
  double progress = 0;  // 0 to 1
  SegmentationStage stage = SegmentationStage::preparingImage;
};

struct SegmentationFailure {
  std::optional<std::string> requestId;
  std::string message;
  std::optional<SegmentationErrorCode> code;
  nlohmann::ordered_json details = nlohmann::ordered_json::object();  // always empty
  bool operator==(const SegmentationFailure&) const = default;
};

// One predicted mask of a successful result. The desktop back-ends never produce one.
struct SegmentationMaskResult {
  bool operator==(const SegmentationMaskResult&) const = default;
};

struct SegmentationSuccess {
  std::vector<SegmentationMaskResult> masks;
  QSizeF imageSize;
  bool operator==(const SegmentationSuccess&) const = default;
};

// The outcome of one segmentation request.
struct SegmentationResult {
  std::variant<SegmentationSuccess, SegmentationFailure> value;
  bool operator==(const SegmentationResult&) const = default;

  template <typename OnSuccess, typename OnFailure>
  auto when(OnSuccess&& success, OnFailure&& failure) const {
    if (const auto* s = std::get_if<SegmentationSuccess>(&value)) return success(*s);
    return failure(std::get<SegmentationFailure>(value));
  }
};

struct SegmentationAvailableLabel {
  int code = 0;
  std::string name;
  QColor color;
  bool operator==(const SegmentationAvailableLabel&) const = default;
};

struct SegmentationCategoriesVisibilityState {
  std::map<int, SegmentationCategoryVisibility> visibilityByCategory;
  bool hasHiddenCategories = false;

  SegmentationCategoriesVisibilityState copyWith(
      std::optional<std::map<int, SegmentationCategoryVisibility>> visibilityByCategory = std::nullopt,
      std::optional<bool> hasHiddenCategories = std::nullopt) const;

  // The transitions the lidar scene's visibility holder makes.
  static SegmentationCategoriesVisibilityState allVisible(const std::vector<int>& categories);
  // `category` visible, every other known category hidden.
  SegmentationCategoriesVisibilityState isolated(int category) const;
  // `category` flipped (an unknown category counts as visible).
  SegmentationCategoriesVisibilityState toggled(int category) const;

  bool operator==(const SegmentationCategoriesVisibilityState&) const = default;
};

// Thrown when the source image of a segmentation cannot be obtained.
class SegmentationImageCaptureException : public std::runtime_error {
 public:
  explicit SegmentationImageCaptureException(const std::string& message) : std::runtime_error(message) {}
  std::string message() const { return what(); }
};

// Per-point segmentation of one lidar frame.
class SegmentationData {
 public:
  virtual ~SegmentationData() = default;
  virtual std::uint8_t labelAt(int pointIndex) const = 0;
  virtual std::uint16_t instanceIdAt(int pointIndex) const = 0;
};

// The base of every draggable handle a tool publishes. Handles are immutable values shared
// through std::shared_ptr<const Handle>; `equals` compares uid, selection and UI order, and
// subclasses add their own fields.
class Handle {
 public:
  virtual ~Handle() = default;
  virtual std::string uid() const = 0;
  bool selected() const { return selected_; }
  virtual int handleOrderInUi() const { return 0; }
  virtual bool equals(const Handle& other) const {
    return uid() == other.uid() && selected_ == other.selected_ && handleOrderInUi() == other.handleOrderInUi();
  }

 protected:
  explicit Handle(bool selected) : selected_(selected) {}

 private:
  bool selected_;
};

class SegmentationPointHandle : public Handle {
 public:
  explicit SegmentationPointHandle(SegmentationPoint point, bool selected = false)
      : Handle(selected), point_(point) {}

  const SegmentationPoint& point() const { return point_; }
  Offset position() const { return {point_.x, point_.y}; }
  // "seg-point-12.0-7.5-include"
  std::string uid() const override;
  SegmentationPointHandle copyWith(bool selected) const { return SegmentationPointHandle(point_, selected); }

 private:
  SegmentationPoint point_;
};

class SegmentationRectCornerHandle : public Handle {
 public:
  SegmentationRectCornerHandle(RectCorner corner, Offset position, bool selected = false)
      : Handle(selected), corner_(corner), position_(position) {}

  RectCorner corner() const { return corner_; }
  const Offset& position() const { return position_; }
  // "seg-rect-topLeft"
  std::string uid() const override;
  bool equals(const Handle& other) const override;
  SegmentationRectCornerHandle copyWith(bool selected) const {
    return SegmentationRectCornerHandle(corner_, position_, selected);
  }

 private:
  RectCorner corner_;
  Offset position_;
};

}  // namespace ostrel_common
