#pragma once
// The unit texts of duration formatting in the current language: the application's own texts
// for the application form, and the shared packages' texts for the shared form.
#include "ostrel_common/shared/duration_format.h"
#include "varnook/i18n/generated/l10n.h"

class QObject;

namespace varnook {

ostrel_common::AppDurationTexts appDurationTexts(const i18n::S& s);
// The shared packages' texts as answered for `context`.
ostrel_common::DurationUnitTexts sharedDurationTexts(const QObject* context);

}  // namespace varnook
