#pragma once
// The process-wide message lookup: the current message locale, the catalogues registered for
// it and the last resolution. UI thread only.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <string_view>

#include "varnook/i18n/message_catalogue.h"

namespace varnook::i18n {

// The locale names that have a catalogue: de, en, es, fr, ht, ja, ko, ru, si, zh.
const QStringList& catalogueLocales();

// The current message locale name; "en_US" until the first load sets another.
QString currentLocaleName();
void setCurrentLocaleName(const QString& name);

// Makes the catalogue for `name` available: tries the name, its canonical form, its language
// and region, its language and the language's alternative codes against the ten catalogues.
// None found: false, nothing registered. Found: the catalogue is registered under the name it
// was found under and that name's canonical form (an existing registration is kept) and true.
// A catalogue file that cannot be read registers as empty, so its texts fall back to English;
// the fault goes to telemetry.
bool initializeMessages(const QString& name);

// The entry for `key` in the catalogue registered for the current locale, or nullptr. The
// resolution for the current locale name is remembered until the name changes or a catalogue
// is registered.
const CatalogueEntry* findMessage(std::string_view key);

// The language of the current locale name, for plural rules.
QString currentLanguage();

// Catalogue files by locale name. The default source is the catalogues built into the app.
using CatalogueSource = std::function<std::optional<QByteArray>(const QString& locale)>;
void setCatalogueSourceForTesting(CatalogueSource source);  // empty restores the built-in one
// Forgets registrations, parsed catalogues, the remembered resolution, the current locale and
// the last loaded `S`.
void resetMessageLookupForTesting();
// Forgets the last loaded `S` (defined beside `S::load`).
void resetLastLoadedForTesting();

// The built-in catalogue file of a locale (generated into the app), if any.
std::optional<std::string_view> builtInCatalogue(std::string_view locale);

}  // namespace varnook::i18n
