#pragma once
// Small operations used across the application: lazy values, UUID parsing and comparison, file-name
// tests, number parsing, the e-mail pattern, tolerant comparisons, timing of a function,
// list helpers, the emit that is dropped after close, and a checked cast.
#include <QPointF>
#include <QUuid>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "ostrel_common/models/support/geometry_2d.h"

namespace ostrel_common {

// A value computed on its first read; a result of none is computed again on the next read.
template <class T>
class CachedProperty {
 public:
  explicit CachedProperty(std::function<std::optional<T>()> compute) : compute_(std::move(compute)) {}
  const std::optional<T>& value() {
    if (!value_) value_ = compute_();
    return value_;
  }

 private:
  std::function<std::optional<T>()> compute_;
  std::optional<T> value_;
};

// The applied filter expression of the activity search, with an explicit "none".
struct NullableExpression {
  std::optional<std::string> expression;
  bool operator==(const NullableExpression&) const = default;
};

// A UUID or its text.
using UuidOrText = std::variant<QUuid, std::string>;

struct UuidParser {
  // None stays none; a text that is no UUID throws FormatException.
  static std::optional<QUuid> parseNullable(const std::optional<std::string>& text);
  // Both none: true; one none: false; otherwise both parsed and compared.
  static bool compareUids(const std::optional<UuidOrText>& first, const std::optional<std::string>& second);
  // Version 4 from the secure random source, or from a generator seeded with `randomSeed`.
  static QUuid randomUuid(std::optional<std::int64_t> randomSeed = std::nullopt);
};

struct PlatformChecker {
  static PlatformChecker& instance();
  std::string platformName() const { return "macos"; }
};

// Runs `function` between a start line and a line with its duration, indented by nesting depth.
void logTimeSync(const std::function<void()>& function, const std::string& name);

// Emits only while the holder is open (answers that arrive after close are dropped).
template <class Holder, class State>
void emitIfNotClosed(Holder& holder, State state) {
  if (!holder.isClosed()) holder.emit(std::move(state));
}

// Whether the test holds for some element, in order, stopping at the first hit. A change of the
// list's length during the visit throws std::logic_error.
template <class T>
bool anyIndexed(const std::vector<T>& list, const std::function<bool(std::size_t, const T&)>& test) {
  const std::size_t length = list.size();
  for (std::size_t i = 0; i < length; ++i) {
    if (test(i, list[i])) return true;
    if (list.size() != length) throw std::logic_error("Concurrent modification during iteration");
  }
  return false;
}

// [a, b, c] → [a, v, b, v, c], in place.
template <class T>
void insertValueBetweenElements(std::vector<T>& list, const T& value) {
  if (list.size() < 2) return;
  std::vector<T> out;
  out.reserve(list.size() * 2 - 1);
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i > 0) out.push_back(value);
    out.push_back(std::move(list[i]));
  }
  list = std::move(out);
}

template <class T>
std::vector<T> insertValueBetween(const std::vector<T>& list, const T& value) {
  std::vector<T> out = list;
  insertValueBetweenElements(out, value);
  return out;
}

struct UidFormatter {
  // The first 6 characters of the text, or all of a shorter one.
  static std::string uidShort(const std::string& text) { return text.substr(0, 6); }
};
struct UuidFormatter {
  static std::string uidShort(const QUuid& uuid);
};

struct FilenameMatcher {
  static bool isVideoFilename(const std::string& name);
  // The test on the address's last path segment.
  static bool isVideoFilenameUri(const std::string& address);
  static bool isSimpleImageFilenameUri(const std::string& address);
};

// A number is taken as it is; a text is parsed. Anything else throws FormatException
// "Cannot parse `<value>` to double".
double parseToDouble(const nlohmann::json& value);

const std::regex& emailRe();

// a == b, or a strictly within tolerance of b.
inline bool nearlyEqual(double a, double b, double tolerance = 1e-4) {
  return a == b || (a > b - tolerance && a < b + tolerance);
}
struct NearlyEqualCheck {
  static bool nearEqual(double value) { return nearlyEqual(value, 0); }
};
struct OffsetNearlyEqualCheck {
  static bool nearEqual(Offset a, Offset b) { return nearlyEqual(a.x, b.x) && nearlyEqual(a.y, b.y); }
};

// The upper bound of random session numbers in page-session tracking.
constexpr std::int64_t maxCrossPlatformInt = 4294967296LL;

// The object as a T, or none.
template <class T, class U>
std::shared_ptr<T> castOrNull(const std::shared_ptr<U>& value) {
  return std::dynamic_pointer_cast<T>(value);
}

}  // namespace ostrel_common
