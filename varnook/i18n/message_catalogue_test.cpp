#include "varnook/i18n/message_catalogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ostrel_telemetry/telemetry.h"
#include "varnook/i18n/message_lookup.h"
#include "varnook/i18n/plural_rules.h"
#include "varnook/i18n/qstring_test_printer.h"

namespace varnook::i18n {
namespace {

QString apply(const MessageCatalogue& catalogue, const char* key, std::vector<MessageArg> args,
              const char* language = "en") {
  const CatalogueEntry* entry = catalogue.find(key);
  if (!entry) return QStringLiteral("<missing>");
  return applyEntry(*entry, args, language).value_or(QStringLiteral("<unusable>"));
}

TEST(MessageCatalogueTest, ReadsFixedTextsBuildersPluralsAndSelects) {
  const auto catalogue = MessageCatalogue::parse(R"json({
    "fixed": "Keep {1} and '' as they are",
    "empty": "",
    "builder": [1, " of ", 2, " {tags}"],
    "plural": {"plural": 2, "forms": {"zero": "none", "one": ["one ", 1], "few": [2, " few"], "other": [2, " other"]}},
    "select": {"select": 1, "cases": {"a": "case a", "other": ["other: ", 1]}}
  })json");
  EXPECT_EQ(catalogue.size(), 5u);
  EXPECT_TRUE(catalogue.rejectedKeys().empty());
  EXPECT_EQ(apply(catalogue, "fixed", {}), "Keep {1} and '' as they are");
  EXPECT_EQ(apply(catalogue, "empty", {}), "");
  EXPECT_EQ(apply(catalogue, "builder", {3, 20}), "3 of 20 {tags}");
  EXPECT_EQ(apply(catalogue, "plural", {"x", 0}), "none");
  EXPECT_EQ(apply(catalogue, "plural", {"x", 1}), "one x");
  EXPECT_EQ(apply(catalogue, "plural", {"x", 2.0}), "2.0 other");  // integral double counts as 2
  EXPECT_EQ(apply(catalogue, "plural", {"x", 3}, "ru"), "3 few");
  EXPECT_EQ(apply(catalogue, "plural", {"x", 1.5}, "en"), "1.5 other");
  EXPECT_EQ(apply(catalogue, "select", {"a"}), "case a");
  EXPECT_EQ(apply(catalogue, "select", {"b"}), "other: b");
  EXPECT_EQ(apply(catalogue, "select", {EnumValue{"Kind", "a"}}), "case a");
  EXPECT_EQ(apply(catalogue, "missing", {}), "<missing>");
}

TEST(MessageCatalogueTest, EntriesThatCannotAnswerAreLeftOutOrUnusable) {
  const auto catalogue = MessageCatalogue::parse(R"json({
    "number": 5,
    "badPiece": ["a", true],
    "zeroArg": ["a", 0],
    "hugeArg": ["a", 4294967297],
    "noOther": {"select": 1, "cases": {"a": "x"}},
    "pluralNoOther": {"plural": 1, "forms": {"one": "x"}},
    "unknownForm": {"plural": 1, "forms": {"lots": "x", "other": "y"}},
    "badPosition": {"plural": 0, "forms": {"other": "y"}},
    "neither": {"forms": {"other": "y"}},
    "good": ["a ", 3]
  })json");
  EXPECT_EQ(catalogue.size(), 1u);
  EXPECT_EQ(catalogue.rejectedKeys().size(), 9u);
  // An argument the member does not pass: the caller falls back to English.
  EXPECT_EQ(apply(catalogue, "good", {1}), "<unusable>");
  EXPECT_EQ(apply(catalogue, "good", {1, 2, 3}), "a 3");
}

TEST(MessageCatalogueTest, MalformedFilesAreTypedErrors) {
  for (const char* text : {"", "{", "[]", "\"text\"", "{\"a\": }", "\xff\xfe"}) {
    EXPECT_THROW(MessageCatalogue::parse(text), CatalogueFormatError) << text;
  }
}

