#pragma once
// Server label palettes: the colours a project (or its organisation, or the industry default)
// gives its label names, and a dataset's default palette. One state holder loads the palettes
// of the current dataset or of a set of projects; lookups turn its state into a label-to-colour
// function; labels a palette lacks are reported once to usage analytics.
#include <QCoroTask>
#include <QRgb>
#include <QUrl>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ostrel_api/generated/models_08.h"
#include "ostrel_common/utils/async_resource.h"
#include "platform/state/cubit.h"

namespace varnook::palette {

enum class ServerPaletteColorSource { industry, organization, project };

struct ServerPaletteEntry {
  QRgb color = 0;  // opaque
  ServerPaletteColorSource source = ServerPaletteColorSource::industry;
  bool operator==(const ServerPaletteEntry&) const = default;
};

// Lower case, every run of "_", "-" and white space one blank, trimmed.
std::string normalizePaletteLabel(const std::string& label);

// The first entry whose normalised name is the label's; none when it is missing or malformed.
std::optional<ServerPaletteEntry> lookupServerColor(const ostrel_api::ProjectColorPalette& palette, const std::string& label);

// Palettes by project uid (canonical text, so in ascending text order).
using PaletteMap = std::map<std::string, ostrel_api::ProjectColorPalette>;

struct ServerPaletteState {
  ostrel_common::AsyncResource<PaletteMap> palettes;
  std::optional<ostrel_api::ProjectColorPalette> defaultPalette;
  bool operator==(const ServerPaletteState&) const = default;
};

// Where palettes come from (the project repository).
class ServerPaletteSource {
 public:
  struct Bundle {
    // Keys as the server sent them; each must be a project uid.
    std::map<std::string, ostrel_api::ProjectColorPalette> byProject;
    std::optional<ostrel_api::ProjectColorPalette> defaultPalette;
  };
  virtual ~ServerPaletteSource() = default;
  virtual QCoro::Task<Bundle> getColorPalettesBundle(std::string owner, std::string slug) = 0;
  virtual QCoro::Task<ostrel_api::ProjectColorPalette> getColorPalette(std::string projectUid) = 0;
};

// The analytics queue as far as miss reports need it: event name and properties.
using AnalyticsEnqueue = std::function<void(const std::string& event, const std::map<std::string, std::optional<std::string>>& properties)>;

class ServerPaletteCubit : public platform::Cubit<ServerPaletteState> {
 public:
  explicit ServerPaletteCubit(std::shared_ptr<ServerPaletteSource> source);

  QCoro::Task<> loadForDataset(std::string owner, std::string slug);
  QCoro::Task<> loadForProjects(std::vector<std::string> projectUids);
  void clear();

  void reportServerPaletteMiss(const std::string& projectUid, const std::string& value, const AnalyticsEnqueue* queue);
  void reportSequencePaletteMiss(const std::string& value, const AnalyticsEnqueue* queue, const std::string& surface);

  const std::optional<std::string>& datasetKey() const { return dataset_; }

 private:
  bool report(const std::string& scope, const std::string& value);

  std::shared_ptr<ServerPaletteSource> source_;
  std::optional<std::string> dataset_;
  std::set<std::string> reportedRaw_;
  std::set<std::string> reportedNormalized_;
};

using ColorLookup = std::function<std::optional<QRgb>(const std::string& label)>;
using MissCallback = std::function<void(const std::string& label)>;

std::optional<ColorLookup> buildServerColorLookup(const std::optional<std::string>& projectUid, const ServerPaletteState& state);
std::optional<ColorLookup> buildSequenceCameraColorLookup(MissCallback onMiss, const std::optional<std::string>& projectUid,
                                                          const ServerPaletteState& state);
std::optional<ColorLookup> buildSequenceDatasetColorLookup(MissCallback onMiss, const ServerPaletteState& state);

// Switches read from the query of the application's base address ("1"/"true", "0"/"false");
// a value once seen stays for the run. The desktop's base address has no query: all off.
struct ServerPaletteSwitches {
  static bool isServerPaletteEnabled();
  static bool isSequencePolylinePaletteEnabled();
  static bool isSequenceChipsPaletteEnabled();
  static bool isSequenceCameraPaletteEnabled();
  static bool isSequenceCuboidPaletteEnabled();
  static bool isAnySequencePaletteSurfaceEnabled();
  // The rule of one switch on one address, with its cached override.
  static bool read(const QUrl& baseAddress, const char* key, std::optional<bool>& override);
};

}  // namespace varnook::palette
