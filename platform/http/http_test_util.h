#pragma once
// Drives a coroutine to completion from an HTTP test, with a time-out (tests never hang).
#include "platform/testing/qt_test_env.h"
#include "platform/testing/task_runner.h"

namespace platform::http::test {

using platform::testing::capture;
using platform::testing::Outcome;
using platform::testing::run;

}  // namespace platform::http::test
