#include "platform/app_services/url_launcher.h"

#include <QDesktopServices>

namespace platform {

bool UrlLauncher::isAllowed(const QUrl& url) {
  if (!url.isValid()) return false;
  const QString scheme = url.scheme().toLower();
  if (scheme == QLatin1String("mailto")) return !url.path().isEmpty();
  if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) return !url.host().isEmpty();
  return false;
}

bool DesktopUrlLauncher::open(const QUrl& url) { return QDesktopServices::openUrl(url); }

}  // namespace platform
