#include "mcap_visualizer/src/mcap/protobuf/dynamic_message.h"

#include <charconv>
#include <cmath>
#include <map>

#include "mcap_visualizer/src/protobuf/protobuf_reader.h"
#include "mcap_visualizer/src/utils/format_errors.h"

namespace mcap_visualizer {

// ---------------------------------------------------------------- decoding

namespace {

bool isPackable(FieldType type) {
  return type != FieldType::string && type != FieldType::bytes && type != FieldType::message &&
         type != FieldType::group;
}

void validatePackedRun(const Bytes& run, FieldType type) {
  switch (type) {
    case FieldType::double_:
    case FieldType::fixed64:
    case FieldType::sfixed64:
      if (run.size() % 8 != 0) throw ProtobufPackedFieldException();
      return;
    case FieldType::float_:
    case FieldType::fixed32:
    case FieldType::sfixed32:
      if (run.size() % 4 != 0) throw ProtobufPackedFieldException();
      return;
    default:
      break;
  }
  // Varint kinds: each element ends within ten bytes, a tenth byte is 0 or 1, and the run does
  // not stop inside an element.
  std::size_t count = 0;
  for (std::size_t i = 0; i < run.size(); ++i) {
    const std::uint8_t b = run[i];
    ++count;
    if (count == 10 && b > 1) throw ProtobufPackedFieldException();
    if ((b & 0x80) == 0) {
      count = 0;
    } else if (count == 10) {
      throw ProtobufPackedFieldException();
    }
  }
  if (count != 0) throw ProtobufPackedFieldException();
}

// A repeated field's list while a message is being decoded: one list per field number, which
// the by-name map refers to until the message is finished.
struct Slot {
  std::optional<DynamicValue> value;
  std::shared_ptr<DynamicList> list;
};

}  // namespace

class DynamicMessageDecoder {
 public:
  DynamicMessageDecoder(const DynamicMessageType& type, int depth) : type_(type), depth_(depth) {}

  DynamicMessage run(const Bytes& bytes) {
    ProtobufReader reader(bytes);
    std::map<std::int64_t, std::shared_ptr<DynamicList>> lists;
    LinkedMap<std::string, Slot> byName;
    while (!reader.isAtEnd()) {
      const std::int64_t tag = reader.readVarint32();
      const std::int64_t number = tag >> 3;
      const WireType wire = wireTypeFromInt(tag & 7);
      const FieldDescriptor* field = type_.fields().find(number);
      if (!field) {
        reader.skipField(wire);
        continue;
      }
      DynamicValue value = decodeField(reader, wire, *field);
      if (!field->repeated) {
        byName.set(field->name, Slot{std::move(value), nullptr});
        continue;
      }
      auto& list = lists[number];
      if (!list) {
        list = std::make_shared<DynamicList>();
        byName.set(field->name, Slot{std::nullopt, list});
      }
      const bool packedRun = wire == WireType::lengthDelimited && isPackable(field->type);
      if (packedRun) {
        auto& elements = std::get<DynamicList>(value.value);
        if (list->empty()) {
          *list = std::move(elements);
        } else {
          list->reserve(list->size() + elements.size());
          for (auto& e : elements) list->push_back(std::move(e));
        }
      } else {
        list->push_back(std::move(value));
      }
    }
    LinkedMap<std::string, DynamicValue> values;
    for (auto& [name, slot] : byName) {
      // Each list is held by one name only (a later field of the same name replaces it).
      if (slot.list) values.set(name, DynamicValue(std::move(*slot.list)));
      else values.set(name, std::move(*slot.value));
    }
    return DynamicMessage(type_.name(), std::move(values), type_.sharedFields());
  }

