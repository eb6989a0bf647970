#pragma once
// A test fixture with a current GL 3.3 core context and an initialised scene renderer.
#include <gtest/gtest.h>

#include "platform/scene3d/gl_renderer.h"
#include "platform/testing/gl/offscreen_gl_context.h"

namespace platform::testing {

class GlRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(gl_.makeCurrent()) << "no GL 3.3 core context";
    ASSERT_TRUE(renderer_.initialize());
  }
  void TearDown() override {
    renderer_.releaseResources();
    gl_.doneCurrent();
  }

  OffscreenGlContext gl_;
  scene3d::GlRenderer renderer_;
};

}  // namespace platform::testing
