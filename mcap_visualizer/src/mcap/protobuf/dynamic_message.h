#pragma once
// A decoded recording message: field values by field name, read by the recording decoders.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "mcap_visualizer/src/mcap/protobuf/dynamic_message_type.h"
#include "mcap_visualizer/src/utils/bytes.h"
#include "mcap_visualizer/src/utils/linked_map.h"

namespace mcap_visualizer {

class DynamicMessage;
struct DynamicValue;
using DynamicList = std::vector<DynamicValue>;
using DynamicMessagePtr = std::shared_ptr<const DynamicMessage>;

// One field value: double (double_, float_), integer (every integer kind, and enum numbers
// without a name), bool, text (string, enum names), byte view (bytes, and messages of types
// the decoding type does not know), nested message, or a list of these for repeated fields.
struct DynamicValue {
  using Variant = std::variant<double, std::int64_t, bool, std::string, Bytes, DynamicMessagePtr, DynamicList>;
  Variant value;

  DynamicValue() : value(std::int64_t{0}) {}
  template <class T, class = std::enable_if_t<std::is_constructible_v<Variant, T&&> &&
                                              !std::is_same_v<std::decay_t<T>, DynamicValue>>>
  DynamicValue(T&& v) : value(std::forward<T>(v)) {}  // NOLINT(google-explicit-constructor)

  template <class T>
  const T* getIf() const { return std::get_if<T>(&value); }
  template <class T>
  bool is() const { return std::holds_alternative<T>(value); }
};

// The display form of a value (toMap): messages become maps, byte views "<n bytes>".
struct PlainValue;
// Field names and their values, in field order.
struct PlainMap {
  std::vector<std::string> keys;
  std::vector<PlainValue> values;
  std::size_t size() const { return keys.size(); }
  bool operator==(const PlainMap& other) const;
};
struct PlainValue {
  std::variant<double, std::int64_t, bool, std::string, PlainMap, std::vector<PlainValue>> value;
  bool operator==(const PlainValue&) const = default;
};
inline bool PlainMap::operator==(const PlainMap& other) const { return keys == other.keys && values == other.values; }
// The usual text form: {a: 1, b: [1.5, x], c: {d: true}}.
std::string plainText(const PlainValue& value);
std::string plainText(const PlainMap& map);

class DynamicMessage {
 public:
  // Other decoders build messages themselves with an empty descriptor map.
  DynamicMessage(std::string typeName, LinkedMap<std::string, DynamicValue> values,
                 std::shared_ptr<const FieldDescriptors> descriptors = nullptr);

  const std::string& typeName() const { return typeName_; }
  const LinkedMap<std::string, DynamicValue>& values() const { return values_; }
  const FieldDescriptors& descriptors() const;

  // The field's value, or null when the message did not carry it (no defaults are filled in).
  const DynamicValue* operator[](const std::string& name) const { return values_.find(name); }
  bool hasField(const std::string& name) const { return values_.contains(name); }

  PlainMap toMap() const;
  std::string toString() const;

 private:
  std::string typeName_;
  LinkedMap<std::string, DynamicValue> values_;
  std::shared_ptr<const FieldDescriptors> descriptors_;
};

}  // namespace mcap_visualizer