 private:
  DynamicValue decodeField(ProtobufReader& reader, WireType wire, const FieldDescriptor& field) {
    if (wire == WireType::lengthDelimited && field.repeated && isPackable(field.type)) {
      return decodePacked(reader, field);
    }
    switch (field.type) {
      case FieldType::double_:
        return reader.readDouble();
      case FieldType::float_:
        return reader.readFloat();
      case FieldType::int64:
      case FieldType::uint64:
        return reader.readVarint64();
      case FieldType::int32:
        return std::int64_t{reader.readInt32()};
      case FieldType::fixed64:
        return reader.readFixed64();
      case FieldType::fixed32:
        return std::int64_t{reader.readFixed32()};
      case FieldType::bool_:
        return reader.readVarint32() != 0;
      case FieldType::string:
        return reader.readString();
      case FieldType::group:
        throw UnsupportedError("Groups are deprecated");
      case FieldType::message:
        return decodeMessage(reader, field);
      case FieldType::bytes:
        return reader.readBytes();
      case FieldType::uint32:
        return reader.readVarint32();
      case FieldType::enum_:
        return decodeEnum(reader.readInt32(), field);
      case FieldType::sfixed32:
        return std::int64_t{reader.readSfixed32()};
      case FieldType::sfixed64:
        return reader.readSfixed64();
      case FieldType::sint32:
        return std::int64_t{reader.readSignedVarint32()};
      case FieldType::sint64:
        return reader.readSignedVarint64();
    }
    throw StateError("Unhandled " + fieldTypeText(field.type));
  }

  DynamicValue decodeMessage(ProtobufReader& reader, const FieldDescriptor& field) {
    Bytes bytes = reader.readBytes();
    const DynamicMessageType* nested =
        field.messageTypeName ? type_.nestedType(*field.messageTypeName) : nullptr;
    if (!nested) return bytes;
    if (depth_ + 1 >= DynamicMessageType::kMaxNestingDepth) {
      throw FormatException("Protobuf message nesting exceeds " +
                            std::to_string(DynamicMessageType::kMaxNestingDepth) + " levels");
    }
    return std::make_shared<const DynamicMessage>(DynamicMessageDecoder(*nested, depth_ + 1).run(bytes));
  }

  DynamicValue decodeEnum(std::int32_t number, const FieldDescriptor& field) const {
    if (field.enumTypeName) {
      auto names = type_.enumValues().find(*field.enumTypeName);
      if (names != type_.enumValues().end()) {
        auto name = names->second.find(number);
        if (name != names->second.end()) return name->second;
      }
    }
    return std::int64_t{number};
  }

  DynamicValue decodePacked(ProtobufReader& outer, const FieldDescriptor& field) {
    const Bytes run = outer.readPackedBytes();
    validatePackedRun(run, field.type);
    ProtobufReader reader(run);
    DynamicList out;
    switch (field.type) {
      case FieldType::double_:
      case FieldType::fixed64:
      case FieldType::sfixed64:
        out.reserve(run.size() / 8);
        break;
      case FieldType::float_:
      case FieldType::fixed32:
      case FieldType::sfixed32:
        out.reserve(run.size() / 4);
        break;
      default:
        break;
    }
    while (!reader.isAtEnd()) {
      switch (field.type) {
        case FieldType::double_:
          out.emplace_back(reader.readDouble());
          break;
        case FieldType::float_:
          out.emplace_back(reader.readFloat());
          break;
        case FieldType::int64:
        case FieldType::uint64:
          out.emplace_back(reader.readVarint64());
          break;
        case FieldType::int32:
          out.emplace_back(std::int64_t{reader.readInt32()});
          break;
        case FieldType::fixed64:
        case FieldType::sfixed64:
          out.emplace_back(reader.readFixed64());
          break;
        case FieldType::fixed32:
          out.emplace_back(std::int64_t{reader.readFixed32()});
          break;
        case FieldType::sfixed32:
          out.emplace_back(std::int64_t{reader.readSfixed32()});
          break;
        case FieldType::bool_:
          out.emplace_back(reader.readVarint32() != 0);
          break;
        case FieldType::uint32:
          out.emplace_back(reader.readVarint32());
          break;
        case FieldType::enum_:
          out.push_back(decodeEnum(reader.readInt32(), field));
          break;
        case FieldType::sint32:
          out.emplace_back(std::int64_t{reader.readSignedVarint32()});
          break;
        case FieldType::sint64:
          out.emplace_back(reader.readSignedVarint64());
          break;
        default:
          throw StateError("Cannot pack " + fieldTypeText(field.type));
      }
    }
    return out;
  }

