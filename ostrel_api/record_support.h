#pragma once
// What every API record shares: nested record handles, the copy wrapper, deep hashing, the
// JSON reader and writer helpers and the enumeration tables. The generated code builds on it.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "ostrel_api/api_exception.h"
#include "ostrel_api/date_time.h"
#include "ostrel_api/json_value.h"

namespace ostrel_api {

// A nested record: immutable and shared between copies; null stands for an absent record.
// Compared and hashed by value.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
  Ref(T value) : ptr_(std::make_shared<const T>(std::move(value))) {}  // NOLINT
  Ref(std::shared_ptr<const T> ptr) : ptr_(std::move(ptr)) {}  // NOLINT

  explicit operator bool() const { return ptr_ != nullptr; }
  const T& operator*() const { return *ptr_; }
  const T* operator->() const { return ptr_.get(); }
  const T* get() const { return ptr_.get(); }
  const std::shared_ptr<const T>& shared() const { return ptr_; }

  bool operator==(const Ref& other) const {
    if (ptr_ == other.ptr_) return true;
    if (!ptr_ || !other.ptr_) return false;
    return *ptr_ == *other.ptr_;
  }
  bool operator==(std::nullptr_t) const { return ptr_ == nullptr; }

 private:
  std::shared_ptr<const T> ptr_;
};

// An API record: what every generated record class offers.
template <class T>
concept ApiRecord = requires(const T& record) {
  { T::kClassName };
  record.toJson();
  { record.hashCode() } -> std::convertible_to<std::size_t>;
};

// A record the client reads; records that are only ever sent (PublicSignup,
// ModelRunCreationItem, ResultForceEditBulk) have no fromJson.
template <class T>
concept ReadableApiRecord = ApiRecord<T> && requires(const Json& json) {
  { T::fromJson(json) } -> std::same_as<T>;
};

// Lets nlohmann encode records, record handles and lists of them wherever they sit in a plain
// JSON value: `Json j = std::vector<Dataset>{...};`.
template <class J, ApiRecord T>
void to_json(J& json, const T& record) {
  json = record.toJson();
}
template <class J, class T>
void to_json(J& json, const Ref<T>& record) {
  if (record) {
    json = record->toJson();
  } else {
    json = nullptr;
  }
}

// For unordered containers of records.
struct RecordHash {
  template <ApiRecord T>
  std::size_t operator()(const T& record) const {
    return record.hashCode();
  }
};

// The argument of copyWithWrapped: a given wrapper replaces the field, null included.
template <class T>
struct Wrapped {
  std::optional<T> value;
};

// ---- deep hash ------------------------------------------------------------------------
std::size_t hashOf(const std::string& value);
std::size_t hashOf(std::int64_t value);
std::size_t hashOf(double value);
std::size_t hashOf(bool value);
template <class E>
  requires std::is_enum_v<E>
std::size_t hashOf(E value) {
  return static_cast<std::size_t>(value) * 0x9e3779b97f4a7c15ULL + 7;
}
template <class T>
std::size_t hashOf(const std::optional<T>& value);
template <class T>
std::size_t hashOf(const std::vector<T>& value);
template <class T>
std::size_t hashOf(const Ref<T>& value);

constexpr std::size_t kNullHash = 0x2545f491u;

template <class T>
std::size_t hashOf(const std::optional<T>& value) {
  return value ? hashOf(*value) : kNullHash;
}
template <class T>
std::size_t hashOf(const std::vector<T>& value) {
  std::size_t h = 0xcbf29ce484222325ULL;
  for (const auto& element : value) h = (h ^ hashOf(element)) * 0x100000001b3ULL;
  return h;
}
template <class T>
std::size_t hashOf(const Ref<T>& value) {
  return value ? value->hashCode() : kNullHash;
}

