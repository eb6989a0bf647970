#include "varnook/i18n/message_lookup.h"

#include <map>
#include <memory>

#include "ostrel_telemetry/telemetry.h"
#include "varnook/i18n/locale.h"

namespace varnook::i18n {

namespace {

struct LookupState {
  QString currentLocale = QStringLiteral("en_US");
  CatalogueSource source;
  std::map<QString, std::shared_ptr<const MessageCatalogue>> parsed;      // by catalogue locale
  std::map<QString, std::shared_ptr<const MessageCatalogue>> registered;  // by registered name
  bool resolved = false;
  QString resolvedFor;
  std::shared_ptr<const MessageCatalogue> resolvedCatalogue;
  QString language = QStringLiteral("en");
};

LookupState& state() {
  static LookupState s;
  return s;
}

std::optional<QByteArray> readCatalogueFile(const QString& locale) {
  auto& s = state();
  if (s.source) return s.source(locale);
  const QByteArray name = locale.toLatin1();
  const auto data = builtInCatalogue(std::string_view(name.constData(), static_cast<std::size_t>(name.size())));
  if (!data) return std::nullopt;
  return QByteArray(data->data(), static_cast<qsizetype>(data->size()));
}

std::shared_ptr<const MessageCatalogue> loadCatalogue(const QString& locale) {
  auto& s = state();
  if (auto it = s.parsed.find(locale); it != s.parsed.end()) return it->second;
  auto catalogue = std::make_shared<MessageCatalogue>();
  if (const auto data = readCatalogueFile(locale)) {
    try {
      *catalogue = MessageCatalogue::parse(std::string_view(data->constData(), static_cast<std::size_t>(data->size())));
      if (!catalogue->rejectedKeys().empty()) {
        std::string keys;
        for (const auto& key : catalogue->rejectedKeys()) keys += (keys.empty() ? "" : ", ") + key;
        ostrel_telemetry::debugPrintAndCaptureMessage("Message catalogue " + locale.toStdString() +
                                                      ": malformed entries left out: " + keys);
      }
    } catch (const CatalogueFormatError& error) {
      ostrel_telemetry::debugPrintAndCaptureException(error);
    }
  }
  s.parsed.emplace(locale, catalogue);
  return catalogue;
}

}  // namespace

const QStringList& catalogueLocales() {
  static const QStringList locales = {"de", "en", "es", "fr", "ht", "ja", "ko", "ru", "si", "zh"};
  return locales;
}

QString currentLocaleName() { return state().currentLocale; }

void setCurrentLocaleName(const QString& name) {
  auto& s = state();
  s.currentLocale = name;
  s.language = languageOfLocaleName(name);
}

bool initializeMessages(const QString& name) {
  for (const QString& candidate : catalogueCandidates(name)) {
    if (!catalogueLocales().contains(candidate)) continue;
    auto& s = state();
    auto catalogue = loadCatalogue(candidate);
    s.registered.try_emplace(candidate, catalogue);
    s.registered.try_emplace(canonicalizedLocale(candidate), catalogue);
    // A new registration may answer a name that earlier resolved to nothing.
    s.resolved = false;
    s.resolvedCatalogue.reset();
    return true;
  }
  return false;
}

const CatalogueEntry* findMessage(std::string_view key) {
  auto& s = state();
  if (!s.resolved || s.resolvedFor != s.currentLocale) {
    s.resolved = true;
    s.resolvedFor = s.currentLocale;
    s.resolvedCatalogue.reset();
    for (const QString& candidate : catalogueCandidates(s.currentLocale)) {
      if (auto it = s.registered.find(candidate); it != s.registered.end()) {
        s.resolvedCatalogue = it->second;
        break;
      }
    }
  }
  return s.resolvedCatalogue ? s.resolvedCatalogue->find(key) : nullptr;
}

QString currentLanguage() { return state().language; }

void setCatalogueSourceForTesting(CatalogueSource source) {
  state().source = std::move(source);
  state().parsed.clear();
}

void resetMessageLookupForTesting() {
  auto& s = state();
  s.parsed.clear();
  s.registered.clear();
  s.resolved = false;
  s.resolvedCatalogue.reset();
  setCurrentLocaleName(QStringLiteral("en_US"));
  resetLastLoadedForTesting();
}

}  // namespace varnook::i18n
