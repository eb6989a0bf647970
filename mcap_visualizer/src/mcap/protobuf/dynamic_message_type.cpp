#include "mcap_visualizer/src/mcap/protobuf/dynamic_message_type.h"

#include <set>
#include <utility>
#include <vector>

#include "mcap_visualizer/src/protobuf/protobuf_reader.h"
#include "mcap_visualizer/src/utils/format_errors.h"
#include "mcap_visualizer/src/utils/utf8_scalar.h"

namespace mcap_visualizer {

std::optional<FieldType> fieldTypeFromNumber(std::int64_t number) {
  if (number < 1 || number > 18) return std::nullopt;
  return static_cast<FieldType>(number);
}

std::string fieldTypeText(FieldType type) {
  static const char* const kNames[] = {"double_", "float_",  "int64",    "uint64",   "int32",  "fixed64",
                                       "fixed32", "bool_",   "string",   "group",    "message", "bytes",
                                       "uint32",  "enum_",   "sfixed32", "sfixed64", "sint32", "sint64"};
  return std::string("FieldType.") + kNames[static_cast<int>(type) - 1];
}

DynamicMessageType::DynamicMessageType(std::string name)
    : name_(std::move(name)), fields_(std::make_shared<FieldDescriptors>()) {}

const DynamicMessageType* DynamicMessageType::nestedType(const std::string& fullName) const {
  auto it = nested_.find(fullName);
  return it == nested_.end() ? nullptr : it->second;
}

namespace {

struct FieldDesc {
  std::string name;
  std::int64_t number = 0;
  std::int64_t label = 0;
  std::int64_t type = 0;
  std::string typeName;
  bool packed = false;
};

struct MessageDesc {
  std::string name;
  std::vector<FieldDesc> fields;
};

struct EnumDesc {
  std::string name;
  std::map<std::int32_t, std::string> values;
};

// Owns every type built from one descriptor set; the types point at each other by address, so
// recursive types need no reference cycles. Callers hold types through aliasing pointers that
// keep the whole registry alive.
struct TypeRegistry {
  std::vector<std::unique_ptr<DynamicMessageType>> types;
};

// Runs `onField(number, wireType, reader)` for each field of one descriptor level; the callback
// answers whether it consumed the value, and unconsumed values are skipped.
template <class F>
void forEachField(const Bytes& bytes, F&& onField) {
  ProtobufReader reader(bytes);
  while (!reader.isAtEnd()) {
    const std::int64_t tag = reader.readVarint32();
    const std::int64_t number = tag >> 3;
    const WireType wireType = wireTypeFromInt(tag & 7);
    if (!onField(number, wireType, reader)) reader.skipField(wireType);
  }
}

Bytes readDelimited(ProtobufReader& reader) {
  return reader.readRawBytes(static_cast<std::uint64_t>(reader.readVarint32()));
}

std::string readText(ProtobufReader& reader) { return decodeUtf8Scalar(readDelimited(reader).span()); }

std::string joinName(const std::string& prefix, const std::string& name) {
  return prefix.empty() ? name : prefix + "." + name;
}

}  // namespace

class FileDescriptorSetParser {
 public:
  explicit FileDescriptorSetParser(Bytes bytes) : bytes_(std::move(bytes)) {}

  void parse() {
    forEachField(bytes_, [&](std::int64_t number, WireType wire, ProtobufReader& reader) {
      if (number != 1 || wire != WireType::lengthDelimited) return false;
      parseFile(readDelimited(reader));
      return true;
    });
  }

  std::shared_ptr<const DynamicMessageType> buildType(const std::string& typeName) {
    const MessageDesc* desc = messages_.find(typeName);
    if (!desc) {
      std::string available;
      for (const auto& [name, unused] : messages_) {
        if (!available.empty()) available += ", ";
        available += name;
      }
      throw ArgumentError("Message type \"" + typeName + "\" not found. Available: " + available);
    }
    const DynamicMessageType* type = build(typeName, *desc);
    return std::shared_ptr<const DynamicMessageType>(registry_, type);
  }

 private:
  void parseFile(const Bytes& bytes) {
    std::string package;
    std::vector<Bytes> messages;
    std::vector<Bytes> enums;
    forEachField(bytes, [&](std::int64_t number, WireType wire, ProtobufReader& reader) {
      if (wire != WireType::lengthDelimited) return false;
      if (number == 2) package = readText(reader);
      else if (number == 4) messages.push_back(readDelimited(reader));
      else if (number == 5) enums.push_back(readDelimited(reader));
      else return false;
      return true;
    });
    for (std::size_t dot = package.find('.'); !package.empty(); dot = package.find('.', dot + 1)) {
      packages_.insert(package.substr(0, dot));
      if (dot == std::string::npos) break;
    }
    for (const Bytes& m : messages) parseMessageTree(m, package);
    for (const Bytes& e : enums) {
      EnumDesc desc = parseEnum(e);
      const std::string fullName = joinName(package, desc.name);
      enums_.set(fullName, std::move(desc));
    }
  }

