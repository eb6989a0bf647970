// The members of CommonSJx that do more than forward to one key of `S`; the rest are generated
// (generated/common_s_jx.cpp).
#include "varnook/i18n/generated/common_s_jx.h"

#include <QLatin1Char>

#include <cstdint>

#include "varnook/i18n/generated/l10n.h"

namespace varnook::i18n {

namespace {

// [hh:]mm:ss, the hours part (at least two digits) only from one hour on.
QString formatDuration(std::int64_t milliseconds) {
  const bool negative = milliseconds < 0;
  const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(milliseconds)
                                           : static_cast<std::uint64_t>(milliseconds);
  const std::uint64_t totalSeconds = magnitude / 1000;
  const std::uint64_t hours = totalSeconds / 3600;
  const std::uint64_t minutes = (totalSeconds / 60) % 60;
  const std::uint64_t seconds = totalSeconds % 60;
  const auto twoDigits = [](std::uint64_t v) { return QString::number(v).rightJustified(2, QLatin1Char('0')); };
  QString text = negative ? QStringLiteral("-") : QString();
  if (hours > 0) text += twoDigits(hours) + QLatin1Char(':');
  text += twoDigits(minutes) + QLatin1Char(':') + twoDigits(seconds);
  return text;
}

}  // namespace

QString CommonSJx::sessionPausedDialog_timeWorked(const QObject* context, qint64 a1) const {
  return S::of(context).sessionWork_pausePopup_timeWorked(formatDuration(a1));
}

QString CommonSJx::wallet_weeklyBonusCredit(const QObject* context, const QString& a1, const QString& a2) const {
  // The separator is not translated; only the label is.
  static const QString kSeparator = QStringLiteral(" \u00B7 ");
  return S::of(context).coworkerPayouts_listHeader_bonusWeeks() + kSeparator + a1 + kSeparator + a2;
}

QString CommonSJx::taskHistoryPage_numSessions(const QObject* context, qint64 a1) const {
  const S& s = S::of(context);
  return a1 == 1 ? s.taskHistory_numSessions() : s.taskHistory_numSessions_plural(a1);
}

QString CommonSJx::taskHistoryPage_numTasks(const QObject* context, qint64 a1) const {
  const S& s = S::of(context);
  return a1 == 1 ? s.taskHistory_numTasks() : s.taskHistory_numTasks_plural(a1);
}

}  // namespace varnook::i18n