inline std::size_t hashCombine(std::size_t seed, std::size_t value) {
  return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

// ---- enumerations ---------------------------------------------------------------------
struct EnumInfo {
  const char* typeName;
  const char* const* names;  // member names, catch-all first
  const char* const* wires;  // wire texts; the catch-all's is nullptr
  int count;
};

namespace detail {
// Index of the first member whose wire text equals the value; null finds the catch-all;
// -1 when none matches.
int enumLookup(const EnumInfo& info, const Json& value);
Json enumWire(const EnumInfo& info, int index);
std::string enumText(const EnumInfo& info, int index);
// The list reader's element rule: texts as they are, anything else as its printed form.
int enumLookupListElement(const EnumInfo& info, const Json& value);
const Json& nullJson();
Json makeArray(std::size_t reserve);
void arrayPush(Json& array, Json value);
}  // namespace detail

// "OrganizationDetailIndustry.aiMl"
template <class E>
  requires std::is_enum_v<E>
std::string toString(E value) {
  return detail::enumText(enumInfo(E{}), static_cast<int>(value));
}
// The member's wire text; nullptr for the catch-all, which has none.
template <class E>
  requires std::is_enum_v<E>
const char* wireText(E value) {
  const EnumInfo& info = enumInfo(E{});
  const int index = static_cast<int>(value);
  return index > 0 && index < info.count ? info.wires[index] : nullptr;
}
template <class E>
  requires std::is_enum_v<E>
std::vector<E> enumValues() {
  const EnumInfo& info = enumInfo(E{});
  std::vector<E> out;
  out.reserve(static_cast<std::size_t>(info.count));
  for (int i = 0; i < info.count; ++i) out.push_back(static_cast<E>(i));
  return out;
}

namespace detail {
template <class E>
std::optional<E> readEnumNullable(const Json& value, std::optional<E> fallback) {
  const int index = enumLookup(enumInfo(E{}), value);
  if (index == 0) return std::nullopt;  // only null matches the catch-all
  if (index < 0) return fallback;
  return static_cast<E>(index);
}
template <class E>
E readEnumNonNull(const Json& value) {
  const int index = enumLookup(enumInfo(E{}), value);
  return static_cast<E>(index < 0 ? 0 : index);
}
std::vector<int> readEnumList(const EnumInfo& info, const Json& value);
template <class E>
std::vector<E> readEnumList(const Json& value) {
  std::vector<int> indices = readEnumList(enumInfo(E{}), value);
  std::vector<E> out;
  out.reserve(indices.size());
  for (int index : indices) out.push_back(static_cast<E>(index));
  return out;
}
// The catch-all has no wire text; it is written as null rather than failing the writer.
template <class E>
Json writeEnumList(const std::vector<E>& values);
}  // namespace detail

// ---- reading --------------------------------------------------------------------------
namespace detail {

template <class T>
std::vector<T> orEmpty(std::optional<std::vector<T>>&& list) {
  return list ? std::move(*list) : std::vector<T>{};
}

template <class T>
std::optional<std::vector<T>> orEmptyList(std::optional<std::vector<T>>&& list) {
  return list ? std::move(list) : std::optional<std::vector<T>>(std::in_place);
}

[[noreturn]] void throwTypeError(const char* className, std::string_view key, std::string_view what);

// Reads the keys of one JSON object in field order. Keys are looked up from where the last one
// was found, so an object written in field order is read in one pass.
class ObjectReader {
 public:
  // Records nest records (task trees, help categories, annotation nodes); beyond this many
  // levels an answer is refused rather than read on an ever deeper stack.
  static constexpr int kMaxRecordDepth = 128;

  ObjectReader(const Json& json, const char* className);
  ~ObjectReader();
  ObjectReader(const ObjectReader&) = delete;
  ObjectReader& operator=(const ObjectReader&) = delete;

  // The value under the key; nullptr when the key is missing or holds null.
  const Json* find(std::string_view key);
  // As find, but the shared null value instead of nullptr.
  const Json& valueOrNull(std::string_view key);
  const char* className() const { return className_; }

  std::optional<std::string> optText(std::string_view key);
  std::string reqText(std::string_view key);
  std::optional<std::int64_t> optInt(std::string_view key);
  std::int64_t reqInt(std::string_view key);
  std::optional<double> optReal(std::string_view key);
  double reqReal(std::string_view key);
  std::optional<bool> optBool(std::string_view key);
  bool reqBool(std::string_view key);
  std::optional<DateTime> optDate(std::string_view key);
  DateTime reqDate(std::string_view key);
  JsonValue optObject(std::string_view key);
  JsonValue reqObject(std::string_view key);
  JsonValue optAny(std::string_view key);
  JsonValue reqAny(std::string_view key);

  // Lists: nullopt for a missing or null key.
  std::optional<std::vector<std::string>> textList(std::string_view key);
  std::optional<std::vector<std::optional<std::string>>> nullableTextList(std::string_view key);
  std::optional<std::vector<std::int64_t>> intList(std::string_view key);
  std::optional<std::vector<double>> realList(std::string_view key);
  std::optional<std::vector<JsonValue>> anyList(std::string_view key);
  std::optional<std::vector<std::vector<std::optional<double>>>> realListList(std::string_view key);
  // The value for a list-of-enum reader: an array or null, else a type error.
  const Json& enumListValue(std::string_view key);

  template <class T>
  Ref<T> optRecord(std::string_view key) {
    const Json* v = find(key);
    if (v == nullptr) return {};
    return Ref<T>(std::make_shared<const T>(T::fromJson(requireObject(*v, key))));
  }
  template <class T>
  Ref<T> reqRecord(std::string_view key) {
    const Json* v = find(key);
    if (v == nullptr) missing(key);
    return Ref<T>(std::make_shared<const T>(T::fromJson(requireObject(*v, key))));
  }
  template <class T>
  std::optional<std::vector<Ref<T>>> recordList(std::string_view key) {
    const Json* v = find(key);
    if (v == nullptr) return std::nullopt;
    const std::size_t n = requireArray(*v, key);
    std::vector<Ref<T>> out;
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
      out.emplace_back(std::make_shared<const T>(T::fromJson(requireObject(element(*v, i), key))));
    }
    return out;
  }

 private:
  [[noreturn]] void missing(std::string_view key) const;
  const Json& requireObject(const Json& v, std::string_view key) const;
  std::size_t requireArray(const Json& v, std::string_view key) const;
  static const Json& element(const Json& array, std::size_t index);

  const Json& json_;
  const char* className_;
  std::size_t cursor_ = 0;
};

}  // namespace detail

