#pragma once
// Machine-written metadata of a 2D box drawn on a lidar sequence's camera image (IoU against
// its cuboid's projection, the cuboid's distance from the camera, the box before refinement,
// refinement flags), its occlusion and truncation classifications, and the IoU verdict.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "ostrel_common/models/support/geometry_2d.h"

namespace ostrel_common {

enum class IoUValidationStatus { failed, passed, excluded };

enum class AnnotationStatus { accepted, pending, rejected, overlooked };

// Geometry of a 2D box in image pixels.
struct BoxData {
  double top = 0;
  double left = 0;
  double width = 0;
  double height = 0;
  bool operator==(const BoxData&) const = default;
};

// The chosen value of a classification and the classification's name.
struct ClassificationData {
  std::string value;
  std::string name;
  bool operator==(const ClassificationData&) const = default;
};

// An annotation attached to a box; `classification` is set when it is a classification.
struct AttachedAnnotation {
  std::optional<AnnotationStatus> status;
  std::optional<ClassificationData> classification;
  bool operator==(const AttachedAnnotation&) const = default;
};

// The 2D box annotation as far as its metadata readers need it.
struct Box {
  BoxData data;
  // A map with text keys, or absent.
  std::optional<nlohmann::ordered_json> metadata;
  std::vector<AttachedAnnotation> annotations;
  bool operator==(const Box&) const = default;
};

struct BoxMetadataExtensions {
  // The first accepted classification named "occlusion" / "truncation" (any letter case).
  static std::optional<ClassificationData> occlusionClassification(const Box& box);
  static std::optional<ClassificationData> truncationClassification(const Box& box);
  // A number, or text that parses as one; none otherwise.
  static std::optional<double> iou(const Box& box);
  static std::optional<double> minDistanceFromCamera(const Box& box);
  // (left, top, left + width, top + height) when "original_box" holds all four numbers.
  static std::optional<Rect> originalBox(const Box& box);
  // Only the boolean true counts.
  static bool refinementApplied(const Box& box);
  // None when a classification is missing or unranked, or a metric is missing, or no distance
  // band covers the distance.
  static std::optional<IoUValidationStatus> getIouValidationStatus(const Box& box, const std::string& cameraName);
};

struct BoxDataExtensions {
  // A 20-unit strip starting at the box's bottom-left corner, practically zero wide: the label
  // painter sizes the label from its text.
  static Rect labelRect(const BoxData& box);
};

}  // namespace ostrel_common
