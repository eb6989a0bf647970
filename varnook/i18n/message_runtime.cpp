#include "varnook/i18n/message_runtime.h"

#include <array>
#include <vector>

#include "varnook/i18n/message_catalogue.h"
#include "varnook/i18n/message_lookup.h"
#include "varnook/i18n/plural_rules.h"

namespace varnook::i18n::detail {

namespace {

QString staticText(std::u16string_view text) {
  // English texts live in static storage for the life of the process.
  return QString::fromRawData(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

// The English form that the count at `countArg` selects.
Form chooseEnglish(const PluralForms& english, int countArg, std::span<const MessageArg> args) {
  const std::array<Form, 6> forms = {english.zero, english.one, english.two, english.few, english.many, english.other};
  std::array<bool, 6> present{};
  for (int i = 0; i < 6; ++i) present[i] = forms[i].pieces != nullptr;
  const double count = static_cast<std::size_t>(countArg) <= args.size() ? pluralCount(args[countArg - 1]) : 0.0;
  // These forms are English, so English rules pick among them whatever the current locale:
  // another language's categories would put "1 moment" on a count of 21 or 0.
  return forms[static_cast<int>(choosePluralForm(count, present, QStringLiteral("en")))];
}

QString build(Form form, std::span<const MessageArg> args) {
  QString out;
  for (std::size_t i = 0; i < form.size; ++i) {
    const Piece& piece = form.pieces[i];
    if (piece.plural) {
      out += build(chooseEnglish(*piece.plural, piece.arg, args), args);
    } else if (piece.arg == 0) {
      out += staticText(piece.text);
    } else if (static_cast<std::size_t>(piece.arg) <= args.size()) {
      out += args[piece.arg - 1].textForm();
    }
  }
  return out;
}

std::optional<QString> fromCatalogue(std::string_view key, std::span<const MessageArg> args) {
  const CatalogueEntry* entry = findMessage(key);
  if (!entry) return std::nullopt;
  return applyEntry(*entry, args, currentLanguage());
}

}  // namespace

QString plain(std::string_view key, std::u16string_view english) {
  if (auto text = fromCatalogue(key, {})) return *std::move(text);
  return staticText(english);
}

QString fixedArgs(std::string_view key, std::u16string_view english, std::initializer_list<MessageArg> args) {
  if (auto text = fromCatalogue(key, std::span(args.begin(), args.size()))) return *std::move(text);
  return staticText(english);
}

QString message(std::string_view key, Form english, std::initializer_list<MessageArg> args) {
  const std::span<const MessageArg> list(args.begin(), args.size());
  if (auto text = fromCatalogue(key, list)) return *std::move(text);
  return build(english, list);
}

QString plural(std::string_view key, int countArg, const PluralForms& english,
               std::initializer_list<MessageArg> args) {
  const std::span<const MessageArg> list(args.begin(), args.size());
  if (auto text = fromCatalogue(key, list)) return *std::move(text);
  return build(chooseEnglish(english, countArg, list), list);
}

QString select(std::string_view key, int choiceArg, std::span<const SelectCase> english,
               std::initializer_list<MessageArg> args) {
  const std::span<const MessageArg> list(args.begin(), args.size());
  if (static_cast<std::size_t>(choiceArg) > list.size()) return {};
  const MessageArg& choice = list[choiceArg - 1];
  std::optional<QString> translated;
  if (choice.isText()) {
    translated = fromCatalogue(key, list);
  } else {
    // Catalogues receive an enumeration value by its member name.
    const MessageArg shortName(selectShortName(choice));
    std::vector<MessageArg> replaced(list.begin(), list.end());
    for (auto& arg : replaced) {
      if (arg == choice) arg = shortName;
    }
    translated = fromCatalogue(key, replaced);
  }
  if (translated) return *std::move(translated);

  const auto find = [&english](const QString& name) -> const SelectCase* {
    for (const auto& c : english) {
      if (staticText(c.name) == name) return &c;
    }
    return nullptr;
  };
  const SelectCase* chosen = find(selectChoiceText(choice));
  if (!chosen && !choice.isText()) chosen = find(selectShortName(choice));
  if (!chosen) chosen = find(QStringLiteral("other"));
  // Every select member is generated with an "other" case.
  return chosen ? build(chosen->text, list) : QString();
}

}  // namespace varnook::i18n::detail
