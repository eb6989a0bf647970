#pragma once
// ROS 2 message definitions (the "ros2msg" schema text), one section at a time. Parsing never
// fails: lines that are neither a field nor a constant are dropped.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mcap_ros2 {

struct Ros2Field {
  std::string type;  // as written, or the normalised "sequence<T[, N]>" form
  std::string name;
  std::optional<std::string> defaultValue;

  static std::optional<Ros2Field> parse(std::string_view line);
  std::string toString() const;
  bool operator==(const Ros2Field&) const = default;
};

struct Ros2Constant {
  std::string type;
  std::string name;
  std::string value;

  static std::optional<Ros2Constant> parse(std::string_view line);
  std::string toString() const;
  bool operator==(const Ros2Constant&) const = default;
};

struct Ros2MessageDefinition {
  std::string name;
  std::string shortName;
  std::vector<Ros2Field> fields;
  std::vector<Ros2Constant> constants;

  // `text` is one section of a schema: a "MSG: " separator line would read as a field.
  static Ros2MessageDefinition parse(std::string name, std::string_view text);
  std::string toString() const;
};

bool isRos2PrimitiveType(std::string_view type);

}  // namespace mcap_ros2