TEST(PluralRulesTest, CategoriesFollowCldrPerLanguage) {
  EXPECT_EQ(pluralCategory("en", 1), PluralCategory::one);
  EXPECT_EQ(pluralCategory("en", 0), PluralCategory::other);
  EXPECT_EQ(pluralCategory("fr", 0), PluralCategory::one);
  EXPECT_EQ(pluralCategory("ru", 21), PluralCategory::one);
  EXPECT_EQ(pluralCategory("ru", 5), PluralCategory::many);
  EXPECT_EQ(pluralCategory("ja", 1), PluralCategory::other);
  EXPECT_EQ(pluralCategory("ht", 1), PluralCategory::other);
  EXPECT_EQ(pluralCategory("en", std::nan("")), PluralCategory::other);
  // Exact 0, 1 and 2 take explicit forms; otherwise missing forms fall back to other.
  const std::array<bool, 6> zeroOneOther = {true, true, false, false, false, true};
  EXPECT_EQ(choosePluralForm(0, zeroOneOther, "ja"), PluralCategory::zero);
  EXPECT_EQ(choosePluralForm(1, zeroOneOther, "ja"), PluralCategory::one);
  EXPECT_EQ(choosePluralForm(21, zeroOneOther, "ru"), PluralCategory::one);
  EXPECT_EQ(choosePluralForm(5, zeroOneOther, "ru"), PluralCategory::other);
  const std::array<bool, 6> fewOther = {false, false, false, true, false, true};
  EXPECT_EQ(choosePluralForm(2, fewOther, "sl"), PluralCategory::few);  // two falls back to few
}

class MessageLookupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setCatalogueSourceForTesting([this](const QString& locale) -> std::optional<QByteArray> {
      ++reads_;
      if (locale == "fr") return QByteArray("not json");
      if (locale == "de") return QByteArray(R"({"k": "de", "bad": 7})");
      return QByteArray(R"({"k": "other"})");
    });
    resetMessageLookupForTesting();
    previousSink_ = ostrel_telemetry::setDebugPrintSink([this](std::string_view line) { printed_ += line; });
  }
  void TearDown() override {
    ostrel_telemetry::setDebugPrintSink(previousSink_);
    setCatalogueSourceForTesting({});
    resetMessageLookupForTesting();
  }
  int reads_ = 0;
  std::string printed_;
  ostrel_telemetry::DebugPrintSink previousSink_;
};

TEST_F(MessageLookupTest, RegistersOnlyTheTenCataloguesAndReadsEachOnce) {
  EXPECT_FALSE(initializeMessages("pt_BR"));
  EXPECT_FALSE(initializeMessages(""));
  EXPECT_EQ(reads_, 0);
  EXPECT_TRUE(initializeMessages("de_AT"));
  EXPECT_TRUE(initializeMessages("de"));
  EXPECT_EQ(reads_, 1);
  setCurrentLocaleName("de_AT");
  ASSERT_NE(findMessage("k"), nullptr);
  EXPECT_EQ(std::get<QString>(*findMessage("k")), "de");
  EXPECT_EQ(findMessage("bad"), nullptr);
  EXPECT_NE(printed_.find("bad"), std::string::npos);  // the malformed entry was reported
  setCurrentLocaleName("ja");
  EXPECT_EQ(findMessage("k"), nullptr);  // not registered yet
  EXPECT_TRUE(initializeMessages("ja"));
  EXPECT_NE(findMessage("k"), nullptr);  // registration forgets the remembered resolution
}

TEST_F(MessageLookupTest, AnUnreadableCatalogueRegistersEmptyAndIsReported) {
  EXPECT_TRUE(initializeMessages("fr"));
  setCurrentLocaleName("fr");
  EXPECT_EQ(findMessage("k"), nullptr);
  EXPECT_NE(printed_.find("not valid JSON"), std::string::npos);
}

TEST(BuiltInCataloguesTest, EveryLocaleHasAReadableCatalogue) {
  for (const QString& locale : catalogueLocales()) {
    const QByteArray name = locale.toLatin1();
    const auto data = builtInCatalogue(name.constData());
    ASSERT_TRUE(data.has_value()) << name.constData();
    const auto catalogue = MessageCatalogue::parse(*data);
    EXPECT_TRUE(catalogue.rejectedKeys().empty()) << name.constData();
    if (locale == "en") {
      EXPECT_EQ(catalogue.size(), 3610u);
    }
  }
  EXPECT_FALSE(builtInCatalogue("pt").has_value());
}

}  // namespace
}  // namespace varnook::i18n
