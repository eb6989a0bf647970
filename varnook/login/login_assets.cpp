#include "varnook/login/login_assets.h"

#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

namespace varnook::login {

namespace {

const QHash<QString, QByteArray>& pictures() {
  static const QHash<QString, QByteArray> table = {
      {QStringLiteral("assets/logos/auth/google.svg"),
       R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 48 48"><path fill="#4285F4" d="M45 24.5c0-1.6-.1-3.1-.4-4.5H24v8.5h11.8c-.5 2.7-2 5-4.4 6.6v5.5h7.1C42.6 36.7 45 31.1 45 24.5z"/><path fill="#34A853" d="M24 46c5.9 0 10.9-2 14.5-5.4l-7.1-5.5c-2 1.3-4.5 2.1-7.4 2.1-5.7 0-10.5-3.8-12.2-9H4.5v5.7C8.1 41.1 15.5 46 24 46z"/><path fill="#FBBC05" d="M11.8 28.2c-.4-1.3-.7-2.7-.7-4.2s.3-2.9.7-4.2v-5.7H4.5C3 17.1 2 20.4 2 24s1 6.9 2.5 9.9z"/><path fill="#EA4335" d="M24 10.8c3.2 0 6.1 1.1 8.4 3.3l6.3-6.3C34.9 4.2 29.9 2 24 2 15.5 2 8.1 6.9 4.5 14.1l7.3 5.7c1.7-5.2 6.5-9 12.2-9z"/></svg>)"},
      {QStringLiteral("assets/logos/auth/microsoft.svg"),
       R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 22 22"><path fill="#F25022" d="M0 0h10v10H0z"/><path fill="#7FBA00" d="M12 0h10v10H12z"/><path fill="#00A4EF" d="M0 12h10v10H0z"/><path fill="#FFB900" d="M12 12h10v10H12z"/></svg>)"},
      {QStringLiteral("assets/logos/auth/github_black.svg"),
       R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path fill="#000" d="M12 .5a11.5 11.5 0 0 0-3.6 22.4c.6.1.8-.3.8-.6v-2c-3.2.7-3.9-1.5-3.9-1.5-.5-1.3-1.3-1.7-1.3-1.7-1-.7.1-.7.1-.7 1.2.1 1.8 1.2 1.8 1.2 1 1.8 2.8 1.3 3.4 1 .1-.8.4-1.3.8-1.6-2.6-.3-5.3-1.3-5.3-5.7 0-1.3.5-2.3 1.2-3.1-.1-.3-.5-1.5.1-3.1 0 0 1-.3 3.2 1.2a11 11 0 0 1 5.8 0c2.2-1.5 3.2-1.2 3.2-1.2.6 1.6.2 2.8.1 3.1.8.8 1.2 1.8 1.2 3.1 0 4.4-2.7 5.4-5.3 5.7.4.4.8 1.1.8 2.2v3.3c0 .3.2.7.8.6A11.5 11.5 0 0 0 12 .5z"/></svg>)"},
      {QStringLiteral("assets/logos/auth/apple_black.svg"),
       R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path fill="#000" d="M16.4 12.6c0-2.6 2.1-3.8 2.2-3.9-1.2-1.8-3.1-2-3.7-2-1.6-.2-3.1.9-3.9.9s-2-.9-3.4-.9C5.9 6.8 4.3 7.8 3.4 9.3c-1.8 3.1-.5 7.8 1.3 10.3.9 1.2 1.9 2.6 3.2 2.6 1.3-.1 1.8-.8 3.3-.8s2 .8 3.4.8c1.4 0 2.2-1.3 3.1-2.5 1-1.4 1.4-2.8 1.4-2.9 0 0-2.7-1-2.7-4.2zM13.9 4.9c.7-.9 1.2-2 1-3.2-1 0-2.3.7-3 1.6-.7.8-1.2 2-1.1 3.1 1.2.1 2.3-.6 3.1-1.5z"/></svg>)"},
      {QStringLiteral("assets/logos/auth/hugging_face.svg"),
       R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><circle cx="12" cy="12" r="11" fill="#FFD21E"/><circle cx="8" cy="10" r="1.6" fill="#3A3B45"/><circle cx="16" cy="10" r="1.6" fill="#3A3B45"/><path d="M7 14.5c1.2 2.2 3 3.2 5 3.2s3.8-1 5-3.2" stroke="#3A3B45" stroke-width="1.6" fill="none"/></svg>)"},
  };
  return table;
}

}  // namespace

QImage loginAssetImage(const QString& asset, double size, std::optional<QRgb> color, double devicePixelRatio) {
  QString key = asset;
  // The white artwork is the black one in white.
  if (key.endsWith(QLatin1String("_white.svg"))) {
    key.replace(QLatin1String("_white.svg"), QLatin1String("_black.svg"));
    if (!color) color = 0xFFFFFFFF;
  }
  const auto it = pictures().constFind(key);
  if (it == pictures().constEnd()) return {};
  QSvgRenderer renderer(it.value());
  const int side = qMax(1, qRound(size * devicePixelRatio));
  QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.setAspectRatioMode(Qt::KeepAspectRatio);
    renderer.render(&painter, QRectF(0, 0, side, side));
    if (color) {
      painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
      painter.fillRect(image.rect(), QColor::fromRgba(*color));
    }
  }
  image.setDevicePixelRatio(devicePixelRatio);
  return image;
}

}  // namespace varnook::login
