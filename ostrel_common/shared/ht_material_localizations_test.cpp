#include "ostrel_common/shared/ht_material_localizations.h"

#include <gtest/gtest.h>

#include <QTimeZone>

namespace ostrel_common {
namespace {

TEST(HtMaterialLocalizationsTest, DelegateSupportsOnlyHaitianCreole) {
  const HtMaterialLocalizationsDelegate delegate;
  EXPECT_TRUE(delegate.isSupported("ht"));
  EXPECT_FALSE(delegate.isSupported("fr"));
  EXPECT_FALSE(delegate.shouldReload(HtMaterialLocalizationsDelegate{}));
  EXPECT_EQ(delegate.load("ht", "HT").localeName(), "ht_HT");
  EXPECT_NE(DateLocaleRegistry::symbols("ht_HT"), nullptr);
}

TEST(HtMaterialLocalizationsTest, DatesUseTheRegisteredSymbolsAndSkeletons) {
  const auto ht = HtMaterialLocalizationsDelegate().load("ht");
  const QDate march7(2025, 3, 7);  // a Friday
  EXPECT_EQ(ht.compactDatePattern(), "d.M.y");
  EXPECT_EQ(ht.formatCompactDate(march7), "7.3.2025");
  EXPECT_EQ(ht.formatShortDate(march7), "7. mas 2025");
  EXPECT_EQ(ht.formatYear(march7), "2025");
  EXPECT_EQ(ht.formatMonthYear(QDate(2025, 7, 1)), "jiye 2025");
  // Not skeletons of the table: used as patterns with the Creole names.
  EXPECT_EQ(ht.formatMediumDate(march7), "van., mas 7");
  EXPECT_EQ(ht.formatFullDate(QDate(2025, 3, 9)), "dimanch, mas 9, 2025");
  EXPECT_EQ(ht.formatShortMonthDay(QDate(2025, 9, 30)), "sep. 30");
  EXPECT_EQ(ht.formatDecimal(1234567.12345), "1,234,567.123");
  EXPECT_EQ(ht.formatDecimal(42), "42");
  EXPECT_EQ(ht.formatTwoDigitZeroPadded(7), "07");
}

TEST(HtMaterialLocalizationsTest, PatternFields) {
  HtMaterialLocalizationsDelegate().load("ht");
  EXPECT_EQ(datePatternFor("ht", "yMMMEd"), "EEE d. MMM y");
  EXPECT_EQ(datePatternFor("xx", "yMMMEd"), "yMMMEd") << "no table: the text is the pattern";
  const auto& s = haitianCreoleDateSymbols();
  const QDateTime at(QDate(2024, 11, 4), QTime(15, 5, 9, 250), QTimeZone::utc());  // a Monday
  const struct {
    const char* pattern;
    const char* text;
  } cases[] = {
      {"EEEE d. MMMM y", "lendi 4. novanm 2024"},
      {"cccc LLLL LLL", "lendi novanm nov"},
      {"EEEEE MMMMM", "L N"},
      {"QQQ QQQQ Q", "T4 4yèm trimès 4"},
      {"dd/MM/yy HH:mm:ss.SSS", "04/11/24 15:05:09.250"},
      {"h a, K k", "3 PM, 3 15"},
      {"G GGGG", "e.Kr. apre Kris"},
      {"{1} 'a' {0}", "{1} a {0}"},
      {"'o''clock' ''", "o'clock '"},
      {"ZZZZ", "GMT"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(formatDatePattern(QString::fromUtf8(c.pattern), at, s), QString::fromUtf8(c.text)) << c.pattern;
  }
}

}  // namespace
}  // namespace ostrel_common
