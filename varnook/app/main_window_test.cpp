#include "varnook/app/main_window.h"

#include <gtest/gtest.h>

#include "platform/testing/qt_test_env.h"

namespace varnook {
namespace {

using MainWindowTest = platform::testing::QtTest;

TEST_F(MainWindowTest, OpensWithAnEmptyPageHost) {
  MainWindow window;
  window.show();
  ASSERT_TRUE(platform::testing::waitUntil([&] { return window.isVisible(); }));
  auto* host = window.findChild<QWidget*>("jx-page-host");
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(window.centralWidget(), host);
  EXPECT_GE(window.width(), 960);
}

}  // namespace
}  // namespace varnook
