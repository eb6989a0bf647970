#pragma once
// Test fixture of the components: the app theme (light or dark) for each test, reset after it.
#include <gtest/gtest.h>

#include "ostrel_ui_kit/foundation/tokens/ostrel_token_theme.h"
#include "platform/testing/qt_test_env.h"

namespace ostrel_ui_kit {

template <bool Dark = false>
class OsThemeTest : public ::testing::Test {
 protected:
  void SetUp() override { applyOstrelAppTheme(Dark); }
  void TearDown() override {
    OstrelTokenTheme::instance().resetForTesting();
    platform::testing::pumpEvents(0);
  }
};

}  // namespace ostrel_ui_kit
