// The static side of `S`: loading a locale and finding the instance of a view tree. The members
// of `S` are generated (generated/l10n_*.cpp).
#include <QObject>

#include <optional>
#include <stdexcept>

#include "varnook/i18n/generated/l10n.h"
#include "varnook/i18n/localization_scope.h"
#include "varnook/i18n/message_lookup.h"

namespace varnook::i18n {

namespace {

std::optional<S>& lastLoadedSlot() {
  static std::optional<S> slot;
  return slot;
}

}  // namespace

void resetLastLoadedForTesting() { lastLoadedSlot().reset(); }

S S::load(const Locale& locale) {
  const QString name = canonicalizedLocale(localeName(locale));
  // A name without a catalogue still loads: its texts are the English ones.
  initializeMessages(name);
  setCurrentLocaleName(name);
  lastLoadedSlot() = S();
  return *lastLoadedSlot();
}

const S& S::lastLoaded() {
  const auto& slot = lastLoadedSlot();
  if (!slot) throw std::logic_error("S.lastLoaded read before the first load of S");
  return *slot;
}

const S* S::maybeOf(const QObject* context) {
  for (const QObject* node = context; node; node = node->parent()) {
    const auto* scope = node->findChild<LocalizationScope*>(QString(), Qt::FindDirectChildrenOnly);
    if (scope && scope->s()) return scope->s();
  }
  return nullptr;
}

const S& S::of(const QObject* context) {
  if (const S* s = maybeOf(context)) return *s;
  throw std::logic_error("S.of() called with a context that has no localisation scope holding S");
}

}  // namespace varnook::i18n
