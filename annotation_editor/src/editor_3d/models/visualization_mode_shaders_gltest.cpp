// Every colouring snippet compiles in a point shader on the real GL stack, and the intensity
// snippet colours and hides points as its ranges say.
#include <gtest/gtest.h>


#include "annotation_editor/src/editor_3d/models/visualization_mode.h"
#include "platform/scene3d/gl_renderer.h"
#include "platform/testing/gl/offscreen_gl_context.h"

namespace annotation_editor {
namespace {

using namespace platform::scene3d;

constexpr const char* kPointVertex = R"(uniform float frameIndexInSequence;
uniform float focusCategory;
attribute float category;
attribute float instanceId;
attribute float attrExtraInfo;
attribute float customParam;
// COLOR_SNIPPET
varying vec4 vColor;
void main() {
  vColor = getColor(customParam);
  gl_Position = projectionMatrix * modelViewMatrix * vec4(position, 1.0);
  gl_PointSize = 8.0;
}
)";

constexpr const char* kPointFragment = R"(varying vec4 vColor;
void main() {
  if (vColor.a < 0.009) discard;
  gl_FragColor = vec4(vColor.rgb, 1.0);
}
)";

class ColouringSnippetGlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(gl_.makeCurrent()) << "no GL 3.3 core context";
    ASSERT_TRUE(renderer_.initialize());
  }
  void TearDown() override {
    renderer_.releaseResources();
    gl_.doneCurrent();
  }

  // Three points left to right with the given parameter bytes, drawn in the mode's colours.
  QImage render(const VisualizationMode& mode, std::vector<std::uint8_t> params,
               const std::function<void(ShaderMaterial&)>& seed = {}, const ostrel_common::LidarFrameKey& key = {}) {
    auto material = std::make_shared<ShaderMaterial>();
    if (seed) seed(*material);
    material->vertexShader = kPointVertex;
    material->fragmentShader = kPointFragment;
    mode.initUniforms(*material);
    const std::string snippet = mode.glslFunctionGetColor(key, *material);
    material->onBeforeCompile = [snippet](ShaderSource& s) { s.vertex = injectAfter(s.vertex, "// COLOR_SNIPPET", snippet); };
    material->customProgramCacheKey = [&mode, key] {
      return std::to_string(static_cast<int>(mode.modeName())) + "-" + std::to_string(mode.shaderSourceCacheKey(key));
    };
    auto geometry = std::make_shared<BufferGeometry>();
    geometry->setAttribute("position", std::make_shared<BufferAttribute>(std::vector<float>{-0.5f, 0, 0, 0, 0, 0, 0.5f, 0, 0}, 3));
    geometry->setAttribute("customParam", std::make_shared<BufferAttribute>(std::move(params), 1, false));
    auto scene = std::make_shared<Scene>();
    scene->background = Vec4(0, 0, 0, 1);
    scene->add(std::make_shared<Points>(geometry, material));
    OrthographicCamera camera(-1, 1, 1, -1, 0.1, 10);
    camera.position = vec3(0, 0, 5);
    RenderTarget target(64, 64);
    renderer_.setRenderTarget(&target);
    renderer_.render(*scene, camera);
    QImage image = renderer_.readPixels(target);
    renderer_.setRenderTarget(nullptr);
    return image;
  }

  platform::testing::OffscreenGlContext gl_;
  GlRenderer renderer_;
};

TEST_F(ColouringSnippetGlTest, EveryModeCompiles) {
  const CategoryPalette palette{{1, QColor(255, 0, 0)}, {2, QColor(0, 255, 0)}};
  auto provider = std::make_shared<const CameraTexturesProvider>();
  const std::vector<std::shared_ptr<const VisualizationMode>> modes{
      std::make_shared<NeutralVisualizationMode>(RendererColor{0.2, 0.4, 0.6, 1}),
      std::make_shared<HeightVisualizationMode>(-1, 3),
      std::make_shared<RangeVisualizationMode>(0, 50),
      std::make_shared<LabelVisualizationMode>(palette),
      std::make_shared<PanopticVisualizationMode>(palette, 1),
      LidarIntensityVisualizationMode::fallback(),
      std::make_shared<RainbowVisualizationMode>(ostrel_common::IndicesInclusiveRange(0, 8), LidarIntensityVisualizationMode::defaultRanges()),
      std::make_shared<ImageProjectionVisualizationMode>(provider),
  };
  for (const auto& mode : modes) {
    const QImage image = render(*mode, {10, 20, 30});
    EXPECT_EQ(renderer_.info().drawCalls, 1) << mode->title();
  }
  // Image projection with two bound cameras (the snippet is generated for their number).
  const ImageProjectionVisualizationMode projection(provider, true);
  const ostrel_common::LidarFrameKey key{"two-cameras", 1};
  projection.setCameraCount(key, 2);
  render(projection, {0, 0, 0}, [](ShaderMaterial& m) { m.uniforms["cam_direction_forward"] = std::vector<float>(6, 0.0f); }, key);
  EXPECT_EQ(renderer_.info().drawCalls, 1);
}

TEST_F(ColouringSnippetGlTest, IntensityColoursBandsAndHidesValuesOutsideThem) {
  // Bands [0, 8] blue to green and [8, 34] green to yellow: 8 is the first band's end (green),
  // 40 lies outside every band and is not drawn.
  const LidarIntensityVisualizationMode mode({LidarIntensityVisualizationMode::defaultRanges()[0],
                                              LidarIntensityVisualizationMode::defaultRanges()[1]});
  const QImage image = render(mode, {0, 8, 40});
  EXPECT_EQ(QColor(image.pixel(16, 32)), QColor(0, 0, 255));
  EXPECT_EQ(QColor(image.pixel(32, 32)), QColor(0, 255, 0));
  EXPECT_EQ(QColor(image.pixel(48, 32)), QColor(0, 0, 0));
}

}  // namespace
}  // namespace annotation_editor
