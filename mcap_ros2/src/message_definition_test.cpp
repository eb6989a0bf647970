#include "mcap_ros2/src/message_definition.h"

#include <gtest/gtest.h>

namespace mcap_ros2 {
namespace {

TEST(Ros2MessageDefinition, ConstantsAndFieldsByLine) {
  auto c = Ros2Constant::parse("int32 X = 5");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->toString(), "Ros2Constant(int32 X=5)");
  EXPECT_FALSE(Ros2Field::parse("int32 X = 5"));

  auto foo = Ros2Field::parse("Foo X = 5");
  ASSERT_TRUE(foo);
  EXPECT_EQ(*foo, (Ros2Field{"Foo", "X", "= 5"}));
  EXPECT_FALSE(Ros2Constant::parse("Foo X = 5"));

  EXPECT_EQ(*Ros2Field::parse("  int32[] data  # samples"), (Ros2Field{"int32[]", "data", std::nullopt}));
  EXPECT_EQ(*Ros2Field::parse("float64 x 1.5"), (Ros2Field{"float64", "x", "1.5"}));
  EXPECT_EQ(*Ros2Field::parse("string s   a   b"), (Ros2Field{"string", "s", "a b"}));
  EXPECT_EQ(Ros2Constant::parse("string GREETING=hello = world")->value, "hello = world");

  for (const char* none : {"", "   ", "# comment", "int32 # only a type", "lonely"}) {
    EXPECT_FALSE(Ros2Field::parse(none)) << none;
    EXPECT_FALSE(Ros2Constant::parse(none)) << none;
  }
}

TEST(Ros2MessageDefinition, SequenceTypesAreNormalised) {
  EXPECT_EQ(Ros2Field::parse("sequence<int32,5> values")->type, "sequence<int32, 5>");
  EXPECT_EQ(Ros2Field::parse("sequence< int32 , 05> values")->type, "sequence<int32, 5>");
  auto plain = Ros2Field::parse("sequence<uint8> data [1, 2]");
  ASSERT_TRUE(plain);
  EXPECT_EQ(*plain, (Ros2Field{"sequence<uint8>", "data", "[1, 2]"}));
  // A bound too large to be an integer is dropped.
  EXPECT_EQ(Ros2Field::parse("sequence<int8, 99999999999999999999999> v")->type, "sequence<int8>");
  // Not the sequence form: read as plain tokens.
  EXPECT_EQ(Ros2Field::parse("sequence<int32,x> v")->type, "sequence<int32,x>");
}

TEST(Ros2MessageDefinition, ShortNamesAndSections) {
  EXPECT_EQ(Ros2MessageDefinition::parse("sensor_msgs/msg/PointCloud2", "").shortName, "PointCloud2");
  EXPECT_EQ(Ros2MessageDefinition::parse("sensor_msgs/PointCloud2", "").shortName, "PointCloud2");
  EXPECT_EQ(Ros2MessageDefinition::parse("a/b/c/d", "").shortName, "c/d");
  EXPECT_EQ(Ros2MessageDefinition::parse("Plain", "").shortName, "Plain");

  const auto def = Ros2MessageDefinition::parse(
      "pkg/msg/Thing",
      "# header comment\nuint8 KIND_A=1\nstd_msgs/Header header\r\nuint32 height\n\nMSG: std_msgs/Header\n");
  EXPECT_EQ(def.toString(), "Ros2MessageDefinition(pkg/msg/Thing, 3 fields)");
  ASSERT_EQ(def.constants.size(), 1u);
  EXPECT_EQ(def.constants[0].value, "1");
  EXPECT_EQ(def.fields[0], (Ros2Field{"std_msgs/Header", "header", std::nullopt}));
  EXPECT_EQ(def.fields[2].type, "MSG:");
}

}  // namespace
}  // namespace mcap_ros2
