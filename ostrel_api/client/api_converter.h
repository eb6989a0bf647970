#pragma once
// Answer decoding: the process-wide map from record type to reader, and the rules that turn
// the body of a 2xx answer into the operation's answer type.
#include <QByteArray>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "ostrel_api/api_exception.h"
#include "ostrel_api/date_time.h"
#include "ostrel_api/json_value.h"
#include "ostrel_api/client/api_response.h"
#include "ostrel_api/record_support.h"

namespace ostrel_api {

// No reader is registered for the answer's record type.
class MissingReaderError : public ApiDecodeException {
 public:
  explicit MissingReaderError(const std::string& typeName);
};

// Record type to reader. Entries are only added, and never replaced: the first reader
// registered for a type stays for the life of the process.
class GeneratedMapping {
 public:
  template <class T>
  using Reader = std::function<T(const Json&)>;

  static GeneratedMapping& instance();

  // Answers whether the reader was added.
  template <class T>
  bool putIfAbsent(Reader<T> reader) {
    std::lock_guard lock(mutex_);
    return readers_.try_emplace(std::type_index(typeid(T)),
                                std::make_shared<Reader<T>>(std::move(reader)))
        .second;
  }
  template <class T>
  std::shared_ptr<const Reader<T>> find() const {
    std::lock_guard lock(mutex_);
    const auto it = readers_.find(std::type_index(typeid(T)));
    if (it == readers_.end()) return nullptr;
    return std::static_pointer_cast<const Reader<T>>(it->second);
  }
  template <class T>
  bool contains() const {
    return find<T>() != nullptr;
  }

 private:
  mutable std::mutex mutex_;
  std::unordered_map<std::type_index, std::shared_ptr<const void>> readers_;
};

// Registers the record's own reader unless the type already has one.
template <ApiRecord T>
void registerReader() {
  // Records that are only ever sent have no reader.
  if constexpr (requires(const Json& json) { T::fromJson(json); }) {
    GeneratedMapping::instance().putIfAbsent<T>(&T::fromJson);
  }
}

namespace converter {

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {
  using Element = T;
};

// The body as text: UTF-8 for "application/json" and "application/vnd.api+json", otherwise the
// charset the content type names, Latin-1 when it names none. Returned as UTF-8.
std::string bodyText(const platform::http::Response& response);
// The body parsed as JSON; a body that is not JSON is logged (without its content) and kept as
// a JSON text value.
Json bodyJson(const platform::http::Response& response);
// Removes null elements of arrays, also of arrays directly inside arrays.
Json withoutNullElements(Json value);

template <class T>
T readRecord(const Json& value) {
  if (!value.is_object()) {
    throw ApiTypeError(std::string("Answer is not a JSON object, expected ") + T::kClassName);
  }
  const auto reader = GeneratedMapping::instance().find<T>();
  if (!reader) throw MissingReaderError(T::kClassName);
  return (*reader)(value);
}

template <class R>
R decode(Json value) {
  if constexpr (std::is_same_v<R, Json>) {
    return withoutNullElements(std::move(value));
  } else if constexpr (IsVector<R>::value) {
    using T = typename IsVector<R>::Element;
    if (!value.is_array()) {
      throw ApiTypeError(std::string("Answer is not a JSON array, expected a list of ") +
                         T::kClassName);
    }
    R out;
    out.reserve(value.size());
    for (const Json& element : value) {
      if (element.is_null()) continue;
      out.push_back(readRecord<T>(element));
    }
    return out;
  } else {
    return readRecord<R>(value);
  }
}

// The decoded body of a 2xx answer, or nothing for an empty body (raw bytes are always kept).
template <class R>
std::optional<R> convertAnswer(const platform::http::Response& response) {
  if constexpr (std::is_same_v<R, NoContent>) {
    return std::nullopt;
  } else if constexpr (std::is_same_v<R, QByteArray>) {
    return response.body;
  } else {
    if (response.body.isEmpty()) return std::nullopt;
    if constexpr (std::is_same_v<R, std::string>) {
      return bodyText(response);
    } else if constexpr (std::is_same_v<R, DateTime>) {
      std::string text = bodyText(response);
      std::erase(text, '"');
      return DateTime::parse(text);
    } else {
      return decode<R>(bodyJson(response));
    }
  }
}

}  // namespace converter
}  // namespace ostrel_api
