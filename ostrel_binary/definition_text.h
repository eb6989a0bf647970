#pragma once
// Line handling shared by the text message definitions of recordings (ROS 1 and ROS 2 schemas):
// "#" starts a comment, white space separates tokens.
#include <optional>
#include <string_view>
#include <vector>

namespace ostrel_binary::definition_text {

inline bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::string_view trim(std::string_view s);
std::vector<std::string_view> splitWhitespace(std::string_view s);
// The trimmed line without its comment; none for blank and comment-only lines.
std::optional<std::string_view> prepareLine(std::string_view line);

}  // namespace ostrel_binary::definition_text
