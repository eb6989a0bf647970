#include "varnook/i18n/locale.h"

#include <gtest/gtest.h>

#include "varnook/i18n/qstring_test_printer.h"

namespace varnook::i18n {
namespace {

TEST(LocaleTest, CanonicalNamesUpperCaseShortRegions) {
  const std::pair<const char*, const char*> cases[] = {
      {"C", "en_ISO"},         {"de-at", "de_AT"},   {"en_us", "en_US"}, {"zh_Hans_CN", "zh_Hans_CN"},
      {"de", "de"},            {"en_U", "en_U"},     {"fil_ph", "fil_PH"}, {"es-419", "es_419"},
      {"sr_Latn", "sr_Latn"},  {"abcdef", "abcdef"}, {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(canonicalizedLocale(in), out) << in;
}

TEST(LocaleTest, RetiredCodesAreReadAsTheirReplacements) {
  EXPECT_EQ(Locale("iw").languageCode(), "he");
  EXPECT_EQ(Locale("in").languageCode(), "id");
  EXPECT_EQ(Locale("mo").languageCode(), "ro");
  EXPECT_EQ(Locale("de", QString("DD")).countryCode(), QString("DE"));
  EXPECT_EQ(Locale("my", QString("BU")).toText(), "my_MM");
  EXPECT_EQ(Locale("iw", QString("IL")), Locale("he", QString("IL")));
  EXPECT_FALSE(Locale("de", QString("")) == Locale("de"));
}

TEST(LocaleTest, NamesJoinLanguageScriptAndCountry) {
  EXPECT_EQ(Locale("zh", QString("CN"), QString("Hans")).toText(), "zh_Hans_CN");
  EXPECT_EQ(Locale("fr").toText(), "fr");
  EXPECT_EQ(Locale("fr", QString(""), QString("")).toText(), "fr");
  EXPECT_EQ(localeName(Locale("de", QString(""))), "de");
  EXPECT_EQ(localeName(Locale("de", QString("AT"))), "de_AT");
  EXPECT_EQ(localeName(Locale("en", QString("US"))), "en_US");
}

TEST(LocaleTest, CatalogueCandidatesGoFromExactToLanguageAndAlternatives) {
  EXPECT_EQ(catalogueCandidates("zh_Hans_CN"), (QStringList{"zh_Hans_CN", "zh_CN", "zh"}));
  EXPECT_EQ(catalogueCandidates("de-at"), (QStringList{"de-at", "de_AT", "de"}));
  EXPECT_EQ(catalogueCandidates("he_IL"), (QStringList{"he_IL", "he", "iw"}));
  EXPECT_EQ(catalogueCandidates("nb"), (QStringList{"nb", "no"}));
  EXPECT_EQ(catalogueCandidates(""), QStringList{});
}

TEST(LocaleTest, SupportedLocalesAreTheTenLanguagesEnglishFirst) {
  EXPECT_EQ(supportedLanguageCodes(), (QStringList{"en", "de", "es", "fr", "ht", "ja", "ko", "ru", "si", "zh"}));
  for (const auto& locale : supportedLocales()) EXPECT_FALSE(locale.countryCode().has_value());
}

}  // namespace
}  // namespace varnook::i18n
