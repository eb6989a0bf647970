#include "varnook/common/utils/formatters.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "ostrel_common/models/support/double_parser.h"
#include "ostrel_common/models/support/model_errors.h"

namespace varnook::common {

namespace {

QString fixed(double value, int decimals) { return QString::number(value, 'f', decimals); }

// floor(ln(count) / ln(1024)), as the binary units are picked.
int binaryUnitIndex(std::int64_t bytes) {
  return static_cast<int>(std::floor(std::log(static_cast<double>(bytes)) / std::log(1024.0)));
}

}  // namespace

QString FileSizeFormatter::getDecimalGigabytes(std::int64_t bytes, int fractionDigits) {
  return fixed(static_cast<double>(bytes) / 1e9, fractionDigits);
}

QString FileSizeFormatter::getDecimalFileSize(std::int64_t bytes) {
  if (bytes < 1000) return QString::number(bytes) + QStringLiteral("B");
  if (bytes < 1000000) return fixed(static_cast<double>(bytes) / 1e3, 1) + QStringLiteral("KB");
  if (bytes >= 1000000000) return getDecimalGigabytes(bytes, 2) + QStringLiteral("GB");
  return fixed(static_cast<double>(bytes) / 1e6, 1) + QStringLiteral("MB");
}

QString FileSizeFormatter::getUserFriendlyFileSize(std::int64_t bytes) {
  if (bytes < 1) return QStringLiteral("0B");
  static const char* const kUnits[] = {"B", "KB", "MB", "GB", "TB", "PB"};
  const int i = std::min(binaryUnitIndex(bytes), 5);
  const double value = static_cast<double>(bytes) / std::pow(1024.0, i);
  // "#,##0.#": grouping, at most one decimal, no trailing zero decimal.
  QLocale english(QLocale::English, QLocale::UnitedStates);
  QString text = english.toString(value, 'f', 1);
  if (text.endsWith(QStringLiteral(".0"))) text.chop(2);
  return text + QString::fromLatin1(kUnits[i]);
}

QString bytesFormatter(std::int64_t bytes, int decimals) {
  if (bytes < 1) return QStringLiteral("-");
  static const char* const kUnits[] = {"B", "KB", "MB", "GB", "TB", "PB", "EB", "ZB", "YB"};
  const int i = std::min(binaryUnitIndex(bytes), 8);
  return fixed(static_cast<double>(bytes) / std::pow(1024.0, i), decimals) + QStringLiteral(" ") + QString::fromLatin1(kUnits[i]);
}

QString dateFormatter(const std::optional<QDateTime>& dateTime, const QString& pattern, const QLocale& locale) {
  if (!dateTime) return QStringLiteral("-");
  return locale.toString(*dateTime, pattern);
}

QString formatSyncDateTime(const std::optional<QDateTime>& dateTime, const QLocale& locale) {
  if (!dateTime) return QStringLiteral("\u2014");
  const QDateTime local = dateTime->toLocalTime();
  // The locale's numeric date with the full year (short formats often cut it to two digits).
  QString datePattern = locale.dateFormat(QLocale::ShortFormat);
  static const QRegularExpression twoDigitYear(QStringLiteral("(?<!y)yy(?!y)"));
  datePattern.replace(twoDigitYear, QStringLiteral("yyyy"));
  return locale.toString(local.date(), datePattern) + QStringLiteral(" ") + locale.toString(local.time(), QLocale::ShortFormat);
}

QString toCapitalized(const QString& text) {
  if (text.isEmpty()) return text;
  return text.left(1).toUpper() + text.mid(1).toLower();
}

QString toTitleCase(const QString& text) {
  QString collapsed = text;
  collapsed.replace(QRegularExpression(QStringLiteral(" +")), QStringLiteral(" "));
  QStringList words = collapsed.split(QLatin1Char(' '));
  for (auto& w : words) w = toCapitalized(w);
  return words.join(QLatin1Char(' '));
}

QString truncateStart(const QString& text, int maxLength) {
  if (maxLength >= text.size()) return text;
  return QStringLiteral("...") + text.right(std::max(0, maxLength));
}

QString truncateEnd(const QString& text, int maxLength, bool periodsAtEnd, bool showPeriods) {
  if (maxLength >= text.size()) return text;
  return text.left(std::max(0, maxLength)) + (periodsAtEnd || showPeriods ? QStringLiteral("...") : QString());
}

std::int64_t toIntTypeSafe(const nlohmann::ordered_json& value) {
  if (value.is_string()) {
    auto parsed = ostrel_common::tryParseInt(value.get<std::string>());
    if (!parsed) throw ostrel_common::FormatException("Invalid integer: " + value.get<std::string>());
    return *parsed;
  }
  if (value.is_number_integer()) {
    if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) {
      throw ostrel_common::ArgumentError("Can't convert to int: " + value.dump());
    }
    return value.get<std::int64_t>();
  }
  if (value.is_number_float()) {
    const double d = value.get<double>();
    // Out of range (and NaN) has no integer: refused rather than wrapped.
    if (!(std::abs(d) < 9.2e18)) throw ostrel_common::ArgumentError("Can't convert to int: " + value.dump());
    return static_cast<std::int64_t>(std::trunc(d));
  }
  throw ostrel_common::ArgumentError("Can't convert to int: " + ostrel_common::jsonValueText(value));
}

FieldValidator<QString, StringFieldError> getNotEmptyStringValidator() {
  return [](const std::optional<QString>& v) -> std::optional<StringFieldError> {
    if (!v || v->isEmpty()) return StringFieldError::missingButRequired;
    return std::nullopt;
  };
}

FieldValidator<QString, StringFieldError> getRegexStringValidator(QRegularExpression expression) {
  return [expression = std::move(expression)](const std::optional<QString>& v) -> std::optional<StringFieldError> {
    if (!v || !expression.match(*v).hasMatch()) return StringFieldError::invalidFormat;
    return std::nullopt;
  };
}

}  // namespace varnook::common
