#pragma once
// Protobuf message types built at run time from a serialized FileDescriptorSet (the schema data
// of "protobuf" recording channels), without generated code.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "mcap_visualizer/src/utils/bytes.h"
#include "mcap_visualizer/src/utils/linked_map.h"

namespace mcap_visualizer {

class DynamicMessage;

// Descriptor field types, valued by their descriptor type numbers.
enum class FieldType : std::uint8_t {
  double_ = 1,
  float_ = 2,
  int64 = 3,
  uint64 = 4,
  int32 = 5,
  fixed64 = 6,
  fixed32 = 7,
  bool_ = 8,
  string = 9,
  group = 10,
  message = 11,
  bytes = 12,
  uint32 = 13,
  enum_ = 14,
  sfixed32 = 15,
  sfixed64 = 16,
  sint32 = 17,
  sint64 = 18,
};

std::optional<FieldType> fieldTypeFromNumber(std::int64_t number);
// "FieldType.int32", "FieldType.double_", ...
std::string fieldTypeText(FieldType type);

struct FieldDescriptor {
  std::string name;
  FieldType type = FieldType::int32;
  bool repeated = false;
  std::optional<std::string> messageTypeName;  // full name, no leading dot
  std::optional<std::string> enumTypeName;
  bool operator==(const FieldDescriptor&) const = default;
};

using FieldDescriptors = LinkedMap<std::int64_t, FieldDescriptor>;

class DynamicMessageType {
 public:
  // Parses the whole set and builds `typeName` (a full name without leading dot). Malformed
  // descriptor bytes fail with the wire reader's range and format errors; an unknown type name
  // or field type with an ArgumentError.
  static std::shared_ptr<const DynamicMessageType> fromFileDescriptorSet(const Bytes& descriptorSet,
                                                                         const std::string& typeName);

  explicit DynamicMessageType(std::string name);

  const std::string& name() const { return name_; }
  const FieldDescriptors& fields() const { return *fields_; }
  // Shared with every message this type decodes.
  std::shared_ptr<const FieldDescriptors> sharedFields() const { return fields_; }
  // Only the types that this type's own fields name. A type that refers to itself holds itself.
  const DynamicMessageType* nestedType(const std::string& fullName) const;
  const std::map<std::string, const DynamicMessageType*>& nestedTypes() const { return nested_; }
  const std::map<std::string, std::map<std::int32_t, std::string>>& enumValues() const { return enums_; }

  // Decodes one message; malformed bytes fail with range, format, argument or unsupported
  // errors (see the decoder for which of them a recording decoder absorbs).
  DynamicMessage decode(const Bytes& bytes) const;

  // Messages nest at most this deep; deeper input fails with a FormatException.
  static constexpr int kMaxNestingDepth = 100;

 private:
  friend class FileDescriptorSetParser;
  DynamicMessage decodeAt(const Bytes& bytes, int depth) const;

  std::string name_;
  std::shared_ptr<FieldDescriptors> fields_;
  std::map<std::string, const DynamicMessageType*> nested_;
  std::map<std::string, std::map<std::int32_t, std::string>> enums_;
};

}  // namespace mcap_visualizer
