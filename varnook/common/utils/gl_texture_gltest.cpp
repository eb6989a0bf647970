// Pooled camera-image textures reach the GPU once and leave it after they have been idle.
#include <gtest/gtest.h>

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include "platform/async/fake_time.h"
#include "platform/testing/task_runner.h"
#include "varnook/common/utils/gl_texture.h"
#include "varnook/common/utils/testing/ktx_files.h"

namespace varnook::common {
namespace {

using platform::testing::run;

TEST(GlPooledTexture, UploadsOnceThroughThePoolAndIsFreedAfterItsIdleTime) {
  QOffscreenSurface surface;
  surface.create();
  QOpenGLContext context;
  ASSERT_TRUE(context.create());
  auto gl = std::make_shared<GlTextureContext>(GlTextureContext{&context, &surface});
  ASSERT_TRUE(gl->makeCurrent());
  QOpenGLFunctions* f = context.functions();

  platform::FakeClock clock;
  platform::FakeTimerService timers{clock};
  int loads = 0;
  TexturePool pool(
      [&loads](std::string) -> QCoro::Task<std::shared_ptr<PooledTexture>> {
        ++loads;
        testing::KtxSpec spec;
        spec.glFormat = kGlRgba;
        spec.width = 4;
        spec.height = 2;
        std::shared_ptr<PooledTexture> t = std::make_shared<GlPooledTexture>(parseKtx(testing::makeKtx(spec)));
        co_return t;
      },
      clock, timers, TexturePool::Config{});
  pool.uploader = GlTextureUploader(gl);

  const TextureKey key{"https://cdn/cam/0001.ktx?sig=1", std::nullopt};
  auto first = run(pool.retainPooled(key));
  auto second = run(pool.retainPooled(key));
  ASSERT_EQ(first, second);
  EXPECT_EQ(loads, 1);
  auto* texture = dynamic_cast<GlPooledTexture*>(first.get());
  ASSERT_TRUE(texture);
  ASSERT_TRUE(texture->isUploaded());
  const GLuint id = texture->textureId();
  EXPECT_TRUE(f->glIsTexture(id));

  // What the GPU holds is the file's pixels: read them back through a framebuffer.
  GLuint fbo = 0;
  f->glGenFramebuffers(1, &fbo);
  f->glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  f->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, id, 0);
  ASSERT_EQ(f->glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
  unsigned char pixel[4] = {};
  f->glReadPixels(3, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  EXPECT_EQ(pixel[0], 3);  // x
  EXPECT_EQ(pixel[1], 1);  // y
  EXPECT_EQ(pixel[2], 200);
  EXPECT_EQ(pixel[3], 255);
  f->glBindFramebuffer(GL_FRAMEBUFFER, 0);
  f->glDeleteFramebuffers(1, &fbo);

  pool.release(key);
  pool.release(key);
  timers.advance(std::chrono::seconds(19));
  EXPECT_TRUE(texture->isUploaded()) << "kept while younger than 20 s";
  timers.advance(std::chrono::seconds(2));
  EXPECT_EQ(pool.size(), 0u);
  EXPECT_FALSE(texture->isUploaded());
  EXPECT_EQ(texture->textureId(), 0u);
  ASSERT_TRUE(gl->makeCurrent());
  EXPECT_FALSE(f->glIsTexture(id)) << "the GL name is freed";
}

}  // namespace
}  // namespace varnook::common
