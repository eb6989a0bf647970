#include "mcap_visualizer/src/mcap/protobuf/dynamic_message.h"

#include <gtest/gtest.h>

#include "mcap_visualizer/src/mcap/protobuf/protobuf_decoder.h"
#include "mcap_visualizer/src/mcap/protobuf/testing/sample_descriptors.h"
#include "mcap_visualizer/src/mcap/protobuf/testing/wire_writer.h"
#include "mcap_visualizer/src/protobuf/protobuf_reader.h"

namespace mcap_visualizer {
namespace {

using testing::descriptorSet;
using testing::enumDesc;
using testing::fieldDesc;
using testing::fileDesc;
using testing::messageDesc;
using testing::Wire;

std::int64_t intOf(const DynamicMessage& m, const std::string& name) {
  const DynamicValue* v = m[name];
  EXPECT_NE(v, nullptr) << name;
  return v && v->getIf<std::int64_t>() ? *v->getIf<std::int64_t>() : -424242;
}

std::vector<std::int64_t> intsOf(const DynamicValue* v) {
  std::vector<std::int64_t> out;
  if (!v || !v->getIf<DynamicList>()) return {-424242};
  for (const auto& e : *v->getIf<DynamicList>()) out.push_back(*e.getIf<std::int64_t>());
  return out;
}

// One type with fields 1 to 8: repeated int32, repeated bytes, int32, enum, message of an
// unknown type, group, repeated fixed32, self-recursive message.
std::shared_ptr<const DynamicMessageType> edgeType() {
  return DynamicMessageType::fromFileDescriptorSet(
      Bytes::copyOf(descriptorSet({fileDesc(
          "",
          {messageDesc("E",
                       {fieldDesc("nums", 1, 5, "", 3), fieldDesc("blobs", 2, 12, "", 3), fieldDesc("one", 3, 5),
                        fieldDesc("mood", 4, 14, ".Mood"), fieldDesc("opaque", 5, 11, ".Elsewhere"),
                        fieldDesc("grp", 6, 10), fieldDesc("words", 7, 7, "", 3), fieldDesc("child", 8, 11, ".E"),
                        fieldDesc("zz", 9, 18, "", 3)})},
          {enumDesc("Mood", {{"HAPPY", 1}})})})),
      "E");
}

DynamicMessage decodeEdge(const Wire& w) { return edgeType()->decode(Bytes::copyOf(w.bytes)); }

TEST(DynamicMessage, DecodesEveryFieldKindOfAProtocMessage) {
  auto type = DynamicMessageType::fromFileDescriptorSet(Bytes::copyOf(testing::kSampleDescriptorSet), "p.Outer");
  const DynamicMessage m = type->decode(Bytes::copyOf(testing::kSampleOuterMessage));
  EXPECT_EQ(m.typeName(), "p.Outer");
  EXPECT_EQ(*m["d"]->getIf<double>(), 1.5);
  EXPECT_EQ(*m["f"]->getIf<double>(), -2.25);
  EXPECT_EQ(intOf(m, "i64"), -5);
  EXPECT_EQ(intOf(m, "u64"), -1);  // 2^64 - 1 in a signed integer
  EXPECT_EQ(intOf(m, "i32"), -7);
  EXPECT_EQ(intOf(m, "f64"), 1234567890123);
  EXPECT_EQ(intOf(m, "f32"), 4000000000);
  EXPECT_EQ(*m["b"]->getIf<bool>(), true);
  EXPECT_EQ(*m["s"]->getIf<std::string>(), "h\xC3\xA9llo");
  EXPECT_EQ(m["by"]->getIf<Bytes>()->toVector(), (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_EQ(intOf(m, "u32"), 4294967295);
  EXPECT_EQ(*m["color"]->getIf<std::string>(), "BLUE");
  EXPECT_EQ(intOf(m, "sf32"), -9);
  EXPECT_EQ(intOf(m, "sf64"), -10);
  EXPECT_EQ(intOf(m, "s32"), -11);
  EXPECT_EQ(intOf(m, "s64"), -12);
  EXPECT_EQ(*m["mode"]->getIf<std::string>(), "ON");
  EXPECT_EQ(intsOf(m["packed"]), (std::vector<std::int64_t>{1, -2, 300}));
  EXPECT_EQ(intsOf(m["zig"]), (std::vector<std::int64_t>{-1, 1, INT64_MIN}));

  const auto& inner = *m["inner"]->getIf<DynamicMessagePtr>();
  EXPECT_EQ(inner->typeName(), "p.Outer.Inner");
  EXPECT_EQ(intOf(*inner, "a"), 3);
  EXPECT_EQ(m["inners"]->getIf<DynamicList>()->size(), 2u);
  const auto& counts = *m["counts"]->getIf<DynamicList>();
  ASSERT_EQ(counts.size(), 2u);
  EXPECT_EQ(*(*counts[1].getIf<DynamicMessagePtr>())->operator[]("key")->getIf<std::string>(), "y");
  const auto& self = *m["self"]->getIf<DynamicMessagePtr>();
  EXPECT_EQ(*(*self->operator[]("self")->getIf<DynamicMessagePtr>())->operator[]("s")->getIf<std::string>(), "deep");
  const auto& stamp = *m["stamp"]->getIf<DynamicMessagePtr>();
  EXPECT_EQ(intOf(*stamp, "nsec"), 42);
  const auto& colors = *m["colors"]->getIf<DynamicList>();
  EXPECT_EQ(*colors[0].getIf<std::string>(), "GREEN");
  const auto& floats = *m["floats"]->getIf<DynamicList>();
  EXPECT_EQ(*floats[1].getIf<double>(), 1.5);

  // Absent fields get no defaults; values keep wire order.
  EXPECT_FALSE(m.hasField("nope"));
  EXPECT_EQ(m["nope"], nullptr);
  EXPECT_EQ(m.values().entries().front().first, "d");
  EXPECT_EQ(&m.descriptors(), &type->fields());
}

TEST(DynamicMessage, RepeatedAndReplacedFields) {
  Wire w;
  w.field(1, Wire().varint(1).varint(2).varint(3));  // packed run of three
  w.field(3, 10).field(1, 4).field(2, "ab").field(1, 5).field(3, 11).field(2, "");
  const DynamicMessage m = decodeEdge(w);
  EXPECT_EQ(intsOf(m["nums"]), (std::vector<std::int64_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(intOf(m, "one"), 11);  // a non-repeated field sent twice keeps the later value
  const auto& blobs = *m["blobs"]->getIf<DynamicList>();
  ASSERT_EQ(blobs.size(), 2u);
  EXPECT_EQ(blobs[0].getIf<Bytes>()->size(), 2u);
  EXPECT_TRUE(blobs[1].getIf<Bytes>()->empty());
  std::vector<std::string> order;
  for (const auto& [name, value] : m.values()) order.push_back(name);
  EXPECT_EQ(order, (std::vector<std::string>{"nums", "one", "blobs"}));

  // Fields outside the type (a group with its contents among them) are dropped.
  Wire outside;
  outside.field(100, 7).tag(101, 3).field(1, 5).tag(102, 3).tag(102, 4).tag(101, 4).field(102, "x");
  EXPECT_TRUE(decodeEdge(outside).values().empty());
}

TEST(DynamicMessage, EnumsUnknownTypesAndDisplay) {
  Wire inner;
  inner.field(3, 1);
  Wire w;
  w.field(4, 1).field(5, std::vector<std::uint8_t>(12, 0xEE)).field(8, inner);
  const DynamicMessage m = decodeEdge(w);
  EXPECT_EQ(*m["mood"]->getIf<std::string>(), "HAPPY");
  EXPECT_EQ(m["opaque"]->getIf<Bytes>()->size(), 12u);
  EXPECT_EQ(m.toString(), "DynamicMessage(E, {mood: HAPPY, opaque: <12 bytes>, child: {one: 1}})");

  Wire unknownEnum;
  unknownEnum.field(4, 7);
  EXPECT_EQ(intOf(decodeEdge(unknownEnum), "mood"), 7);

  LinkedMap<std::string, DynamicValue> values;
  values.set("x", 2.0);
  values.set("l", DynamicList{DynamicValue(std::int64_t{1}), DynamicValue(Bytes::copyOf(std::string("abc"))),
                              DynamicValue(1e-7), DynamicValue(false)});
  const DynamicMessage built("ros.Points", std::move(values));
  EXPECT_TRUE(built.descriptors().empty());
  EXPECT_EQ(built.toString(), "DynamicMessage(ros.Points, {x: 2.0, l: [1, <3 bytes>, 1e-7, false]})");
}

TEST(DynamicMessage, ErrorsAndTheDecodersAbsorbedCases) {
  const ProtobufDecoder decoder({{7, edgeType()}});
  const auto decode = [&](const Wire& w, std::int64_t schema = 7) {
    Message message;
    message.data = Bytes::copyOf(w.bytes);
    return decoder.decode(message, schema);
  };
  EXPECT_FALSE(decode(Wire().field(3, 1), 8));  // no type for the schema
  ASSERT_TRUE(decode(Wire().field(3, 1)));

  // Broken packed runs become "no message".
  EXPECT_FALSE(decode(Wire().field(7, std::vector<std::uint8_t>(6, 0))));       // fixed32 run of 6
  EXPECT_FALSE(decode(Wire().field(1, std::vector<std::uint8_t>{0x01, 0x80})));  // ends in a varint
  EXPECT_FALSE(decode(Wire().field(9, std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                               0xFF, 0xFF, 0x02})));  // tenth byte > 1
  EXPECT_FALSE(decode(Wire().tag(1, 2).varint(50).varint(1)));                   // run longer than the data
  EXPECT_TRUE(decode(Wire().field(9, std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                              0xFF, 0xFF, 0x01})));

  // Everything else reaches the caller.
  try {
    decode(Wire().tag(6, 3).tag(6, 4));
    FAIL();
  } catch (const UnsupportedError& e) {
    EXPECT_STREQ(e.what(), "Groups are deprecated");
  }
  EXPECT_THROW(decode(Wire().tag(3, 0)), FormatException);  // truncated strict varint
  EXPECT_THROW(decode(Wire().tag(7, 5).raw({1, 2})), RangeError);
  EXPECT_THROW(decode(Wire().field(2, "abc").raw({0x12, 0x05, 0x01})), RangeError);
  EXPECT_THROW(decode(Wire().raw({0x1E})), ArgumentError);  // wire type 6
}

TEST(DynamicMessage, NestingDepthIsBounded) {
  const auto nested = [](int levels) {
    Wire w;
    w.field(3, 1);
    for (int i = 1; i < levels; ++i) {
      Wire outer;
      outer.field(8, w);
      w = std::move(outer);
    }
    return w;
  };
  DynamicMessage m = decodeEdge(nested(DynamicMessageType::kMaxNestingDepth));
  int depth = 1;
  for (const DynamicMessage* p = &m; p->hasField("child"); ++depth) {
    p = p->operator[]("child")->getIf<DynamicMessagePtr>()->get();
  }
  EXPECT_EQ(depth, DynamicMessageType::kMaxNestingDepth);
  EXPECT_THROW(decodeEdge(nested(DynamicMessageType::kMaxNestingDepth + 1)), FormatException);
}

}  // namespace
}  // namespace mcap_visualizer
