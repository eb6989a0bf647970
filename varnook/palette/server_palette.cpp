#include "varnook/palette/server_palette.h"

#include <QDir>
#include <nlohmann/json.hpp>
#include <QRegularExpression>
#include <QString>
#include <QUrlQuery>
#include <algorithm>

#include "ostrel_common/models/support/model_errors.h"
#include "ostrel_common/models/support/uuid_util.h"
#include "ostrel_telemetry/telemetry.h"

namespace varnook::palette {

std::string normalizePaletteLabel(const std::string& label) {
  QString s = QString::fromStdString(label).toLower();
  static const QRegularExpression separators(QStringLiteral("[_\\-\\s]+"));
  s.replace(separators, QStringLiteral(" "));
  return s.trimmed().toStdString();
}

std::optional<ServerPaletteEntry> lookupServerColor(const ostrel_api::ProjectColorPalette& palette, const std::string& label) {
  const std::string wanted = normalizePaletteLabel(label);
  if (wanted.empty() || !palette.colors || !palette.colors->is_object()) return std::nullopt;
  for (const auto& [name, entry] : palette.colors->items()) {
    if (normalizePaletteLabel(name) != wanted) continue;
    if (!entry.is_object()) return std::nullopt;
    auto value = entry.find("value");
    if (value == entry.end() || !value->is_string()) return std::nullopt;
    QString hex = QString::fromStdString(value->get<std::string>());
    if (hex.startsWith(QLatin1Char('#'))) hex.remove(0, 1);
    bool ok = false;
    const uint rgb = hex.size() == 6 ? hex.toUInt(&ok, 16) : 0;
    // toUInt accepts a sign or "0x"; six hexadecimal digits only.
    static const QRegularExpression sixHex(QStringLiteral("^[0-9A-Fa-f]{6}$"));
    if (!ok || !sixHex.match(hex).hasMatch()) return std::nullopt;
    ServerPaletteEntry out;
    out.color = 0xFF000000u | rgb;
    auto source = entry.find("source");
    const std::string s = source != entry.end() && source->is_string() ? source->get<std::string>() : "";
    out.source = s == "project" ? ServerPaletteColorSource::project
                 : s == "organization" ? ServerPaletteColorSource::organization
                                       : ServerPaletteColorSource::industry;
    return out;
  }
  return std::nullopt;
}

ServerPaletteCubit::ServerPaletteCubit(std::shared_ptr<ServerPaletteSource> source)
    : platform::Cubit<ServerPaletteState>(ServerPaletteState{}), source_(std::move(source)) {}

void ServerPaletteCubit::clear() {
  if (isClosed()) return;
  dataset_.reset();
  emit(ServerPaletteState{});
}

QCoro::Task<> ServerPaletteCubit::loadForDataset(std::string owner, std::string slug) {
  const std::string key = owner + "/" + slug;
  dataset_ = key;
  auto alive = aliveToken();
  emit(ServerPaletteState{{std::nullopt, true, std::nullopt, nullptr}, std::nullopt});
  try {
    auto fetching = source_->getColorPalettesBundle(owner, slug);
    ServerPaletteSource::Bundle bundle = co_await std::move(fetching);
    if (!alive || isClosed() || dataset_ != key) co_return;
    PaletteMap byProject;
    for (auto& [uid, palette] : bundle.byProject) {
      const auto parsed = ostrel_common::tryParseUuid(uid);
      if (!parsed) throw ostrel_common::FormatException("Invalid project uid in palette bundle");
      byProject[ostrel_common::uuidToText(*parsed)] = std::move(palette);
    }
    emit(ServerPaletteState{ostrel_common::AsyncResource<PaletteMap>::loaded(std::move(byProject)), bundle.defaultPalette});
  } catch (const std::exception& error) {
    ostrel_telemetry::debugPrintException(error);
    if (!alive || isClosed() || dataset_ != key) co_return;
    emit(ServerPaletteState{ostrel_common::AsyncResource<PaletteMap>::failed(std::current_exception()), std::nullopt});
  }
}

QCoro::Task<> ServerPaletteCubit::loadForProjects(std::vector<std::string> projectUids) {
  std::sort(projectUids.begin(), projectUids.end());
  projectUids.erase(std::unique(projectUids.begin(), projectUids.end()), projectUids.end());
  std::string key = "projects:";
  for (std::size_t i = 0; i < projectUids.size(); ++i) key += (i ? "," : "") + projectUids[i];
  dataset_ = key;
  if (projectUids.empty()) {
    emit(ServerPaletteState{ostrel_common::AsyncResource<PaletteMap>::loaded({}), std::nullopt});
    co_return;
  }
  auto alive = aliveToken();
  emit(ServerPaletteState{{std::nullopt, true, std::nullopt, nullptr}, std::nullopt});
  std::vector<QCoro::Task<ostrel_api::ProjectColorPalette>> fetches;
  for (const auto& uid : projectUids) fetches.push_back(source_->getColorPalette(uid));
  PaletteMap loaded;
  for (std::size_t i = 0; i < fetches.size(); ++i) {
    try {
      ostrel_api::ProjectColorPalette palette = co_await std::move(fetches[i]);
      loaded[projectUids[i]] = std::move(palette);
    } catch (const std::exception& error) {
      ostrel_telemetry::debugPrintException(error);
    }
  }
  if (!alive || isClosed() || dataset_ != key) co_return;
  emit(ServerPaletteState{ostrel_common::AsyncResource<PaletteMap>::loaded(std::move(loaded)), std::nullopt});
}

bool ServerPaletteCubit::report(const std::string& scope, const std::string& value) {
  if (!reportedRaw_.insert(scope + "::" + value).second) return false;
  const std::string normalized = normalizePaletteLabel(value);
  if (normalized.empty()) return false;
  return reportedNormalized_.insert(scope + "::" + normalized).second;
}

void ServerPaletteCubit::reportServerPaletteMiss(const std::string& projectUid, const std::string& value,
                                                 const AnalyticsEnqueue* queue) {
  if (!queue || !*queue || !report(projectUid, value)) return;
  (*queue)("server_palette_missing_value", {{"project_uid", projectUid}, {"value", value}, {"dataset", dataset_}});
}

void ServerPaletteCubit::reportSequencePaletteMiss(const std::string& value, const AnalyticsEnqueue* queue,
                                                   const std::string& surface) {
  if (!queue || !*queue || !report(surface, value)) return;
  (*queue)("server_palette_missing_value", {{"value", value}, {"dataset", dataset_}, {"surface", surface}});
}

namespace {

const ostrel_api::ProjectColorPalette* paletteOf(const ServerPaletteState& state, const std::string& projectUid) {
  const auto parsed = ostrel_common::tryParseUuid(projectUid);
  const std::string key = parsed ? ostrel_common::uuidToText(*parsed) : projectUid;
  auto it = state.palettes.data->find(key);
  return it == state.palettes.data->end() ? nullptr : &it->second;
}

std::optional<QRgb> firstColor(const std::vector<ostrel_api::ProjectColorPalette>& palettes, const std::string& label) {
  for (const auto& p : palettes) {
    if (auto entry = lookupServerColor(p, label)) return entry->color;
  }
  return std::nullopt;
}

std::optional<ColorLookup> lookupOver(std::vector<ostrel_api::ProjectColorPalette> palettes, MissCallback onMiss) {
  if (palettes.empty()) return std::nullopt;
  return ColorLookup([palettes = std::move(palettes), onMiss = std::move(onMiss)](const std::string& label) {
    auto color = firstColor(palettes, label);
    if (!color && onMiss) onMiss(label);
    return color;
  });
}

std::vector<ostrel_api::ProjectColorPalette> projectThenDefault(const ServerPaletteState& state, const std::string& projectUid) {
  std::vector<ostrel_api::ProjectColorPalette> out;
  if (const auto* p = paletteOf(state, projectUid)) out.push_back(*p);
  if (state.defaultPalette) out.push_back(*state.defaultPalette);
  return out;
}

}  // namespace

std::optional<ColorLookup> buildServerColorLookup(const std::optional<std::string>& projectUid, const ServerPaletteState& state) {
  if (!ServerPaletteSwitches::isServerPaletteEnabled() || !projectUid || !state.palettes.data) return std::nullopt;
  return lookupOver(projectThenDefault(state, *projectUid), nullptr);
}

std::optional<ColorLookup> buildSequenceCameraColorLookup(MissCallback onMiss, const std::optional<std::string>& projectUid,
                                                          const ServerPaletteState& state) {
  if (!projectUid || !state.palettes.data) return std::nullopt;
  return lookupOver(projectThenDefault(state, *projectUid), std::move(onMiss));
}

std::optional<ColorLookup> buildSequenceDatasetColorLookup(MissCallback onMiss, const ServerPaletteState& state) {
  if (!state.palettes.data) return std::nullopt;
  std::vector<ostrel_api::ProjectColorPalette> palettes;
  for (const auto& [uid, p] : *state.palettes.data) palettes.push_back(p);  // ascending uid text
  if (state.defaultPalette) palettes.push_back(*state.defaultPalette);
  return lookupOver(std::move(palettes), std::move(onMiss));
}

bool ServerPaletteSwitches::read(const QUrl& baseAddress, const char* key, std::optional<bool>& override) {
  const QUrlQuery query(baseAddress);
  const QString name = QString::fromLatin1(key);
  if (query.hasQueryItem(name)) {
    const QString v = query.queryItemValue(name);
    if (v == QLatin1String("1") || v == QLatin1String("true")) override = true;
    if (v == QLatin1String("0") || v == QLatin1String("false")) override = false;
  }
  return override.value_or(false);
}

namespace {
bool readSwitch(const char* key, std::optional<bool>& override) {
  return ServerPaletteSwitches::read(QUrl::fromLocalFile(QDir::currentPath() + QLatin1Char('/')), key, override);
}
}  // namespace

bool ServerPaletteSwitches::isServerPaletteEnabled() {
  static std::optional<bool> o;
  return readSwitch("enableServerPalette", o);
}
bool ServerPaletteSwitches::isSequencePolylinePaletteEnabled() {
  static std::optional<bool> o;
  return readSwitch("enableSequencePolylinePalette", o);
}
bool ServerPaletteSwitches::isSequenceChipsPaletteEnabled() {
  static std::optional<bool> o;
  return readSwitch("enableSequenceChipsPalette", o);
}
bool ServerPaletteSwitches::isSequenceCameraPaletteEnabled() {
  static std::optional<bool> o;
  return readSwitch("enableSequenceCameraPalette", o);
}
bool ServerPaletteSwitches::isSequenceCuboidPaletteEnabled() {
  static std::optional<bool> o;
  return readSwitch("enableSequenceCuboidPalette", o);
}
bool ServerPaletteSwitches::isAnySequencePaletteSurfaceEnabled() {
  if (isSequenceCuboidPaletteEnabled() || isSequencePolylinePaletteEnabled() || isSequenceCameraPaletteEnabled()) return true;
  return isSequenceChipsPaletteEnabled();
}

}  // namespace varnook::palette
