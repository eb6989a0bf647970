#pragma once
// Sets of frame indices as text: the compact form an annotator types ("1-3, 7") and reads back,
// and the wording of the scope button ("frames 1–3, 7").
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace annotation_editor {

using FrameIndexSet = std::set<std::int64_t>;

// "" for no frames; runs of consecutive frames as "first-last", joined by ", ".
std::string formatFrameScopeSpec(const FrameIndexSet& frames);
// "no frames", "frame 7" or "frames 1–3, 7" (an en dash inside a run).
std::string describeFrameScope(const FrameIndexSet& frames);

// The frames of a typed scope, or the message that says what is wrong with it.
struct FrameScopeParseResult {
  std::optional<std::string> error;
  std::optional<FrameIndexSet> frames;
};
FrameScopeParseResult parseFrameScopeSpec(std::string_view text, std::optional<std::int64_t> maxFrameIndex = std::nullopt);

}  // namespace annotation_editor
