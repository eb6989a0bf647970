#pragma once
// Small shared text functions: byte sizes, dates, casing and truncation, tolerant integers from
// JSON values, form-field validators and order-keeping de-duplication. Pure and stateless.
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QString>
#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace varnook::common {

struct FileSizeFormatter {
  // 999B, 1.0KB, 1000.0KB, 1.0MB, 1.00GB (decimal units, no space).
  static QString getDecimalFileSize(std::int64_t bytes);
  static QString getDecimalGigabytes(std::int64_t bytes, int fractionDigits = 1);
  // Binary units with thousands separators and at most one decimal: 1.5KB, 1KB, 0B.
  static QString getUserFriendlyFileSize(std::int64_t bytes);
};

// Binary units with exactly `decimals` decimals and a space: "1.50 KB"; "-" below one byte.
QString bytesFormatter(std::int64_t bytes, int decimals);

// "-" for none; otherwise the date-time written with the pattern in the given locale.
QString dateFormatter(const std::optional<QDateTime>& dateTime, const QString& pattern, const QLocale& locale = QLocale());
// "—" for none; otherwise local time as the locale's short date and short time.
QString formatSyncDateTime(const std::optional<QDateTime>& dateTime, const QLocale& locale);

QString toCapitalized(const QString& text);
QString toTitleCase(const QString& text);
QString truncateStart(const QString& text, int maxLength);
QString truncateEnd(const QString& text, int maxLength, bool periodsAtEnd = false, bool showPeriods = true);

// A text parsed as an integer, a number truncated towards zero; anything else fails
// (ostrel_common::FormatException / ArgumentError "Can't convert to int: <value>").
std::int64_t toIntTypeSafe(const nlohmann::ordered_json& value);

enum class StringFieldError { missingButRequired, invalidFormat };
enum class FileSelectionFieldError { missingButRequired };

template <typename Value, typename Error>
using FieldValidator = std::function<std::optional<Error>(const std::optional<Value>&)>;

// The first error of the validators, in order.
template <typename Value, typename Error>
std::optional<Error> validateData(const std::vector<FieldValidator<Value, Error>>& validators, const std::optional<Value>& value) {
  for (const auto& v : validators) {
    if (auto error = v(value)) return error;
  }
  return std::nullopt;
}

FieldValidator<QString, StringFieldError> getNotEmptyStringValidator();
FieldValidator<QString, StringFieldError> getRegexStringValidator(QRegularExpression expression);
template <typename Value>
FieldValidator<Value, FileSelectionFieldError> getNotNullValueValidator() {
  return [](const std::optional<Value>& v) -> std::optional<FileSelectionFieldError> {
    if (!v) return FileSelectionFieldError::missingButRequired;
    return std::nullopt;
  };
}

// The first occurrence of each element, in order.
template <typename T, typename Hash = std::hash<T>>
std::vector<T> unique(const std::vector<T>& list) {
  std::unordered_set<T, Hash> seen;
  std::vector<T> out;
  for (const auto& e : list) {
    if (seen.insert(e).second) out.push_back(e);
  }
  return out;
}

}  // namespace varnook::common
