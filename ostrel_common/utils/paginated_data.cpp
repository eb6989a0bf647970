#include "ostrel_common/utils/paginated_data.h"

#include <QUrl>

#include "ostrel_common/models/support/model_errors.h"

namespace ostrel_common {

namespace {

// A query part decoded as a form field: "+" is a space, then the percent escapes.
QString formDecoded(QString part) {
  part.replace(QLatin1Char('+'), QLatin1Char(' '));
  return QUrl::fromPercentEncoding(part.toUtf8());
}

}  // namespace

std::optional<std::string> getNextCursorFromNextUriString(const std::optional<std::string>& next) {
  if (!next || next->empty()) return std::nullopt;
  const QUrl url(QString::fromStdString(*next));
  if (!url.isValid()) throw FormatException("Invalid next page link: " + url.errorString().toStdString());
  std::optional<std::string> cursor;
  // Every "cursor" field is read: the last one counts.
  for (const QString& field : url.query(QUrl::FullyEncoded).split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
    const auto eq = field.indexOf(QLatin1Char('='));
    if (formDecoded(field.left(eq < 0 ? field.size() : eq)) != QStringLiteral("cursor")) continue;
    cursor = eq < 0 ? std::string() : formDecoded(field.mid(eq + 1)).toStdString();
  }
  return cursor;
}

}  // namespace ostrel_common
