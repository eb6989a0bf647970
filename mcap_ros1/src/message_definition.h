#pragma once
// ROS 1 message definitions (the "ros1msg" schema text), one section at a time. Parsing never
// fails: lines that are neither a field nor a constant are dropped; constants are recognised and
// set aside.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mcap_ros1 {

struct Ros1Field {
  std::string type;  // the whole token, array brackets included
  std::string name;

  static std::optional<Ros1Field> parse(std::string_view line);
  std::string toString() const;
  bool operator==(const Ros1Field&) const = default;
};

struct Ros1Constant {
  std::string type;
  std::string name;
  std::string value;

  static std::optional<Ros1Constant> parse(std::string_view line);
  std::string toString() const;
  bool operator==(const Ros1Constant&) const = default;
};

struct Ros1MessageDefinition {
  std::string name;
  std::string shortName;
  std::vector<Ros1Field> fields;

  // `text` is one section: a "MSG: " separator line would read as a field.
  static Ros1MessageDefinition parse(std::string name, std::string_view text);
  std::string toString() const;
};

bool isRos1PrimitiveType(std::string_view type);

}  // namespace mcap_ros1
