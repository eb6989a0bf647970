#pragma once
// The localisation scope of a view tree: attached to a root widget, it holds the `S` loaded
// for that tree's locale, which `S::of` finds from any view below.
#include <QObject>

#include <optional>

#include "varnook/i18n/generated/l10n.h"
#include "varnook/i18n/locale.h"

namespace varnook::i18n {

class LocalizationScope : public QObject {
  Q_OBJECT
 public:
  // Attaches to `host`; views at or below `host` find this scope.
  explicit LocalizationScope(QObject* host);

  // Loads `S` for `locale` through AppLocalizationDelegate. A locale that the delegate does
  // not support resolves to the first supported locale (English).
  void setLocale(const Locale& locale);

  const std::optional<Locale>& locale() const { return locale_; }
  const S* s() const { return s_ ? &*s_ : nullptr; }

 private:
  std::optional<Locale> locale_;
  std::optional<S> s_;
};

}  // namespace varnook::i18n
