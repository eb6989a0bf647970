#pragma once
// Loads an image and gives it back once decoded, retrying a failed load up to three times with
// 100 ms between attempts.
#include <QImage>
#include <functional>
#include <string>

#include <qcoro/qcorotask.h>

#include "platform/async/timer_service.h"

namespace ostrel_common {

// `load` decodes the image (throwing on failure); `provider` names it in the console lines.
// At most four attempts; the last failure is printed and rethrown.
QCoro::Task<QImage> precacheAndReturnImage(std::function<QCoro::Task<QImage>()> load, std::string provider,
                                           platform::TimerService& timers = platform::QtTimerService::instance());

}  // namespace ostrel_common
