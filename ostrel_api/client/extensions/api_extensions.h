#pragma once
// Derived values of API records used across the app.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ostrel_api/generated/models.h"

namespace ostrel_api {

// ---- camera calibration ------------------------------------------------------------------
CameraCalibrationData identityCameraCalibration();
// Value equality in which a number equals itself bit for bit (NaN included), then by value.
bool cameraCalibrationEquals(const CameraCalibrationData& a, const CameraCalibrationData& b);
std::size_t cameraCalibrationHash(const CameraCalibrationData& value);

// ---- task definitions --------------------------------------------------------------------
// The "label" texts of "extra"."categories", in order. Throws ApiTypeError on another shape.
std::vector<std::string> classificationLabels(const TaskDefinition& definition);
// "extra"."parent_category_index" when it is an integer. Throws ApiTypeError when "extra" is
// not an object.
std::optional<std::int64_t> parentCategoryIndex(const TaskDefinition& definition);

// ---- capture offer -----------------------------------------------------------------------
struct CaptureOffer {
  std::optional<std::int64_t> minorUnits;
  std::optional<std::string> currency;
  std::optional<std::int64_t> remainingClips;
  std::optional<std::string> projectUid;
  bool learningModulesUnavailable = false;
  bool recordingPriceRequired = false;
  bool claimReplayV1 = false;
  bool hasPriceQuoteV1 = false;

  // One row of the session-definition list answer.
  static CaptureOffer fromRow(const Json& row);
  CaptureOffer withRemainingClips(std::optional<std::int64_t> count) const;
  bool operator==(const CaptureOffer&) const = default;
};

// ---- projects ----------------------------------------------------------------------------
Project toProject(const ProjectCreate& created);

// ---- dataset items -----------------------------------------------------------------------
struct ImageSize {
  double width = 0;
  double height = 0;
  bool operator==(const ImageSize&) const = default;
};
std::optional<ImageSize> imageSize(const DatasetItem& item);
std::string filename(const DatasetItem& item);
// Throws ApiTypeError for metadata that is not an object, ApiFormatError for a size text that
// is not a decimal integer.
std::optional<std::int64_t> metadataSizeBytes(const DatasetItem& item);
std::optional<std::string> resolution(const DatasetItem& item);

// ---- users -------------------------------------------------------------------------------
std::optional<std::string> fullName(const User& user);

}  // namespace ostrel_api
