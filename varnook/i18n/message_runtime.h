#pragma once
// What the generated members of `S` call: each member hands over its key, its English text and
// its arguments; the current locale's catalogue answers first, the English text otherwise.
#include <QString>

#include <cstddef>
#include <initializer_list>
#include <span>
#include <string_view>

#include "varnook/i18n/message_arg.h"

namespace varnook::i18n::detail {

struct PluralForms;

// One piece of an English text: a literal (arg 0), a 1-based argument position, or, with
// `plural`, the form of those plural forms that the count at that position selects (a plural
// inside a text that is looked up as a whole).
struct Piece {
  int arg;
  std::u16string_view text;
  const PluralForms* plural = nullptr;
};

// A text made of pieces; `pieces == nullptr` marks a form the member does not have.
struct Form {
  const Piece* pieces = nullptr;
  std::size_t size = 0;
};

struct PluralForms {
  Form zero, one, two, few, many, other;
};

struct SelectCase {
  std::u16string_view name;
  Form text;
};

// A member without arguments.
QString plain(std::string_view key, std::u16string_view english);
// A member without parameters whose lookup still receives fixed arguments (the English text
// already holds them).
QString fixedArgs(std::string_view key, std::u16string_view english, std::initializer_list<MessageArg> args);
// A member with arguments.
QString message(std::string_view key, Form english, std::initializer_list<MessageArg> args);
// A plural member; `countArg` is the 1-based position of the count.
QString plural(std::string_view key, int countArg, const PluralForms& english,
               std::initializer_list<MessageArg> args);
// A select member; `choiceArg` is the 1-based position of the choice.
QString select(std::string_view key, int choiceArg, std::span<const SelectCase> english,
               std::initializer_list<MessageArg> args);

}  // namespace varnook::i18n::detail
