#include "mcap_ros1/src/message_definition.h"

#include <gtest/gtest.h>

namespace mcap_ros1 {
namespace {

TEST(Ros1MessageDefinition, ConstantsAreSetAside) {
  EXPECT_EQ(*Ros1Constant::parse("uint8 FLAG=1"), (Ros1Constant{"uint8", "FLAG", "1"}));
  EXPECT_FALSE(Ros1Field::parse("uint8 FLAG=1"));
  EXPECT_EQ(*Ros1Field::parse("Foo x=1"), (Ros1Field{"Foo", "x"}));
  EXPECT_FALSE(Ros1Constant::parse("Foo x=1"));
  EXPECT_EQ(*Ros1Constant::parse("string S = a=b"), (Ros1Constant{"string", "S", "a=b"}));
  EXPECT_EQ(Ros1Constant::parse("string S = a=b")->toString(), "Ros1Constant(string S=a=b)");
  EXPECT_EQ(*Ros1Field::parse("float64[9] K # row major"), (Ros1Field{"float64[9]", "K"}));
  EXPECT_EQ(Ros1Field::parse("  std_msgs/Header header  extra")->toString(), "Ros1Field(std_msgs/Header header)");
  for (const char* none : {"", "  ", "# c", "uint8 # c", "=====", "x"}) {
    EXPECT_FALSE(Ros1Field::parse(none)) << none;
    EXPECT_FALSE(Ros1Constant::parse(none)) << none;
  }
}

TEST(Ros1MessageDefinition, ParsesOneSection) {
  EXPECT_EQ(Ros1MessageDefinition::parse("Plain", "").shortName, "Plain");
  EXPECT_EQ(Ros1MessageDefinition::parse("sensor_msgs/Image", "").shortName, "Image");
  EXPECT_EQ(Ros1MessageDefinition::parse("a/b/c", "").shortName, "b");

  const auto def = Ros1MessageDefinition::parse(
      "sensor_msgs/CompressedImage",
      "# comment\nuint8 KIND=3\nHeader header\r\nstring format\nuint8[] data\n"
      "================\nMSG: std_msgs/Header\n");
  EXPECT_EQ(def.toString(), "Ros1MessageDefinition(sensor_msgs/CompressedImage, 4 fields)");
  EXPECT_EQ(def.fields[0], (Ros1Field{"Header", "header"}));
  EXPECT_EQ(def.fields[2], (Ros1Field{"uint8[]", "data"}));
  EXPECT_EQ(def.fields[3], (Ros1Field{"MSG:", "std_msgs/Header"}));
}

}  // namespace
}  // namespace mcap_ros1