  struct ParsedMessage {
    std::string fullName;
    std::vector<Bytes> nestedMessages;
    std::vector<Bytes> nestedEnums;
    std::size_t next = 0;
  };

  // Full names repeat every enclosing name, so unbounded nesting would let a small descriptor
  // spell out names quadratic in its size.
  static constexpr std::size_t kMaxNesting = 100;

  // Registers the message, then its nested messages depth first, then its nested enums: the
  // order a recursive descent gives, kept on an explicit stack so that deeply nested hostile
  // descriptors cannot exhaust the call stack.
  void parseMessageTree(const Bytes& bytes, const std::string& prefix) {
    std::vector<ParsedMessage> stack;
    stack.push_back(parseMessage(bytes, prefix));
    while (!stack.empty()) {
      ParsedMessage& top = stack.back();
      if (top.next < top.nestedMessages.size()) {
        const Bytes nested = top.nestedMessages[top.next++];
        const std::string parent = top.fullName;
        if (stack.size() >= kMaxNesting) {
          throw FormatException("Protobuf descriptor nesting exceeds " + std::to_string(kMaxNesting) +
                                " levels");
        }
        stack.push_back(parseMessage(nested, parent));  // invalidates `top`
        continue;
      }
      for (const Bytes& e : top.nestedEnums) {
        EnumDesc desc = parseEnum(e);
        const std::string fullName = top.fullName + "." + desc.name;
        enums_.set(fullName, std::move(desc));
      }
      stack.pop_back();
    }
  }

  ParsedMessage parseMessage(const Bytes& bytes, const std::string& prefix) {
    MessageDesc desc;
    ParsedMessage parsed;
    forEachField(bytes, [&](std::int64_t number, WireType wire, ProtobufReader& reader) {
      if (wire != WireType::lengthDelimited) return false;
      if (number == 1) desc.name = readText(reader);
      else if (number == 2) desc.fields.push_back(parseField(readDelimited(reader)));
      else if (number == 3) parsed.nestedMessages.push_back(readDelimited(reader));
      else if (number == 4) parsed.nestedEnums.push_back(readDelimited(reader));
      else return false;
      return true;
    });
    parsed.fullName = joinName(prefix, desc.name);
    messages_.set(parsed.fullName, std::move(desc));
    return parsed;
  }

  EnumDesc parseEnum(const Bytes& bytes) {
    EnumDesc desc;
    forEachField(bytes, [&](std::int64_t number, WireType wire, ProtobufReader& reader) {
      if (number == 1 && wire == WireType::lengthDelimited) {
        desc.name = readText(reader);
        return true;
      }
      if (number == 2 && wire == WireType::lengthDelimited) {
        std::string valueName;
        std::int32_t valueNumber = 0;
        forEachField(readDelimited(reader), [&](std::int64_t n, WireType w, ProtobufReader& r) {
          if (n == 1 && w == WireType::lengthDelimited) valueName = readText(r);
          else if (n == 2 && w == WireType::varint) valueNumber = r.readInt32();
          else return false;
          return true;
        });
        desc.values[valueNumber] = std::move(valueName);
        return true;
      }
      return false;
    });
    return desc;
  }

  FieldDesc parseField(const Bytes& bytes) {
    FieldDesc field;
    forEachField(bytes, [&](std::int64_t number, WireType wire, ProtobufReader& reader) {
      if (wire == WireType::lengthDelimited) {
        if (number == 1) {
          field.name = readText(reader);
        } else if (number == 6) {
          field.typeName = readText(reader);  // resolved against its scope when the type is built
        } else if (number == 8) {
          field.packed = readPackedOption(readDelimited(reader));
        } else {
          return false;
        }
        return true;
      }
      if (wire == WireType::varint) {
        if (number == 3) field.number = reader.readVarint32();
        else if (number == 4) field.label = reader.readVarint32();
        else if (number == 5) field.type = reader.readVarint32();
        else return false;
        return true;
      }
      return false;
    });
    return field;
  }

  static bool readPackedOption(const Bytes& options) {
    ProtobufReader reader(options);
    while (!reader.isAtEnd()) {
      const std::int64_t tag = reader.readVarint32();
      const WireType wire = wireTypeFromInt(tag & 7);
      if ((tag >> 3) == 2 && wire == WireType::varint) return reader.readVarint32() != 0;
      reader.skipField(wire);
    }
    return false;
  }

