#include "ostrel_api/record_support.h"

#include <cmath>
#include <functional>
#include <limits>

#include <nlohmann/json.hpp>

namespace ostrel_api {

std::size_t hashOf(const std::string& value) { return std::hash<std::string>()(value); }
std::size_t hashOf(std::int64_t value) { return std::hash<std::int64_t>()(value); }
std::size_t hashOf(double value) { return std::hash<double>()(value == 0.0 ? 0.0 : value); }
std::size_t hashOf(bool value) { return value ? 1231 : 1237; }

namespace detail {

const Json& nullJson() {
  static const Json kNull;
  return kNull;
}

Json makeArray(std::size_t reserve) {
  Json out = Json::array();
  out.get_ref<Json::array_t&>().reserve(reserve);
  return out;
}

void arrayPush(Json& array, Json value) { array.get_ref<Json::array_t&>().push_back(std::move(value)); }

int enumLookup(const EnumInfo& info, const Json& value) {
  if (value.is_null()) return 0;
  if (!value.is_string()) return -1;
  const std::string& text = value.get_ref<const std::string&>();
  for (int i = 1; i < info.count; ++i) {
    if (text == info.wires[i]) return i;
  }
  return -1;
}

int enumLookupListElement(const EnumInfo& info, const Json& value) {
  if (value.is_string()) return enumLookup(info, value);
  return enumLookup(info, Json(value.dump(-1, ' ', false, Json::error_handler_t::replace)));
}

Json enumWire(const EnumInfo& info, int index) {
  if (index <= 0 || index >= info.count) return Json();
  return Json(info.wires[index]);
}

std::string enumText(const EnumInfo& info, int index) {
  if (index < 0 || index >= info.count) return std::string(info.typeName) + ".?";
  return std::string(info.typeName) + "." + info.names[index];
}

std::vector<int> readEnumList(const EnumInfo& info, const Json& value) {
  std::vector<int> out;
  if (!value.is_array()) return out;
  out.reserve(value.size());
  for (const auto& element : value) {
    const int index = enumLookupListElement(info, element);
    out.push_back(index < 0 ? 0 : index);
  }
  return out;
}

namespace {

const char* kindName(const Json& v) {
  switch (v.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "boolean";
    case Json::value_t::string: return "text";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return "number";
    case Json::value_t::array: return "list";
    case Json::value_t::object: return "object";
    default: return "other";
  }
}

// Whole numbers from any JSON number: the fraction is dropped; values that do not fit into a
// signed 64-bit integer are a type error.
bool toInt64(const Json& v, std::int64_t& out) {
  switch (v.type()) {
    case Json::value_t::number_integer:
      out = v.get<std::int64_t>();
      return true;
    case Json::value_t::number_unsigned: {
      const auto u = v.get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return false;
      out = static_cast<std::int64_t>(u);
      return true;
    }
    case Json::value_t::number_float: {
      const double d = std::trunc(v.get<double>());
      // -2^63 is exact as a double; 2^63 is the first value that does not fit.
      if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0)) return false;
      out = static_cast<std::int64_t>(d);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

void throwTypeError(const char* className, std::string_view key, std::string_view what) {
  std::string message(className);
  message += ".\"";
  message += key;
  message += "\": ";
  message += what;
  throw ApiTypeError(message);
}

namespace {
thread_local int readerDepth = 0;
}  // namespace

ObjectReader::ObjectReader(const Json& json, const char* className) : json_(json), className_(className) {
  if (!json.is_object()) {
    throw ApiTypeError(std::string(className) + ": expected a JSON object, found " + kindName(json));
  }
  if (readerDepth >= kMaxRecordDepth) {
    throw ApiTypeError(std::string(className) + ": records nested too deeply");
  }
  ++readerDepth;
}

ObjectReader::~ObjectReader() { --readerDepth; }

}  // namespace detail

bool jsonDepthWithin(const Json& value, int maxDepth) {
  // Iterative, so that the check itself cannot exhaust the stack.
  std::vector<std::pair<const Json*, int>> pending{{&value, 1}};
  while (!pending.empty()) {
    const auto [node, depth] = pending.back();
    pending.pop_back();
    if (!node->is_structured()) continue;
    if (depth > maxDepth) return false;
    if (node->is_array()) {
      for (const auto& element : node->get_ref<const Json::array_t&>()) pending.emplace_back(&element, depth + 1);
    } else {
      for (const auto& entry : node->get_ref<const Json::object_t&>()) pending.emplace_back(&entry.second, depth + 1);
    }
  }
  return true;
}

namespace detail {

const Json* ObjectReader::find(std::string_view key) {
  const auto& object = json_.get_ref<const Json::object_t&>();
  const std::size_t n = object.size();
  for (std::size_t step = 0; step < n; ++step) {
    std::size_t index = cursor_ + step;
    if (index >= n) index -= n;
    const auto& entry = *(object.begin() + static_cast<std::ptrdiff_t>(index));
    if (entry.first == key) {
      cursor_ = index + 1 == n ? 0 : index + 1;
      return entry.second.is_null() ? nullptr : &entry.second;
    }
  }
  return nullptr;
}

const Json& ObjectReader::valueOrNull(std::string_view key) {
  const Json* v = find(key);
  return v ? *v : nullJson();
}

void ObjectReader::missing(std::string_view key) const { throwTypeError(className_, key, "required value is missing or null"); }

const Json& ObjectReader::requireObject(const Json& v, std::string_view key) const {
  if (!v.is_object()) throwTypeError(className_, key, std::string("expected an object, found ") + kindName(v));
  return v;
}

std::size_t ObjectReader::requireArray(const Json& v, std::string_view key) const {
  if (!v.is_array()) throwTypeError(className_, key, std::string("expected a list, found ") + kindName(v));
  return v.size();
}

const Json& ObjectReader::element(const Json& array, std::size_t index) {
  return array.get_ref<const Json::array_t&>()[index];
}

namespace {
std::string expected(const char* kind, const Json& v) { return std::string("expected ") + kind + ", found " + kindName(v); }
}  // namespace

std::optional<std::string> ObjectReader::optText(std::string_view key) {
  const Json* v = find(key);
  if (v == nullptr) return std::nullopt;
  if (!v->is_string()) throwTypeError(className_, key, expected("text", *v));
  return v->get_ref<const std::string&>();
}
std::string ObjectReader::reqText(std::string_view key) {
  auto value = optText(key);
  if (!value) missing(key);
  return std::move(*value);
}
std::optional<std::int64_t> ObjectReader::optInt(std::string_view key) {
  const Json* v = find(key);
  if (v == nullptr) return std::nullopt;
  std::int64_t out = 0;
  if (!toInt64(*v, out)) throwTypeError(className_, key, v->is_number() ? "number out of the integer range" : expected("an integer", *v));
  return out;
}
std::int64_t ObjectReader::reqInt(std::string_view key) {
  auto value = optInt(key);
  if (!value) missing(key);
  return *value;
}
std::optional<double> ObjectReader::optReal(std::string_view key) {
  const Json* v = find(key);
  if (v == nullptr) return std::nullopt;
  if (!v->is_number()) throwTypeError(className_, key, expected("a number", *v));
  return v->get<double>();
}
double ObjectReader::reqReal(std::string_view key) {
  auto value = optReal(key);
  if (!value) missing(key);
  return *value;
}
std::optional<bool> ObjectReader::optBool(std::string_view key) {
  const Json* v = find(key);
  if (v == nullptr) return std::nullopt;
  if (!v->is_boolean()) throwTypeError(className_, key, expected("a boolean", *v));
  return v->get<bool>();
}
bool ObjectReader::reqBool(std::string_view key) {
  auto value = optBool(key);
  if (!value) missing(key);
  return *value;
}
std::optional<DateTime> ObjectReader::optDate(std::string_view key) {
  const Json* v = find(key);
  if (v == nullptr) return std::nullopt;
  if (!v->is_string()) throwTypeError(className_, key, expected("a date-time text", *v));
  return DateTime::parse(v->get_ref<const std::string&>());
}
DateTime ObjectReader::reqDate(std::string_view key) {
  auto value = optDate(key);
  if (!value) missing(key);
  return *value;
}
JsonValue ObjectReader::optObject(std::string_view key) {
  const Json* v = find(key);
  if (v == nullptr) return {};
  if (!v->is_object()) throwTypeError(className_, key, expected("an object", *v));
  if (!jsonDepthWithin(*v, kMaxJsonDepth)) throwTypeError(className_, key, "value nested too deeply");
  return JsonValue(*v);
}
JsonValue ObjectReader::reqObject(std::string_view key) {
  JsonValue value = optObject(key);
  if (value.isNull()) missing(key);
  return value;
}
JsonValue ObjectReader::optAny(std::string_view key) {
  const Json* v = find(key);
  if (v == nullptr) return {};
  if (!jsonDepthWithin(*v, kMaxJsonDepth)) throwTypeError(className_, key, "value nested too deeply");
  return JsonValue(*v);
}
JsonValue ObjectReader::reqAny(std::string_view key) {
  JsonValue value = optAny(key);
  if (value.isNull()) missing(key);
  return value;
}

std::optional<std::vector<std::string>> ObjectReader::textList(std::string_view key) {
  const Json* v = find(key);
  if (v == nullptr) return std::nullopt;
  const std::size_t n = requireArray(*v, key);
  std::vector<std::string> out;
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Json& e = element(*v, i);
    if (!e.is_string()) throwTypeError(className_, key, "list element: " + expected("text", e));
    out.push_back(e.get_ref<const std::string&>());
  }
  return out;
}
std::optional<std::vector<std::optional<std::string>>> ObjectReader::nullableTextList(std::string_view key) {
  const Json* v = find(key);
  if (v == nullptr) return std::nullopt;
  const std::size_t n = requireArray(*v, key);
  std::vector<std::optional<std::string>> out;
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Json& e = element(*v, i);
    if (e.is_null()) {
      out.emplace_back();
      continue;
    }
    if (!e.is_string()) throwTypeError(className_, key, "list element: " + expected("text", e));
    out.emplace_back(e.get_ref<const std::string&>());
  }
  return out;
}
std::optional<std::vector<std::int64_t>> ObjectReader::intList(std::string_view key) {
  const Json* v = find(key);
  if (v == nullptr) return std::nullopt;
  const std::size_t n = requireArray(*v, key);
  std::vector<std::int64_t> out;
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Json& e = element(*v, i);
    std::int64_t value = 0;
    if (!toInt64(e, value)) throwTypeError(className_, key, "list element: " + expected("an integer", e));
    out.push_back(value);
  }
  return out;
}
std::optional<std::vector<double>> ObjectReader::realList(std::string_view key) {
  const Json* v = find(key);
  if (v == nullptr) return std::nullopt;
  const std::size_t n = requireArray(*v, key);
  std::vector<double> out;
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Json& e = element(*v, i);
    if (!e.is_number()) throwTypeError(className_, key, "list element: " + expected("a number", e));
    out.push_back(e.get<double>());
  }
  return out;
}
std::optional<std::vector<JsonValue>> ObjectReader::anyList(std::string_view key) {
  const Json* v = find(key);
  if (v == nullptr) return std::nullopt;
  const std::size_t n = requireArray(*v, key);
  std::vector<JsonValue> out;
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Json& e = element(*v, i);
    if (e.is_null()) throwTypeError(className_, key, "list element is null");
    if (!jsonDepthWithin(e, kMaxJsonDepth)) throwTypeError(className_, key, "value nested too deeply");
    out.emplace_back(e);
  }
  return out;
}
std::optional<std::vector<std::vector<std::optional<double>>>> ObjectReader::realListList(std::string_view key) {
  const Json* v = find(key);
  if (v == nullptr) return std::nullopt;
  const std::size_t n = requireArray(*v, key);
  std::vector<std::vector<std::optional<double>>> out;
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Json& inner = element(*v, i);
    if (!inner.is_array()) throwTypeError(className_, key, "list element: " + expected("a list", inner));
    std::vector<std::optional<double>> row;
    row.reserve(inner.size());
    for (const auto& e : inner) {
      if (e.is_null()) {
        row.emplace_back();
      } else if (e.is_number()) {
        row.emplace_back(e.get<double>());
      } else {
        throwTypeError(className_, key, "inner list element: " + expected("a number", e));
      }
    }
    out.push_back(std::move(row));
  }
  return out;
}
const Json& ObjectReader::enumListValue(std::string_view key) {
  const Json* v = find(key);
  if (v == nullptr) return nullJson();
  requireArray(*v, key);
  return *v;
}

