#pragma once
// Hand-built protobuf wire bytes for tests: descriptors with shapes protoc will not write, and
// messages with broken framing.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace mcap_visualizer::testing {

class Wire {
 public:
  Wire& varint(std::uint64_t v) {
    do {
      std::uint8_t b = v & 0x7F;
      v >>= 7;
      if (v) b |= 0x80;
      bytes.push_back(b);
    } while (v);
    return *this;
  }
  Wire& tag(std::uint64_t field, int wire) { return varint(field << 3 | static_cast<unsigned>(wire)); }
  Wire& raw(std::initializer_list<std::uint8_t> b) {
    bytes.insert(bytes.end(), b);
    return *this;
  }
  Wire& raw(const std::vector<std::uint8_t>& b) {
    bytes.insert(bytes.end(), b.begin(), b.end());
    return *this;
  }
  Wire& field(std::uint64_t number, std::uint64_t value) { return tag(number, 0).varint(value); }
  Wire& field(std::uint64_t number, const std::vector<std::uint8_t>& value) {
    return tag(number, 2).varint(value.size()).raw(value);
  }
  Wire& field(std::uint64_t number, const Wire& value) { return field(number, value.bytes); }
  Wire& field(std::uint64_t number, const std::string& text) {
    return field(number, std::vector<std::uint8_t>(text.begin(), text.end()));
  }
  Wire& field(std::uint64_t number, const char* text) { return field(number, std::string(text)); }

  std::vector<std::uint8_t> bytes;
};

// FieldDescriptorProto: name 1, number 3, label 4, type 5, type_name 6.
inline Wire fieldDesc(const std::string& name, int number, int type, const std::string& typeName = "",
                      int label = 1) {
  Wire w;
  w.field(1, name).field(3, number).field(4, label);
  if (type >= 0) w.field(5, type);
  if (!typeName.empty()) w.field(6, typeName);
  return w;
}

inline Wire messageDesc(const std::string& name, std::initializer_list<Wire> fields,
                        std::initializer_list<Wire> nested = {}, std::initializer_list<Wire> enums = {}) {
  Wire w;
  w.field(1, name);
  for (const auto& f : fields) w.field(2, f);
  for (const auto& n : nested) w.field(3, n);
  for (const auto& e : enums) w.field(4, e);
  return w;
}

inline Wire enumDesc(const std::string& name, std::initializer_list<std::pair<std::string, int>> values) {
  Wire w;
  w.field(1, name);
  for (const auto& [n, v] : values) {
    Wire value;
    value.field(1, n).field(2, static_cast<std::uint64_t>(static_cast<std::int64_t>(v)));
    w.field(2, value);
  }
  return w;
}

inline Wire fileDesc(const std::string& package, std::initializer_list<Wire> messages,
                     std::initializer_list<Wire> enums = {}) {
  Wire w;
  w.field(1, "file.proto");
  if (!package.empty()) w.field(2, package);
  for (const auto& m : messages) w.field(4, m);
  for (const auto& e : enums) w.field(5, e);
  return w;
}

inline std::vector<std::uint8_t> descriptorSet(std::initializer_list<Wire> files) {
  Wire w;
  for (const auto& f : files) w.field(1, f);
  return w.bytes;
}

}  // namespace mcap_visualizer::testing
