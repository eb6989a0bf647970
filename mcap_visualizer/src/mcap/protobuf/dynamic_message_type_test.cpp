#include "mcap_visualizer/src/mcap/protobuf/dynamic_message_type.h"

#include <gtest/gtest.h>

#include "mcap_visualizer/src/mcap/protobuf/dynamic_message.h"
#include "mcap_visualizer/src/mcap/protobuf/testing/relative_names.h"
#include "mcap_visualizer/src/mcap/protobuf/testing/sample_descriptors.h"
#include "mcap_visualizer/src/mcap/protobuf/testing/wire_writer.h"
#include "mcap_visualizer/src/protobuf/protobuf_reader.h"
#include "mcap_visualizer/src/utils/format_errors.h"

namespace mcap_visualizer {
namespace {

using testing::descriptorSet;
using testing::enumDesc;
using testing::fieldDesc;
using testing::fileDesc;
using testing::messageDesc;
using testing::Wire;

std::shared_ptr<const DynamicMessageType> build(const std::vector<std::uint8_t>& set, const std::string& name) {
  return DynamicMessageType::fromFileDescriptorSet(Bytes::copyOf(set), name);
}

std::string buildError(const std::vector<std::uint8_t>& set, const std::string& name) {
  try {
    build(set, name);
  } catch (const ArgumentError& e) {
    return e.what();
  }
  return "no error";
}

// The entries (files) of a descriptor set, in order.
std::vector<std::vector<std::uint8_t>> filesOf(const std::vector<std::uint8_t>& set) {
  std::vector<std::vector<std::uint8_t>> files;
  ProtobufReader reader(Bytes::borrowed(set));
  while (!reader.isAtEnd()) {
    reader.readVarint32();
    files.push_back(reader.readBytes().toVector());
  }
  return files;
}

TEST(DynamicMessageType, BuildsProtocDescriptorSetWithSharedAndRecursiveTypes) {
  auto outer = build(testing::kSampleDescriptorSet, "p.Outer");
  EXPECT_EQ(outer->name(), "p.Outer");
  EXPECT_EQ(outer->fields().size(), 26u);
  EXPECT_EQ(*outer->fields().find(1), (FieldDescriptor{"d", FieldType::double_, false, {}, {}}));
  EXPECT_EQ(*outer->fields().find(20),
            (FieldDescriptor{"inners", FieldType::message, true, "p.Outer.Inner", {}}));
  EXPECT_EQ(*outer->fields().find(14), (FieldDescriptor{"color", FieldType::enum_, false, {}, "p.Color"}));
  // A map field is a repeated entry message.
  EXPECT_EQ(*outer->fields().find(22),
            (FieldDescriptor{"counts", FieldType::message, true, "p.Outer.CountsEntry", {}}));

  // Only the types its own fields name, each one object; the message holds itself.
  std::vector<std::string> nested;
  for (const auto& [name, type] : outer->nestedTypes()) nested.push_back(name);
  EXPECT_EQ(nested, (std::vector<std::string>{"p.Outer", "p.Outer.CountsEntry", "p.Outer.Inner", "q.Stamp"}));
  EXPECT_EQ(outer->nestedType("p.Outer"), outer.get());
  EXPECT_EQ(outer->nestedType("p.Outer.Inner")->fields().find(2)->name, "s");
  EXPECT_EQ(outer->nestedType("q.Stamp")->fields().size(), 2u);

  ASSERT_EQ(outer->enumValues().size(), 2u);
  EXPECT_EQ(outer->enumValues().at("p.Color").at(2), "BLUE");
  EXPECT_EQ(outer->enumValues().at("p.Outer.Mode").at(1), "ON");
}

TEST(DynamicMessageType, ReferencesResolveAcrossFilesInEitherOrder) {
  auto files = filesOf(testing::kSampleDescriptorSet);
  ASSERT_EQ(files.size(), 2u);
  for (bool swap : {false, true}) {
    Wire set;
    set.field(1, files[swap ? 1 : 0]).field(1, files[swap ? 0 : 1]);
    auto outer = build(set.bytes, "p.Outer");
    EXPECT_NE(outer->nestedType("q.Stamp"), nullptr) << swap;
  }
}

TEST(DynamicMessageType, NamesFollowPackagesAndNesting) {
  const auto withPackage = descriptorSet({fileDesc(
      "p", {messageDesc("Outer", {}, {messageDesc("Inner", {})}, {enumDesc("Color", {{"C", 1}})})},
      {enumDesc("Color", {{"RED", 0}})})});
  EXPECT_EQ(buildError(withPackage, ".p.Outer"),
            "Message type \".p.Outer\" not found. Available: p.Outer, p.Outer.Inner");

  const auto noPackage = descriptorSet({fileDesc("", {messageDesc("Outer", {}, {messageDesc("Inner", {})})})});
  EXPECT_EQ(build(noPackage, "Outer.Inner")->name(), "Outer.Inner");

  // Enums register under their full names, found by the fields that name them.
  const auto enums = descriptorSet({fileDesc(
      "p",
      {messageDesc("Outer",
                   {fieldDesc("top", 1, 14, ".p.Color"), fieldDesc("inner", 2, 14, ".p.Outer.Color"),
                    fieldDesc("missing", 3, 14, ".p.Nope")},
                   {}, {enumDesc("Color", {{"C", 1}, {"D", 1}})})},
      {enumDesc("Color", {{"RED", 0}, {"NEG", -3}})})});
  auto outer = build(enums, "p.Outer");
  EXPECT_EQ(outer->enumValues().at("p.Color").at(-3), "NEG");
  EXPECT_EQ(outer->enumValues().at("p.Outer.Color").at(1), "D");  // a later equal number wins
  EXPECT_EQ(outer->enumValues().count("p.Nope"), 0u);
  EXPECT_EQ(outer->fields().find(3)->enumTypeName, "p.Nope");
}

const DynamicMessage& messageOf(const DynamicValue* v) {
  static const DynamicMessage kMissing("missing", {});
  EXPECT_TRUE(v && v->is<DynamicMessagePtr>());
  return v && v->is<DynamicMessagePtr>() ? **v->getIf<DynamicMessagePtr>() : kMissing;
}

std::string textOf(const DynamicValue* v) {
  return v && v->getIf<std::string>() ? *v->getIf<std::string>() : "<not text>";
}

TEST(DynamicMessageType, RelativeTypeNamesFromAnotherLibraryResolveByScope) {
  auto outer = build(testing::kRelativeNamesDescriptorSet, "demo.sub.Outer");
  const auto& fields = outer->fields();
  EXPECT_EQ(fields.find(1)->messageTypeName, "demo.sub.Outer.Inner");  // shadows the package's Inner
  EXPECT_EQ(fields.find(2)->enumTypeName, "demo.sub.Outer.Inner.Level");
  EXPECT_EQ(fields.find(3)->enumTypeName, "demo.sub.Kind");
  EXPECT_EQ(fields.find(4)->messageTypeName, "demo.common.Stamp");
  EXPECT_EQ(fields.find(5)->messageTypeName, "demo.sub.Inner");
  EXPECT_EQ(fields.find(6)->messageTypeName, "demo.sub.Outer.Inner.Leaf");
  EXPECT_EQ(fields.find(7)->messageTypeName, "demo.sub.Outer");

  const DynamicMessage m = outer->decode(Bytes::copyOf(testing::kRelativeNamesOuterMessage));
  const DynamicMessage& inner = messageOf(m["inner"]);
  EXPECT_EQ(textOf(inner["level"]), "HIGH");
  EXPECT_EQ(textOf(messageOf(inner["leaf"])["level"]), "HIGH");  // an enum of the enclosing message
  EXPECT_EQ(textOf(m["level"]), "HIGH");
  EXPECT_EQ(textOf(m["kind"]), "KIND_LIDAR");
  EXPECT_EQ(*messageOf(m["stamp"])["sec"]->getIf<std::int64_t>(), 7);
  EXPECT_EQ(textOf(messageOf(m["top"])["top"]), "pkg");
  ASSERT_TRUE(m["leaves"] && m["leaves"]->is<DynamicList>());
  EXPECT_EQ(m["leaves"]->getIf<DynamicList>()->size(), 2u);
  EXPECT_EQ(textOf(messageOf(m["self"])["kind"]), "KIND_LIDAR");
}

TEST(DynamicMessageType, RelativeNameLookupStopsWhereProtobufStops) {
  // Package a.b; message M { message N {} } and top-level message a.N and enum a.b.E; each row is
  // the name a field of M carries and what it resolves to ("" = nothing, name kept as written).
  struct Case {
    const char* written;
    int type;
    const char* messageName;  // the field's message or enum type name after building
    bool resolves;
  };
  const Case cases[] = {
      {"N", 11, "a.b.M.N", true},       // the innermost scope first
      {"b.M.N", 11, "a.b.M.N", true},   // first component found as a package
      {"a.N", 11, "a.N", true},
      {"E", 14, "a.b.E", true},
      {"M.Missing", 11, "M.Missing", false},  // M found, so the search stops there
      {"b", 11, "b", false},            // a package is not a type
      {"Gone", 11, "Gone", false},
      {".a.b.M.N", 11, "a.b.M.N", true},
  };
  for (const Case& c : cases) {
    Wire file;
    file.field(1, "f.proto").field(2, "a.b");
    file.field(4, messageDesc("M", {fieldDesc("x", 1, c.type, c.written)}, {messageDesc("N", {})}));
    file.field(5, enumDesc("E", {{"ONE", 1}}));
    Wire other;
    other.field(1, "g.proto").field(2, "a").field(4, messageDesc("N", {}));
    Wire set;
    set.field(1, file).field(1, other);
    auto m = build(set.bytes, "a.b.M");
    const FieldDescriptor& f = *m->fields().find(1);
    const std::optional<std::string>& name = c.type == 11 ? f.messageTypeName : f.enumTypeName;
    EXPECT_EQ(name, c.messageName) << c.written;
    const bool found = c.type == 11 ? m->nestedType(*name) != nullptr : m->enumValues().count(*name) > 0;
    EXPECT_EQ(found, c.resolves) << c.written;
  }
}

TEST(DynamicMessageType, FieldTypeAndDescriptorRules) {
  EXPECT_EQ(buildError(descriptorSet({fileDesc("", {messageDesc("M", {fieldDesc("x", 1, 19)})})}), "M"),
            "Unknown field type: 19");
  EXPECT_EQ(buildError(descriptorSet({fileDesc("", {messageDesc("M", {fieldDesc("x", 1, -1)})})}), "M"),
            "Unknown field type: 0");

  // Unknown referenced message: the name is kept, no nested type; the same number twice keeps
  // the later descriptor; fields with unexpected wire types are skipped.
  Wire odd = fieldDesc("odd", 3, 5);
  odd.tag(1, 5).raw({1, 2, 3, 4});  // name field with a fixed32 wire type
  const auto set = descriptorSet({fileDesc(
      "", {messageDesc("M", {fieldDesc("ref", 1, 11, ".Gone"), fieldDesc("a", 2, 5), fieldDesc("b", 2, 9), odd})})});
  auto m = build(set, "M");
  EXPECT_EQ(m->fields().find(1)->messageTypeName, "Gone");
  EXPECT_TRUE(m->nestedTypes().empty());
  EXPECT_EQ(m->fields().find(2)->name, "b");
  EXPECT_EQ(m->fields().find(3)->name, "odd");
}

TEST(DynamicMessageType, MalformedAndHostileDescriptors) {
  auto set = testing::kSampleDescriptorSet;
  set.resize(set.size() - 5);
  EXPECT_THROW(build(set, "p.Outer"), RangeError);
  EXPECT_THROW(build({0x0F}, "x"), ArgumentError);  // wire type 7

  // Nested message descriptors: 100 levels are read, deeper ones refused (full names repeat
  // every enclosing name).
  const auto nestedSet = [](int levels) {
    Wire deep = messageDesc("N", {});
    for (int i = 1; i < levels; ++i) {
      Wire outer;
      outer.field(1, "N").field(3, deep);
      deep = std::move(outer);
    }
    Wire file;
    file.field(4, deep);
    Wire set;
    set.field(1, file);
    return set.bytes;
  };
  EXPECT_EQ(build(nestedSet(100), "N.N.N")->name(), "N.N.N");
  EXPECT_THROW(build(nestedSet(101), "N"), FormatException);

  // A long chain of distinct types builds without deep recursion.
  Wire chainFile;
  const int kChain = 20000;
  for (int i = 0; i < kChain; ++i) {
    chainFile.field(4, messageDesc("T" + std::to_string(i),
                                   {fieldDesc("next", 1, 11, i + 1 < kChain ? "T" + std::to_string(i + 1) : "")}));
  }
  Wire chainSet;
  chainSet.field(1, chainFile);
  const auto head = build(chainSet.bytes, "T0");
  const DynamicMessageType* t = head.get();
  int length = 1;
  while (!t->nestedTypes().empty()) {
    t = t->nestedTypes().begin()->second;
    ++length;
  }
  EXPECT_EQ(length, kChain);
}

}  // namespace
}  // namespace mcap_visualizer
