#pragma once
// The point-cloud performance log: off by default; when on, each line is "[pc-perf] HH:MM:SS.mmm
// <message>", printed with the "[Ostrel] " prefix in every build.
#include <QDateTime>
#include <QElapsedTimer>
#include <cstdint>
#include <functional>
#include <string>

#include "ostrel_common/utils/production_print.h"

namespace ostrel_common {

struct PointCloudPerfDebug {
  static bool& enabled() {
    static bool on = false;
    return on;
  }
  static std::int64_t nowUs() {
    static QElapsedTimer timer = [] {
      QElapsedTimer t;
      t.start();
      return t;
    }();
    return timer.nsecsElapsed() / 1000;
  }
  static void log(const std::function<std::string()>& message) {
    if (!enabled()) return;
    const std::string time = QDateTime::currentDateTime().toString("HH:mm:ss.zzz").toStdString();
    productionPrint("[pc-perf] " + time + " " + message());
  }
};

}  // namespace ostrel_common
