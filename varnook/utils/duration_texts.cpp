#include "varnook/utils/duration_texts.h"

#include "varnook/i18n/generated/common_s_jx.h"

namespace varnook {

ostrel_common::AppDurationTexts appDurationTexts(const i18n::S& s) {
  ostrel_common::DurationUnitTexts units;
  units.hoursShort = s.common_duration_hoursShort().toStdString();
  units.minutesShort = s.common_duration_minutesShort().toStdString();
  units.secondsShort = s.common_duration_secondsShort().toStdString();
  units.secondsWithFraction = [s](const std::string& seconds, const std::string& fraction) {
    return s.common_duration_secondsWithFraction(QString::fromStdString(seconds), QString::fromStdString(fraction))
        .toStdString();
  };
  return {units};
}

ostrel_common::DurationUnitTexts sharedDurationTexts(const QObject* context) {
  const i18n::CommonSJx texts;
  ostrel_common::DurationUnitTexts units;
  units.hoursShort = texts.common_duration_hoursShort(context).toStdString();
  units.minutesShort = texts.common_duration_minutesShort(context).toStdString();
  units.secondsShort = texts.common_duration_secondsShort(context).toStdString();
  units.secondsWithFraction = [texts, context](const std::string& seconds, const std::string& fraction) {
    return texts.common_duration_secondsWithFraction(context, QString::fromStdString(seconds), QString::fromStdString(fraction))
        .toStdString();
  };
  return units;
}

}  // namespace varnook