// Free JSON values held by records are at most this deep, so that copying, comparing, hashing
// and printing them (all recursive) stay within the stack.
constexpr int kMaxJsonDepth = 256;
// Whether no list or object inside the value lies deeper than maxDepth levels; iterative.
bool jsonDepthWithin(const Json& value, int maxDepth);

// ---- writing --------------------------------------------------------------------------
namespace detail {

class ObjectWriter {
 public:
  explicit ObjectWriter(std::size_t fieldCount);
  ~ObjectWriter();
  ObjectWriter(const ObjectWriter&) = delete;
  ObjectWriter& operator=(const ObjectWriter&) = delete;
  // Keys of one record are distinct, so they are appended without a search.
  void put(const char* key, Json&& value);
  Json take();

 private:
  std::unique_ptr<Json> json_;
};

Json toJsonValue(const std::string& value);
Json toJsonValue(std::int64_t value);
Json toJsonValue(double value);
Json toJsonValue(bool value);
Json toJsonValue(const DateTime& value);
Json toJsonValue(const JsonValue& value);
template <class E>
  requires std::is_enum_v<E>
Json toJsonValue(E value);
template <class T>
Json toJsonValue(const std::optional<T>& value);
template <class T>
Json toJsonValue(const std::vector<T>& value);
template <class T>
Json toJsonValue(const Ref<T>& value);
// A date field: the value's own calendar date, no zone conversion.
Json dateToJson(const std::optional<DateTime>& value);
Json dateToJson(const DateTime& value);

// ---- text form ------------------------------------------------------------------------
// Replaces a present, non-null value under the key by "[redacted]".
void redactKey(Json& object, std::string_view key);
Json* member(Json& object, std::string_view key);
// Applies redact to the object under key, or to each object of the list under key.
void redactNested(Json& object, std::string_view key, void (*redact)(Json&));
// The JSON text with hub tokens masked; never throws.
std::string diagnosticText(Json&& json);

}  // namespace detail

// The diagnostic text of any JSON value: "hf_token"/"hfToken" entries and texts holding a hub
// access token become "[redacted]". Never throws.
std::string redactedApiDiagnostic(const Json& value);

}  // namespace ostrel_api
