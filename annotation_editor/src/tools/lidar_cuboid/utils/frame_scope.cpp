#include "annotation_editor/src/tools/lidar_cuboid/utils/frame_scope.h"

#include <cctype>
#include <charconv>
#include <utility>
#include <vector>

namespace annotation_editor {

namespace {

using Run = std::pair<std::int64_t, std::int64_t>;

std::vector<Run> consecutiveRuns(const FrameIndexSet& frames) {
  std::vector<Run> runs;
  for (const auto frame : frames) {
    if (!runs.empty() && runs.back().second + 1 == frame) {
      runs.back().second = frame;
    } else {
      runs.emplace_back(frame, frame);
    }
  }
  return runs;
}

std::string joinRuns(const FrameIndexSet& frames, std::string_view dash) {
  std::string out;
  for (const auto& [first, last] : consecutiveRuns(frames)) {
    if (!out.empty()) out += ", ";
    out += std::to_string(first);
    if (last != first) {
      out += dash;
      out += std::to_string(last);
    }
  }
  return out;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

bool allDigits(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// A whole-text integer, optionally signed; none when it does not fit 64 bits.
std::optional<std::int64_t> parseInteger(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  const std::string_view digits = !text.empty() && text.front() == '-' ? text.substr(1) : text;
  if (!allDigits(digits)) return std::nullopt;
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

const char* const kUseNumbers = "Use numbers, ranges, or a list (e.g. 1, 3-6, 9)";

}  // namespace

std::string formatFrameScopeSpec(const FrameIndexSet& frames) { return joinRuns(frames, "-"); }

std::string describeFrameScope(const FrameIndexSet& frames) {
  if (frames.empty()) return "no frames";
  if (frames.size() == 1) return "frame " + std::to_string(*frames.begin());
  return "frames " + joinRuns(frames, "\u2013");
}

FrameScopeParseResult parseFrameScopeSpec(std::string_view text, std::optional<std::int64_t> maxFrameIndex) {
  text = trimmed(text);
  if (text.empty()) return {"Enter a frame number, range, or list", std::nullopt};
  auto outOfRange = [&maxFrameIndex](std::int64_t frame) -> std::optional<std::string> {
    if (frame < 0) return "Frame must be 0 or greater";
    if (maxFrameIndex && frame > *maxFrameIndex) return "Frame must be between 0 and " + std::to_string(*maxFrameIndex);
    return std::nullopt;
  };
  std::vector<Run> items;
  while (true) {
    const auto comma = text.find(',');
    const auto item = trimmed(text.substr(0, comma));
    if (!item.empty()) {
      if (const auto single = parseInteger(item)) {
        if (auto error = outOfRange(*single)) return {std::move(error), std::nullopt};
        items.emplace_back(*single, *single);
      } else {
        const auto hyphen = item.find('-');
        const auto from = hyphen == std::string_view::npos ? std::nullopt : parseInteger(trimmed(item.substr(0, hyphen)));
        const auto to = hyphen == std::string_view::npos ? std::nullopt : parseInteger(trimmed(item.substr(hyphen + 1)));
        if (!from || !to || !allDigits(trimmed(item.substr(0, hyphen))) || !allDigits(trimmed(item.substr(hyphen + 1)))) {
          return {kUseNumbers, std::nullopt};
        }
        if (*from > *to) return {"Start frame must be less than or equal to end frame", std::nullopt};
        if (auto error = outOfRange(*to)) return {std::move(error), std::nullopt};
        items.emplace_back(*from, *to);
      }
    }
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  FrameIndexSet frames;
  for (const auto& [first, last] : items) {
    for (auto frame = first;; ++frame) {  // stops at `last` itself, so the largest index cannot overflow
      frames.insert(frame);
      if (frame == last) break;
    }
  }
  return {std::nullopt, std::move(frames)};
}

}  // namespace annotation_editor
