#pragma once
// CLDR plural categories (through ICU) and the choice among a message's plural forms.
#include <QString>
#include <array>

namespace varnook::i18n {

enum class PluralCategory { zero = 0, one, two, few, many, other };

// The CLDR plural category of `count` in `language` ("en", "ru", ...). A language without rules
// (Haitian Creole among them) gives `other` for every count. The rules of the last language
// asked are kept, so repeated calls in one language do not build them again.
PluralCategory pluralCategory(const QString& language, double count);

// Which of the given forms a count selects: exactly 0, 1 or 2 take the zero, one or two form
// where given; otherwise the count's category in `language` decides, falling back to `other`
// (two falls back to few first). `present` says which forms exist, indexed by PluralCategory;
// `other` is assumed present.
PluralCategory choosePluralForm(double count, const std::array<bool, 6>& present, const QString& language);

}  // namespace varnook::i18n
