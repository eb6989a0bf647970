#include "varnook/common/utils/formatters.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ostrel_common/models/support/double_parser.h"
#include "varnook/env/env.h"

namespace varnook::common {
namespace {

TEST(Formatters, ByteSizes) {
  const std::pair<std::int64_t, const char*> decimal[] = {{999, "999B"},         {1000, "1.0KB"},         {999'999, "1000.0KB"},
                                                          {1'000'000, "1.0MB"}, {999'999'999, "1000.0MB"}, {1'000'000'000, "1.00GB"}};
  for (const auto& [bytes, text] : decimal) EXPECT_EQ(FileSizeFormatter::getDecimalFileSize(bytes), QString(text)) << bytes;
  EXPECT_EQ(FileSizeFormatter::getUserFriendlyFileSize(0), "0B");
  EXPECT_EQ(FileSizeFormatter::getUserFriendlyFileSize(1536), "1.5KB");
  EXPECT_EQ(FileSizeFormatter::getUserFriendlyFileSize(1024), "1KB");
  EXPECT_EQ(FileSizeFormatter::getUserFriendlyFileSize(2'097'152), "2MB");
  EXPECT_EQ(FileSizeFormatter::getUserFriendlyFileSize(1023LL * 1024 * 1024 * 1024 * 1024 * 1024), "1,023PB");
  EXPECT_EQ(bytesFormatter(1536, 2), "1.50 KB");
  EXPECT_EQ(bytesFormatter(0, 2), "-");
}

TEST(Formatters, DatesAndTexts) {
  EXPECT_EQ(formatSyncDateTime(std::nullopt, QLocale::c()), QString::fromUtf8("\u2014"));
  for (const auto& locale : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German, QLocale::Germany)}) {
    const QString text = formatSyncDateTime(QDateTime(QDate(2024, 5, 1), QTime(8, 30)), locale);
    EXPECT_TRUE(text.contains(QStringLiteral("2024"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("30"))) << text.toStdString();
  }
  EXPECT_EQ(dateFormatter(std::nullopt, "yyyy"), "-");
  EXPECT_EQ(dateFormatter(QDateTime(QDate(2024, 5, 1), QTime(8, 30)), "yyyy-MM-dd", QLocale::c()), "2024-05-01");
  EXPECT_EQ(truncateEnd("abcdefghij", 4), "abcd...");
  EXPECT_EQ(truncateEnd("abcdefghij", 4, false, false), "abcd");
  EXPECT_EQ(truncateEnd("abc", 4), "abc");
  EXPECT_EQ(truncateStart("abcdefghij", 4), "...ghij");
  EXPECT_EQ(toTitleCase("hELLO   wORLD"), "Hello World");
  EXPECT_EQ(toCapitalized(""), "");
}

TEST(Formatters, ParsingValidatorsAndLists) {
  using json = nlohmann::ordered_json;
  EXPECT_EQ(ostrel_common::DoubleParser::toDoubleTypeSafeNullable(json::array()), std::nullopt);
  EXPECT_EQ(toIntTypeSafe(json(3.9)), 3);
  EXPECT_EQ(toIntTypeSafe(json(-3.9)), -3);
  EXPECT_EQ(toIntTypeSafe(json("42")), 42);
  EXPECT_ANY_THROW(toIntTypeSafe(json("4x")));
  EXPECT_ANY_THROW(toIntTypeSafe(json(1e300)));
  EXPECT_ANY_THROW(toIntTypeSafe(json(true)));

  const std::vector<FieldValidator<QString, StringFieldError>> validators{
      getNotEmptyStringValidator(), getRegexStringValidator(QRegularExpression("^[a-z]+$"))};
  EXPECT_EQ(validateData(validators, std::optional<QString>()), StringFieldError::missingButRequired);
  EXPECT_EQ(validateData(validators, std::optional<QString>("")), StringFieldError::missingButRequired);
  EXPECT_EQ(validateData(validators, std::optional<QString>("A1")), StringFieldError::invalidFormat);
  EXPECT_EQ(validateData(validators, std::optional<QString>("ok")), std::nullopt);
  EXPECT_EQ(getNotNullValueValidator<int>()(std::nullopt), FileSelectionFieldError::missingButRequired);

  EXPECT_EQ(unique(std::vector<int>{3, 1, 3, 2, 1}), (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(varnook::environmentFromName("staging"), varnook::Environment::unknown);
}

}  // namespace
}  // namespace varnook::common