  const DynamicMessageType& type_;
  int depth_;
};

DynamicMessage DynamicMessageType::decode(const Bytes& bytes) const { return decodeAt(bytes, 0); }

DynamicMessage DynamicMessageType::decodeAt(const Bytes& bytes, int depth) const {
  return DynamicMessageDecoder(*this, depth).run(bytes);
}

// ---------------------------------------------------------------- the message

DynamicMessage::DynamicMessage(std::string typeName, LinkedMap<std::string, DynamicValue> values,
                               std::shared_ptr<const FieldDescriptors> descriptors)
    : typeName_(std::move(typeName)), values_(std::move(values)), descriptors_(std::move(descriptors)) {}

const FieldDescriptors& DynamicMessage::descriptors() const {
  static const FieldDescriptors kEmpty;
  return descriptors_ ? *descriptors_ : kEmpty;
}

namespace {

PlainValue toPlain(const DynamicValue& value) {
  return std::visit(
      [](const auto& v) -> PlainValue {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, Bytes>) {
          return PlainValue{"<" + std::to_string(v.size()) + " bytes>"};
        } else if constexpr (std::is_same_v<T, DynamicMessagePtr>) {
          return PlainValue{v ? v->toMap() : PlainMap{}};
        } else if constexpr (std::is_same_v<T, DynamicList>) {
          std::vector<PlainValue> out;
          out.reserve(v.size());
          for (const auto& e : v) out.push_back(toPlain(e));
          return PlainValue{std::move(out)};
        } else {
          return PlainValue{v};
        }
      },
      value.value);
}

std::string doubleText(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  char buf[64];
  const double magnitude = std::fabs(v);
  std::to_chars_result r;
  if (magnitude != 0 && (magnitude < 1e-6 || magnitude >= 1e21)) {
    r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  } else {
    r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  }
  std::string text(buf, r.ptr);
  if (auto e = text.find('e'); e != std::string::npos) {
    // 1e-07 -> 1e-7, 1e+21 stays signed.
    std::string mantissa = text.substr(0, e);
    std::string exponent = text.substr(e + 1);
    const char sign = exponent[0];
    std::size_t digits = 1;
    while (digits + 1 < exponent.size() && exponent[digits] == '0') ++digits;
    return mantissa + "e" + sign + exponent.substr(digits);
  }
  if (text.find('.') == std::string::npos) text += ".0";
  return text;
}

}  // namespace

std::string plainText(const PlainMap& map) {
  std::string out = "{";
  for (std::size_t i = 0; i < map.size(); ++i) {
    if (i) out += ", ";
    out += map.keys[i] + ": " + plainText(map.values[i]);
  }
  return out + "}";
}

std::string plainText(const PlainValue& value) {
  return std::visit(
      [](const auto& v) -> std::string {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, double>) {
          return doubleText(v);
        } else if constexpr (std::is_same_v<T, std::int64_t>) {
          return std::to_string(v);
        } else if constexpr (std::is_same_v<T, bool>) {
          return v ? "true" : "false";
        } else if constexpr (std::is_same_v<T, std::string>) {
          return v;
        } else if constexpr (std::is_same_v<T, PlainMap>) {
          return plainText(v);
        } else {
          std::string out = "[";
          for (std::size_t i = 0; i < v.size(); ++i) {
            if (i) out += ", ";
            out += plainText(v[i]);
          }
          return out + "]";
        }
      },
      value.value);
}

PlainMap DynamicMessage::toMap() const {
  PlainMap out;
  out.keys.reserve(values_.size());
  out.values.reserve(values_.size());
  for (const auto& [name, value] : values_) {
    out.keys.push_back(name);
    out.values.push_back(toPlain(value));
  }
  return out;
}

std::string DynamicMessage::toString() const {
  return "DynamicMessage(" + typeName_ + ", " + plainText(toMap()) + ")";
}

}  // namespace mcap_visualizer
