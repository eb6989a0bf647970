#pragma once
// The texts a view draws with: those of the nearest localisation scope, else the last loaded
// ones, else English, so a view built outside a scope (tests, detached popups) never fails.
#include "varnook/i18n/generated/l10n.h"

class QObject;

namespace varnook {

const i18n::S& textsFor(const QObject* context);

}  // namespace varnook
