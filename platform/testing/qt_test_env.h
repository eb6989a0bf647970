#pragma once
// Event-loop helpers for tests that drive Qt and coroutines on the one UI thread.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>

namespace platform::testing {

// Runs the event loop for about `ms` milliseconds.
inline void pumpEvents(int ms = 0) {
  QElapsedTimer timer;
  timer.start();
  do {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  } while (timer.elapsed() < ms);
}

// Runs the event loop until `done()` holds or `timeoutMs` passes; returns whether it held.
inline bool waitUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > timeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

// A test fixture for code that needs the event loop: pumps queued work after each test so
// nothing posted by one test runs inside the next.
class QtTest : public ::testing::Test {
 protected:
  void TearDown() override { pumpEvents(0); }
};

}  // namespace platform::testing
