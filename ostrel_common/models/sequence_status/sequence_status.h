#pragma once
// A sequence's production status: the server's id, the label users see, its place in the
// workflow and whether it ends it. Ids the client knows get their label, order and badge colour
// from the built-in table; others get a readable label made from the id.
#include <cstdint>
#include <optional>
#include <string>

namespace ostrel_common {

struct SequenceStatus {
  std::string id;
  std::string label;
  // Absent sorts last.
  std::optional<std::int64_t> order;
  bool isTerminal = false;

  struct FromIdArgs {
    std::optional<std::string> label{};
    std::optional<std::int64_t> order{};
    std::optional<bool> isTerminal{};
  };
  // The built-in status itself when the id is built in and nothing is given; otherwise each
  // value from the arguments, else the table, else the humanised id / absent / false.
  static SequenceStatus fromId(const std::string& id, const FromIdArgs& args);
  static SequenceStatus fromId(const std::string& id) { return fromId(id, FromIdArgs{}); }
  // The built-in status of the id, if it is one.
  static const SequenceStatus* builtIn(const std::string& id);

  bool hasSameId(const SequenceStatus& other) const { return id == other.id; }
  // Opaque ARGB badge colour; the saturated flag wins over the dark flag.
  std::uint32_t color(bool dark, bool saturated) const;

  bool operator==(const SequenceStatus&) const = default;
};

// "Ready For Lidar QC" from "ready_for_lidar_qc"; "Unknown Status" when nothing is left.
std::string humanizeSequenceStatusId(const std::string& id);

}  // namespace ostrel_common
