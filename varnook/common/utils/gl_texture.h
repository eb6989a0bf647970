#pragma once
// The GPU side of pooled camera-image textures: a decoded KTX texture that is uploaded once into
// an OpenGL texture of the renderer's context, and the KTX loader that downloads and decodes it.
#include <QPointer>
#include <memory>
#include <string>

#include <qcoro/qcorotask.h>

#include "varnook/common/utils/ktx_texture.h"
#include "varnook/common/utils/texture_pool.h"

class QOpenGLContext;
class QOpenGLTexture;
class QSurface;

namespace platform {
class TimerService;
namespace http {
class HttpClient;
}
}  // namespace platform

namespace varnook::common {

// The renderer's GL context and a surface to make it current on.
struct GlTextureContext {
  QPointer<QOpenGLContext> context;
  QSurface* surface = nullptr;
  // Makes the context current unless it already is; false when it is gone or refuses.
  bool makeCurrent() const;
};

class GlPooledTexture : public PooledTexture {
 public:
  explicit GlPooledTexture(KtxTexture texture);
  ~GlPooledTexture() override;

  // Creates the GPU texture in the context, once; the decoded bytes are dropped afterwards.
  // False when the context cannot be made current or the GPU refused the texture.
  bool upload(std::shared_ptr<const GlTextureContext> context);
  // Frees the GPU texture (in its context) and any bytes still waiting for upload.
  void dispose() override;

  bool isUploaded() const;
  // The GL name of the uploaded texture; 0 before upload and after dispose.
  unsigned textureId() const;
  QSize size() const { return size_; }

 private:
  KtxTexture pending_;
  QSize size_;
  std::shared_ptr<const GlTextureContext> context_;
  std::unique_ptr<QOpenGLTexture> texture_;
};

// Uploads each new texture of the pool into the renderer's context at once.
class GlTextureUploader {
 public:
  explicit GlTextureUploader(std::shared_ptr<const GlTextureContext> context) : context_(std::move(context)) {}
  void operator()(PooledTexture& texture) const;

 private:
  std::shared_ptr<const GlTextureContext> context_;
};

// Downloads KTX files (".ktx", or gzip-wrapped ".ktx.gz"), twice at most and 500 ms apart, and
// decodes them at `resizeRate` of their size.
class KtxTextureLoader {
 public:
  static constexpr double kDefaultResizeRate = 0.6;
  KtxTextureLoader(std::shared_ptr<platform::http::HttpClient> http, platform::TimerService& timers,
                   double resizeRate = kDefaultResizeRate)
      : http_(std::move(http)), timers_(timers), resizeRate_(resizeRate) {}

  // Throws KtxNetworkException after the second failed download (reported to crash reporting
  // without the address's query, which may carry a signature), KtxFormatException for a bad file.
  QCoro::Task<std::shared_ptr<PooledTexture>> load(std::string address);

 private:
  std::shared_ptr<platform::http::HttpClient> http_;
  platform::TimerService& timers_;
  double resizeRate_;
};

}  // namespace varnook::common