  // Where a field's type name points, as protoc resolves it: a leading "." makes it a full name;
  // otherwise the first component is looked up in the field's message, then each enclosing scope
  // outwards (messages, then packages), then the root. Once the first component names a scope,
  // the rest must be inside it. Empty when the name resolves to nothing.
  std::optional<std::string> resolveTypeName(const std::string& typeName, const std::string& scope) const {
    if (!typeName.empty() && typeName.front() == '.') {
      std::string full = typeName.substr(1);
      if (isType(full)) return full;
      return std::nullopt;
    }
    const std::size_t firstDot = typeName.find('.');
    const std::string first = typeName.substr(0, firstDot);
    std::string enclosing = scope;
    while (true) {
      const std::string candidate = joinName(enclosing, first);
      if (firstDot != std::string::npos) {
        if (isType(candidate) || packages_.count(candidate)) {
          std::string full = candidate + typeName.substr(firstDot);
          if (isType(full)) return full;
          return std::nullopt;
        }
      } else if (isType(candidate)) {
        return candidate;
      }
      if (enclosing.empty()) return std::nullopt;
      const std::size_t dot = enclosing.rfind('.');
      enclosing = dot == std::string::npos ? "" : enclosing.substr(0, dot);
    }
  }

  bool isType(const std::string& fullName) const {
    return messages_.find(fullName) != nullptr || enums_.find(fullName) != nullptr;
  }

  struct BuildFrame {
    DynamicMessageType* type;
    const MessageDesc* desc;
    std::size_t next = 0;
  };

  DynamicMessageType* createType(const std::string& name) {
    registry_->types.push_back(std::make_unique<DynamicMessageType>(name));
    DynamicMessageType* type = registry_->types.back().get();
    built_.set(name, type);
    return type;
  }

  // Builds a type and, depth first, every type its fields name. A type is recorded before its
  // fields are looked at, so recursive types end; the explicit stack keeps long chains of
  // distinct types off the call stack.
  const DynamicMessageType* build(const std::string& name, const MessageDesc& desc) {
    if (DynamicMessageType* const* done = built_.find(name)) return *done;
    std::vector<BuildFrame> stack;
    DynamicMessageType* root = createType(name);
    stack.push_back({root, &desc});
    while (!stack.empty()) {
      BuildFrame& frame = stack.back();
      if (frame.next >= frame.desc->fields.size()) {
        stack.pop_back();
        continue;
      }
      const FieldDesc& f = frame.desc->fields[frame.next++];
      DynamicMessageType* type = frame.type;
      const std::optional<FieldType> fieldType = fieldTypeFromNumber(f.type);
      if (!fieldType) throw ArgumentError("Unknown field type: " + std::to_string(f.type));
      FieldDescriptor descriptor;
      descriptor.name = f.name;
      descriptor.type = *fieldType;
      descriptor.repeated = f.label == 3;
      std::optional<BuildFrame> child;
      const bool named = !f.typeName.empty() && f.typeName != ".";
      const bool refersToType = *fieldType == FieldType::message || *fieldType == FieldType::enum_;
      // A name that resolves to nothing is kept as written, without a leading dot.
      const std::optional<std::string> resolved =
          named && refersToType ? resolveTypeName(f.typeName, type->name()) : std::nullopt;
      const std::string typeName =
          resolved ? *resolved : (named && f.typeName.front() == '.' ? f.typeName.substr(1) : f.typeName);
      if (*fieldType == FieldType::message && named) {
        descriptor.messageTypeName = typeName;
        const MessageDesc* nestedDesc = resolved ? messages_.find(typeName) : nullptr;
        if (nestedDesc && !type->nested_.count(typeName)) {
          if (DynamicMessageType* const* done = built_.find(typeName)) {
            type->nested_[typeName] = *done;
          } else {
            DynamicMessageType* nested = createType(typeName);
            type->nested_[typeName] = nested;
            child = BuildFrame{nested, nestedDesc};
          }
        }
      } else if (*fieldType == FieldType::enum_ && named) {
        descriptor.enumTypeName = typeName;
        if (const EnumDesc* e = resolved ? enums_.find(typeName) : nullptr) type->enums_[typeName] = e->values;
      }
      type->fields_->set(f.number, std::move(descriptor));
      if (child) stack.push_back(*child);  // invalidates `frame`
    }
    return root;
  }

  Bytes bytes_;
  LinkedMap<std::string, MessageDesc> messages_;
  LinkedMap<std::string, EnumDesc> enums_;
  LinkedMap<std::string, DynamicMessageType*> built_;
  std::set<std::string> packages_;  // every package and each of its leading parts
  std::shared_ptr<TypeRegistry> registry_ = std::make_shared<TypeRegistry>();
};

std::shared_ptr<const DynamicMessageType> DynamicMessageType::fromFileDescriptorSet(
    const Bytes& descriptorSet, const std::string& typeName) {
  FileDescriptorSetParser parser(descriptorSet);
  parser.parse();
  return parser.buildType(typeName);
}

}  // namespace mcap_visualizer
