#include "varnook/common/utils/gl_texture.h"

#include <QOpenGLContext>
#include <QOpenGLPixelTransferOptions>
#include <QOpenGLTexture>
#include <QUrl>
#include <span>

#include "olf/gzip_member.h"
#include "ostrel_telemetry/telemetry.h"
#include "platform/async/timer_service.h"
#include "platform/http/http_client.h"

namespace varnook::common {

namespace {

constexpr int kAttempts = 2;
constexpr std::chrono::milliseconds kRetryDelay{500};
constexpr std::int64_t kMaxInflatedBytes = std::int64_t{512} << 20;

// What crash reports may show of an address: no query or fragment (signed addresses carry
// credentials there), and at most its last 30 characters.
std::string reportableAddress(const std::string& address) {
  QUrl url(QString::fromStdString(address));
  std::string text = url.isValid() ? url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment).toString().toStdString()
                                   : address.substr(0, address.find_first_of("?#"));
  if (text.size() > 30) text = text.substr(text.size() - 30);
  return text;
}

}  // namespace

bool GlTextureContext::makeCurrent() const {
  if (!context) return false;
  if (QOpenGLContext::currentContext() == context.data()) return true;
  return surface && context->makeCurrent(surface);
}

GlPooledTexture::GlPooledTexture(KtxTexture texture) : pending_(std::move(texture)), size_(pending_.size()) {
  userData["isKtxTexture"] = "true";
}

GlPooledTexture::~GlPooledTexture() { dispose(); }

bool GlPooledTexture::isUploaded() const { return texture_ && texture_->isCreated(); }

unsigned GlPooledTexture::textureId() const { return isUploaded() ? texture_->textureId() : 0; }

bool GlPooledTexture::upload(std::shared_ptr<const GlTextureContext> context) {
  if (texture_ || pending_.levels.empty()) return isUploaded();
  if (!context || !context->makeCurrent()) return false;
  context_ = std::move(context);
  auto texture = std::make_unique<QOpenGLTexture>(QOpenGLTexture::Target2D);
  texture->setFormat(pending_.isCompressed() ? static_cast<QOpenGLTexture::TextureFormat>(pending_.glInternalFormat)
                                             : QOpenGLTexture::RGBA8_UNorm);
  texture->setSize(size_.width(), size_.height());
  texture->setMipLevels(static_cast<int>(pending_.levels.size()));
  texture->setMinMagFilters(pending_.levels.size() > 1 ? QOpenGLTexture::LinearMipMapLinear : QOpenGLTexture::Linear,
                            QOpenGLTexture::Linear);
  texture->setWrapMode(QOpenGLTexture::ClampToEdge);
  if (pending_.isCompressed()) {
    texture->allocateStorage();
  } else {
    texture->allocateStorage(QOpenGLTexture::RGBA, QOpenGLTexture::UInt8);
  }
  if (!texture->isStorageAllocated()) {
    texture->destroy();
    return false;
  }
  QOpenGLPixelTransferOptions rows;
  rows.setAlignment(4);
  for (std::size_t level = 0; level < pending_.levels.size(); ++level) {
    const auto& data = pending_.levels[level].data;
    if (pending_.isCompressed()) {
      texture->setCompressedData(static_cast<int>(level), static_cast<int>(data.size()), data.constData(), &rows);
    } else {
      const auto pixelFormat = pending_.glFormat == kGlRgba ? QOpenGLTexture::RGBA : QOpenGLTexture::RGB;
      texture->setData(static_cast<int>(level), pixelFormat, QOpenGLTexture::UInt8, data.constData(), &rows);
    }
  }
  texture_ = std::move(texture);
  pending_.levels.clear();  // the GPU holds the pixels now
  return true;
}

void GlPooledTexture::dispose() {
  pending_.levels.clear();
  if (!texture_) return;
  // GL names belong to their context; one that is gone took its textures with it.
  if (context_ && context_->makeCurrent()) texture_->destroy();
  texture_.reset();
}

void GlTextureUploader::operator()(PooledTexture& texture) const {
  if (auto* gl = dynamic_cast<GlPooledTexture*>(&texture)) {
    if (!gl->upload(context_)) ostrel_telemetry::debugPrint("GlTextureUploader: texture not uploaded");
  }
}

QCoro::Task<std::shared_ptr<PooledTexture>> KtxTextureLoader::load(std::string address) {
  QByteArray body;
  bool loaded = false;
  for (int attempt = 1; attempt <= kAttempts && !loaded; ++attempt) {
    try {
      platform::http::Request request;
      request.url = QUrl(QString::fromStdString(address));
      auto sending = http_->send(std::move(request));
      const platform::http::Response response = co_await std::move(sending);
      if (response.isSuccess()) {
        body = response.body;
        loaded = true;
      }
    } catch (const std::exception& e) {
      ostrel_telemetry::debugPrint(std::string("KTX download failed: ") + e.what());
    }
    if (!loaded && attempt < kAttempts) {
      auto waiting = timers_.delay(kRetryDelay);
      co_await std::move(waiting);
    }
  }
  if (!loaded) {
    const std::string message = "KTX texture failed to load after " + std::to_string(kAttempts) +
                                " attempt(s): " + reportableAddress(address);
    ostrel_telemetry::debugPrintAndCaptureMessage(message);
    throw KtxNetworkException(message);
  }
  const std::string path = QUrl(QString::fromStdString(address)).path().toLower().toStdString();
  if (path.ends_with(".gz")) {
    std::vector<std::uint8_t> inflated;
    try {
      inflated = olf::decodeSingleGzipMember(
          std::span(reinterpret_cast<const std::uint8_t*>(body.constData()), static_cast<std::size_t>(body.size())),
          kMaxInflatedBytes);
    } catch (const std::exception& e) {
      throw KtxFormatException(std::string("KTX file is not valid gzip: ") + e.what());
    }
    body = QByteArray(reinterpret_cast<const char*>(inflated.data()), static_cast<qsizetype>(inflated.size()));
  }
  KtxTexture parsed = parseKtx(body);
  const QSize original = parsed.size();
  KtxTexture decoded = resizedKtx(std::move(parsed), resizeRate_);
  auto texture = std::make_shared<GlPooledTexture>(std::move(decoded));
  setTextureSizeInfo(*texture, {original, texture->size()});
  std::shared_ptr<PooledTexture> out = texture;
  co_return out;
}

}  // namespace varnook::common
