#pragma once
// Pictures of the login screens: the social providers' logos, drawn from small vector pictures
// kept with the code.
#include <QImage>
#include <QRgb>
#include <QString>
#include <optional>

namespace varnook::login {

// The picture of `asset` (for example "assets/logos/auth/github_white.svg") at `size` logical
// pixels; with `color`, every drawn pixel takes that colour. Null for an unknown asset.
QImage loginAssetImage(const QString& asset, double size, std::optional<QRgb> color = std::nullopt,
                       double devicePixelRatio = 1.0);

}  // namespace varnook::login
