#pragma once
// One argument of a message: what a member of `S` passes to the catalogue and writes into its
// English text. Integers, doubles and texts keep their kind so a catalogue can treat them apart;
// an enumeration value carries its type and member names ("Status.active").
#include <QString>
#include <concepts>
#include <cstdint>
#include <string>
#include <variant>

namespace varnook::i18n {

// An enumeration value as messages see it: text form "Type.member".
struct EnumValue {
  QString typeName;
  QString memberName;
  bool operator==(const EnumValue&) const = default;
};

struct NullValue {
  bool operator==(const NullValue&) const = default;
};

class MessageArg {
 public:
  using Value = std::variant<NullValue, bool, std::int64_t, double, QString, EnumValue>;

  MessageArg() = default;
  template <std::integral T>
    requires(!std::same_as<T, bool>)
  MessageArg(T value) : value_(static_cast<std::int64_t>(value)) {}  // NOLINT: implicit on purpose
  template <std::floating_point T>
  MessageArg(T value) : value_(static_cast<double>(value)) {}  // NOLINT
  MessageArg(bool value) : value_(value) {}                     // NOLINT
  MessageArg(QString value) : value_(std::move(value)) {}       // NOLINT
  MessageArg(const char* utf8) : value_(QString::fromUtf8(utf8)) {}               // NOLINT
  MessageArg(const std::string& utf8) : value_(QString::fromStdString(utf8)) {}  // NOLINT
  MessageArg(EnumValue value) : value_(std::move(value)) {}                       // NOLINT
  MessageArg(NullValue value) : value_(value) {}                                  // NOLINT

  const Value& value() const { return value_; }
  bool isText() const { return std::holds_alternative<QString>(value_); }

  // The text written into a message: integers in plain decimal, doubles in the app's one
  // double form ("2.0", "1e-7", "NaN"), texts unchanged, enum values as "Type.member".
  QString textForm() const;

  bool operator==(const MessageArg&) const = default;

 private:
  Value value_;
};

}  // namespace varnook::i18n