ObjectWriter::ObjectWriter(std::size_t fieldCount) : json_(std::make_unique<Json>(Json::object())) {
  json_->get_ref<Json::object_t&>().reserve(fieldCount);
}
ObjectWriter::~ObjectWriter() = default;
void ObjectWriter::put(const char* key, Json&& value) {
  json_->get_ref<Json::object_t&>().emplace_back(key, std::move(value));
}
Json ObjectWriter::take() { return std::move(*json_); }

Json toJsonValue(const std::string& value) { return Json(value); }
Json toJsonValue(std::int64_t value) { return Json(value); }
Json toJsonValue(double value) { return Json(value); }
Json toJsonValue(bool value) { return Json(value); }
Json toJsonValue(const DateTime& value) { return Json(value.toIso8601Utc()); }
Json toJsonValue(const JsonValue& value) { return value.get(); }
Json dateToJson(const std::optional<DateTime>& value) { return value ? Json(value->toDateText()) : Json(); }
Json dateToJson(const DateTime& value) { return Json(value.toDateText()); }

Json* member(Json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  for (auto& entry : object.get_ref<Json::object_t&>()) {
    if (entry.first == key) return &entry.second;
  }
  return nullptr;
}

void redactKey(Json& object, std::string_view key) {
  Json* value = member(object, key);
  if (value != nullptr && !value->is_null()) *value = "[redacted]";
}

