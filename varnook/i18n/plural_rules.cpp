#include "varnook/i18n/plural_rules.h"

#include <unicode/locid.h>
#include <unicode/plurrule.h>
#include <unicode/unistr.h>

#include <cmath>
#include <memory>

namespace varnook::i18n {

namespace {

struct CachedRules {
  QString language;
  std::unique_ptr<icu::PluralRules> rules;
  bool valid = false;
};

PluralCategory categoryFromKeyword(const icu::UnicodeString& keyword) {
  if (keyword == UNICODE_STRING_SIMPLE("zero")) return PluralCategory::zero;
  if (keyword == UNICODE_STRING_SIMPLE("one")) return PluralCategory::one;
  if (keyword == UNICODE_STRING_SIMPLE("two")) return PluralCategory::two;
  if (keyword == UNICODE_STRING_SIMPLE("few")) return PluralCategory::few;
  if (keyword == UNICODE_STRING_SIMPLE("many")) return PluralCategory::many;
  return PluralCategory::other;
}

}  // namespace

PluralCategory pluralCategory(const QString& language, double count) {
  if (!std::isfinite(count)) return PluralCategory::other;
  // Messages are built on the UI thread only; the cache follows that rule.
  static CachedRules cache;
  if (!cache.valid || cache.language != language) {
    cache.language = language;
    cache.valid = true;
    cache.rules.reset();
    UErrorCode status = U_ZERO_ERROR;
    const QByteArray tag = language.toLatin1();
    icu::Locale icuLocale(tag.constData());
    std::unique_ptr<icu::PluralRules> rules(icu::PluralRules::forLocale(icuLocale, status));
    if (U_SUCCESS(status) && rules) cache.rules = std::move(rules);
  }
  if (!cache.rules) return PluralCategory::other;
  return categoryFromKeyword(cache.rules->select(count));
}

PluralCategory choosePluralForm(double count, const std::array<bool, 6>& present, const QString& language) {
  const auto has = [&present](PluralCategory c) { return present[static_cast<int>(c)]; };
  if (count == 0 && has(PluralCategory::zero)) return PluralCategory::zero;
  if (count == 1 && has(PluralCategory::one)) return PluralCategory::one;
  if (count == 2 && has(PluralCategory::two)) return PluralCategory::two;
  switch (pluralCategory(language, count)) {
    case PluralCategory::zero:
      return has(PluralCategory::zero) ? PluralCategory::zero : PluralCategory::other;
    case PluralCategory::one:
      return has(PluralCategory::one) ? PluralCategory::one : PluralCategory::other;
    case PluralCategory::two:
      if (has(PluralCategory::two)) return PluralCategory::two;
      return has(PluralCategory::few) ? PluralCategory::few : PluralCategory::other;
    case PluralCategory::few:
      return has(PluralCategory::few) ? PluralCategory::few : PluralCategory::other;
    case PluralCategory::many:
      return has(PluralCategory::many) ? PluralCategory::many : PluralCategory::other;
    case PluralCategory::other:
      break;
  }
  return PluralCategory::other;
}

}  // namespace varnook::i18n
