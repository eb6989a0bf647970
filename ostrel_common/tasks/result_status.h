#pragma once
// The review outcome of a task result as the server words it ("pending", "accepted", "rejected",
// "overlooked"), and `reviewed`, which stands for review work in the work statistics and is
// never read from a word.
#include <optional>
#include <string_view>

namespace ostrel_common {

enum class ResultStatus { accepted, overlooked, reviewed, pending, rejected };

struct ResultStatusExtension {
  // Exact, case-sensitive; any other word is logged and gives none (the caller skips the entry).
  static std::optional<ResultStatus> fromString(std::string_view text);
};

}  // namespace ostrel_common