void redactNested(Json& object, std::string_view key, void (*redact)(Json&)) {
  Json* value = member(object, key);
  if (value == nullptr) return;
  if (value->is_object()) {
    redact(*value);
  } else if (value->is_array()) {
    for (auto& element : *value) {
      if (element.is_object()) redact(element);
    }
  }
}

namespace {

// Hugging Face hub access tokens begin with this marker.
constexpr std::string_view kHubTokenMarker = "hf_";

void maskHubSecrets(Json& value) {
  if (value.is_object()) {
    for (auto& entry : value.get_ref<Json::object_t&>()) {
      // Whatever the key holds, null included: the text form never tells whether a token is set.
      if (entry.first == "hf_token" || entry.first == "hfToken") {
        entry.second = "[redacted]";
      } else {
        maskHubSecrets(entry.second);
      }
    }
  } else if (value.is_array()) {
    for (auto& element : value) maskHubSecrets(element);
  } else if (value.is_string()) {
    if (value.get_ref<const std::string&>().find(kHubTokenMarker) != std::string::npos) value = "[redacted]";
  }
}

}  // namespace

std::string diagnosticText(Json&& json) {
  try {
    maskHubSecrets(json);
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
  } catch (...) {
    return "[redacted API diagnostic]";
  }
}

}  // namespace detail

std::string redactedApiDiagnostic(const Json& value) {
  if (!jsonDepthWithin(value, kMaxJsonDepth + 8)) return "[redacted API diagnostic]";
  try {
    return detail::diagnosticText(Json(value));
  } catch (...) {
    return "[redacted API diagnostic]";
  }
}

}  // namespace ostrel_api
