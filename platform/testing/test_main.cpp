// Entry point of every test executable: one QApplication for the whole run, on the offscreen
// platform unless the environment chose another (GL tests run on xcb under xvfb-run).
#include <QApplication>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication app(argc, argv);
  QApplication::setOrganizationName("ostrel-tests");
  QApplication::setApplicationName("varnook-tests");
  ::testing::InitGoogleMock(&argc, argv);
  return RUN_ALL_TESTS();
}
