#pragma once
// The message catalogue of one locale, read from its JSON file. Each key maps to one entry:
//   "text"                                   a fixed text, returned as is (no placeholders);
//   ["Loading ", 1, " of ", 2]               a text builder: literal pieces and 1-based
//                                            argument positions, joined with nothing added;
//   {"plural": 1, "forms": {"one": .., "other": ..}}
//                                            plural forms (zero, one, two, few, many, other)
//                                            chosen by the count at that argument position;
//   {"select": 1, "cases": {"active": .., "other": ..}}
//                                            one text per case of the argument at that position.
// Forms and cases are fixed texts or builders. Braces and quotes inside texts are literal.
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "varnook/i18n/message_arg.h"

namespace varnook::i18n {

// A catalogue file that is not a JSON object of entries.
class CatalogueFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TextPiece {
  int arg = 0;  // 0: literal text; otherwise the 1-based argument position
  QString text;
  bool operator==(const TextPiece&) const = default;
};
using MessageText = std::vector<TextPiece>;

struct PluralEntry {
  int countArg = 1;
  std::array<std::optional<MessageText>, 6> forms;  // indexed by PluralCategory
};

struct SelectEntry {
  int choiceArg = 1;
  std::vector<std::pair<QString, MessageText>> cases;  // always holds "other"
};

using CatalogueEntry = std::variant<QString, MessageText, PluralEntry, SelectEntry>;

class MessageCatalogue {
 public:
  // Reads a catalogue file. Throws CatalogueFormatError when the file is not a JSON object;
  // entries that are malformed are left out and named in `rejectedKeys()`.
  static MessageCatalogue parse(std::string_view json);

  const CatalogueEntry* find(std::string_view key) const;
  std::size_t size() const { return entries_.size(); }
  const std::vector<std::string>& rejectedKeys() const { return rejected_; }

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, CatalogueEntry, Hash, std::equal_to<>> entries_;
  std::vector<std::string> rejected_;
};

// Joins a text builder's pieces with the arguments' text forms; nothing when a piece names an
// argument that was not passed.
std::optional<QString> buildText(const MessageText& text, std::span<const MessageArg> args);

// Applies an entry to the message arguments; plural forms follow `language`'s rules. Nothing
// when the entry does not fit the arguments (the caller then shows the English text).
std::optional<QString> applyEntry(const CatalogueEntry& entry, std::span<const MessageArg> args,
                                  const QString& language);

// A count as plural rules see it; non-numbers count as NaN (category other).
double pluralCount(const MessageArg& arg);

// The choice of a select as a case name: a text as is, anything else by its text form.
QString selectChoiceText(const MessageArg& arg);
// The part of a non-text choice's text form after its last "." (Status.active -> active).
QString selectShortName(const MessageArg& arg);

}  // namespace varnook::i18n
