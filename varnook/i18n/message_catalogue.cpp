#include "varnook/i18n/message_catalogue.h"

#include <nlohmann/json.hpp>

#include "varnook/i18n/plural_rules.h"

namespace varnook::i18n {

namespace {

using nlohmann::json;

// Messages take at most a handful of arguments; a larger position is a broken entry.
constexpr int kMaxArgPosition = 16;

QString fromUtf8(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

std::optional<MessageText> parseText(const json& value) {
  if (value.is_string()) return MessageText{TextPiece{0, fromUtf8(value.get<std::string>())}};
  if (!value.is_array()) return std::nullopt;
  MessageText pieces;
  for (const auto& piece : value) {
    if (piece.is_string()) {
      pieces.push_back(TextPiece{0, fromUtf8(piece.get<std::string>())});
    } else if (piece.is_number_integer()) {
      const auto position = piece.get<std::int64_t>();
      if (position < 1 || position > kMaxArgPosition) return std::nullopt;
      pieces.push_back(TextPiece{static_cast<int>(position), {}});
    } else {
      return std::nullopt;
    }
  }
  return pieces;
}

std::optional<int> parsePosition(const json& object, const char* name) {
  const auto it = object.find(name);
  if (it == object.end() || !it->is_number_integer()) return std::nullopt;
  const auto position = it->get<std::int64_t>();
  if (position < 1 || position > kMaxArgPosition) return std::nullopt;
  return static_cast<int>(position);
}

std::optional<CatalogueEntry> parseEntry(const json& value) {
  if (value.is_string()) return CatalogueEntry{fromUtf8(value.get<std::string>())};
  if (value.is_array()) {
    auto text = parseText(value);
    if (!text) return std::nullopt;
    return CatalogueEntry{std::move(*text)};
  }
  if (!value.is_object()) return std::nullopt;
  if (value.contains("plural")) {
    const auto position = parsePosition(value, "plural");
    const auto forms = value.find("forms");
    if (!position || forms == value.end() || !forms->is_object()) return std::nullopt;
    static const char* const kNames[] = {"zero", "one", "two", "few", "many", "other"};
    PluralEntry entry;
    entry.countArg = *position;
    for (const auto& [name, text] : forms->items()) {
      int index = -1;
      for (int i = 0; i < 6; ++i) {
        if (name == kNames[i]) index = i;
      }
      if (index < 0) return std::nullopt;
      auto parsed = parseText(text);
      if (!parsed) return std::nullopt;
      entry.forms[index] = std::move(*parsed);
    }
    if (!entry.forms[static_cast<int>(PluralCategory::other)]) return std::nullopt;
    return CatalogueEntry{std::move(entry)};
  }
  if (value.contains("select")) {
    const auto position = parsePosition(value, "select");
    const auto cases = value.find("cases");
    if (!position || cases == value.end() || !cases->is_object()) return std::nullopt;
    SelectEntry entry;
    entry.choiceArg = *position;
    bool hasOther = false;
    for (const auto& [name, text] : cases->items()) {
      auto parsed = parseText(text);
      if (!parsed) return std::nullopt;
      hasOther = hasOther || name == "other";
      entry.cases.emplace_back(fromUtf8(name), std::move(*parsed));
    }
    // A select must be able to answer every choice.
    if (!hasOther) return std::nullopt;
    return CatalogueEntry{std::move(entry)};
  }
  return std::nullopt;
}

const MessageText* findCase(const SelectEntry& entry, const QString& name) {
  for (const auto& [caseName, text] : entry.cases) {
    if (caseName == name) return &text;
  }
  return nullptr;
}

}  // namespace

MessageCatalogue MessageCatalogue::parse(std::string_view text) {
  json document = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (document.is_discarded()) throw CatalogueFormatError("message catalogue is not valid JSON");
  if (!document.is_object()) throw CatalogueFormatError("message catalogue is not a JSON object");
  MessageCatalogue catalogue;
  for (const auto& [key, value] : document.items()) {
    auto entry = parseEntry(value);
    if (!entry) {
      catalogue.rejected_.push_back(key);
      continue;
    }
    catalogue.entries_.insert_or_assign(key, std::move(*entry));
  }
  return catalogue;
}

const CatalogueEntry* MessageCatalogue::find(std::string_view key) const {
  const auto it = entries_.find(key);
  return it == entries_.end() ? nullptr : &it->second;
}

std::optional<QString> buildText(const MessageText& text, std::span<const MessageArg> args) {
  QString out;
  for (const auto& piece : text) {
    if (piece.arg == 0) {
      out += piece.text;
    } else if (static_cast<std::size_t>(piece.arg) <= args.size()) {
      out += args[piece.arg - 1].textForm();
    } else {
      return std::nullopt;
    }
  }
  return out;
}

double pluralCount(const MessageArg& arg) {
  if (const auto* i = std::get_if<std::int64_t>(&arg.value())) return static_cast<double>(*i);
  if (const auto* d = std::get_if<double>(&arg.value())) return *d;
  return std::nan("");
}

QString selectChoiceText(const MessageArg& arg) {
  if (const auto* s = std::get_if<QString>(&arg.value())) return *s;
  return arg.textForm();
}

QString selectShortName(const MessageArg& arg) {
  const QString text = arg.textForm();
  const auto dot = text.lastIndexOf(QLatin1Char('.'));
  return dot < 0 ? text : text.mid(dot + 1);
}

std::optional<QString> applyEntry(const CatalogueEntry& entry, std::span<const MessageArg> args,
                                  const QString& language) {
  struct Visitor {
    std::span<const MessageArg> args;
    const QString& language;
    std::optional<QString> operator()(const QString& fixed) const { return fixed; }
    std::optional<QString> operator()(const MessageText& text) const { return buildText(text, args); }
    std::optional<QString> operator()(const PluralEntry& plural) const {
      if (static_cast<std::size_t>(plural.countArg) > args.size()) return std::nullopt;
      std::array<bool, 6> present{};
      for (int i = 0; i < 6; ++i) present[i] = plural.forms[i].has_value();
      const auto form = choosePluralForm(pluralCount(args[plural.countArg - 1]), present, language);
      return buildText(*plural.forms[static_cast<int>(form)], args);
    }
    std::optional<QString> operator()(const SelectEntry& select) const {
      if (static_cast<std::size_t>(select.choiceArg) > args.size()) return std::nullopt;
      const MessageArg& choice = args[select.choiceArg - 1];
      const MessageText* text = findCase(select, selectChoiceText(choice));
      if (!text && !choice.isText()) text = findCase(select, selectShortName(choice));
      if (!text) text = findCase(select, QStringLiteral("other"));
      if (!text) return std::nullopt;
      return buildText(*text, args);
    }
  };
  return std::visit(Visitor{args, language}, entry);
}

}  // namespace varnook::i18n
