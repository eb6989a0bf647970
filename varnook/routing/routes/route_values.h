#pragma once
// Values that route fields carry: settings sections of datasets and projects, the window
// splitter mode, the image-sequence context of an item, and the sequence page's query keys.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "varnook/common/query_parameters.h"
#include "varnook/common/uuid_text.h"

namespace varnook::routing {

enum class DatasetSettingsMenuId { share, readme, tags, industry, dataSource, dangerZone };

struct DatasetSettingsMenuIdMapper {
  // "visibility" (an older name) opens the danger zone; unknown and absent give share.
  static DatasetSettingsMenuId stringToDatasetSettingsMenuId(const std::optional<std::string>& text);
  static std::string datasetSettingsMenuIdToString(DatasetSettingsMenuId section);
};

enum class ProjectSettingsMenuId { share, visibility, maintenance };

struct ProjectSettingsMenuIdMapper {
  // Unknown and absent give share.
  static ProjectSettingsMenuId stringToProjectSettingsMenuId(const std::optional<std::string>& text);
  static std::string projectSettingsMenuIdToString(ProjectSettingsMenuId section);
};

enum class WindowSplitterMode { vertical, horizontal };
std::optional<WindowSplitterMode> windowSplitterModeFromName(std::string_view name);
std::string windowSplitterModeName(WindowSplitterMode mode);

// The sequence and camera an item image belongs to, carried by item addresses as JSON.
struct ImageSequenceContext {
  std::string owner;
  std::string dataset;
  common::Uuid sequence;
  // A camera by index or by code.
  std::variant<std::int64_t, std::string> camera;

  // Absent when the text is missing, longer than 2,048 characters, not such a JSON object, or
  // names no valid camera.
  static std::optional<ImageSequenceContext> tryParse(const std::optional<std::string>& text);
  std::string toJsonText() const;

  bool operator==(const ImageSequenceContext&) const = default;
};

// The sequence page's address parameters, in their declared order.
enum class DatasetSequenceQueryParam {
  x, y, z, pitch, roll, yaw, canvasViewport, classes, cuboids, hidden, load, mode, preview, size,
  taskUid, workUnitUid, chunkBox, unlockFrameCamera, showPointOutsideChunk, lockedClasses,
  visibleClasses, ceiling, pageMode, cuboidTrackingUid, annotationsColorMode, showSensor, layout,
  layoutTemplate, issueUid, imageIssueStates, issueStatuses, sequenceIssueStates,
  cgColumnVisibility, layoutType, useGpuTextures, perfLog, showPointCloudOverlay, debugRotation,
  debugPerf, synthFrames, imagePanels, imagePanelDistance, imagePanelOpacity, box,
};

// Insertion-ordered; one value per parameter.
using DatasetSequenceQueryParams = std::vector<std::pair<DatasetSequenceQueryParam, std::string>>;

std::string_view datasetSequenceQueryParamName(DatasetSequenceQueryParam param);
// The written key: the name in snake case ("workUnitUid" -> "work_unit_uid").
std::string datasetSequenceQueryParamKey(DatasetSequenceQueryParam param);
// The parameter whose name equals the key's lower-camel-case form.
std::optional<DatasetSequenceQueryParam> datasetSequenceQueryParamFromKey(std::string_view key);
// The lower-camel-case form of a key: words split at " ", ".", "/", "_", "\", "-" and, unless
// the key is all upper case, before every upper-case letter.
std::string toLowerCamelCase(std::string_view key);

// Parameters named by the query's keys, in order (a later key for the same parameter wins);
// absent input gives absent.
std::optional<DatasetSequenceQueryParams> sequenceParamsFromUriQueryParameters(
    const std::optional<common::QueryParameters>& query);
// The written form; absent when empty.
std::optional<common::QueryParameters> sequenceParamsAsUriQueryParameters(
    const DatasetSequenceQueryParams& params);

// Minimum x, y, z then maximum x, y, z.
struct ChunkBox {
  std::array<double, 6> values{};
  bool operator==(const ChunkBox&) const = default;
};
// The box of "chunk_box" (six decimals joined by ":"); absent when missing or malformed.
std::optional<ChunkBox> parseChunkBoxFromQueryParams(const std::optional<DatasetSequenceQueryParams>& params);
// The work unit named by "work_unit_uid"; absent when missing or not a UUID.
std::optional<common::Uuid> parseWorkUnitUidFromQueryParams(
    const std::optional<DatasetSequenceQueryParams>& params);

}  // namespace varnook::routing
