#include "ostrel_common/utils/paginated_data.h"

#include <QUrl>
#include <QUrlQuery>

namespace ostrel_common {

std::optional<std::string> getNextCursorFromNextUriString(const std::optional<std::string>& next) {
  if (!next || next->empty()) return std::nullopt;
  const QUrl url(QString::fromStdString(*next));
  if (!url.isValid()) return std::nullopt;
  const QUrlQuery query(url);
  if (!query.hasQueryItem(QStringLiteral("cursor"))) return std::nullopt;
  return query.queryItemValue(QStringLiteral("cursor"), QUrl::FullyDecoded).toStdString();
}

}  // namespace ostrel_common
