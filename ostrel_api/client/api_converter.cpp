#include "ostrel_api/client/api_converter.h"

#include <QStringDecoder>

#include "ostrel_api/client/json_object_splitter.h"
#include "ostrel_telemetry/telemetry.h"

namespace ostrel_api {

MissingReaderError::MissingReaderError(const std::string& typeName)
    : ApiDecodeException("Could not find factory for type " + typeName + ". Is '" + typeName +
                         ": " + typeName +
                         ".fromJsonFactory' included in the CustomJsonDecoder instance creation "
                         "in bootstrapper?") {}

GeneratedMapping& GeneratedMapping::instance() {
  static GeneratedMapping mapping;
  return mapping;
}

namespace converter {

namespace {

constexpr int kMaxArrayNesting = kMaxJsonDepth;

void stripNulls(Json& array, int depth) {
  if (depth > kMaxArrayNesting) throw ApiTypeError("Answer nests arrays too deeply");
  Json out = Json::array();
  for (Json& element : array) {
    if (element.is_null()) continue;
    if (element.is_array()) stripNulls(element, depth + 1);
    out.push_back(std::move(element));
  }
  array = std::move(out);
}

// Strict, as a UTF-8 decoder is: malformed bytes fail the call instead of reaching the caller
// inside a JSON text.
std::string utf8Text(const QByteArray& bytes) {
  Utf8Validator validator;
  const std::string_view view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  if (!validator.feed(view) || !validator.complete()) {
    throw ApiFormatError("Malformed UTF-8 in answer");
  }
  return std::string(view);
}

}  // namespace

std::string bodyText(const platform::http::Response& response) {
  const QByteArray contentType = response.headers.value("content-type").value_or(QByteArray());
  const QList<QByteArray> parts = contentType.split(';');
  const QByteArray mime = parts.value(0).trimmed().toLower();
  if (contentType == "application/json" || contentType == "application/vnd.api+json") {
    return utf8Text(response.body);
  }
  QByteArray charset;
  for (qsizetype i = 1; i < parts.size(); ++i) {
    const QByteArray param = parts[i].trimmed();
    if (param.toLower().startsWith("charset=")) {
      charset = param.mid(8).trimmed();
      if (charset.size() >= 2 && charset.startsWith('"') && charset.endsWith('"')) {
        charset = charset.mid(1, charset.size() - 2);
      }
    }
  }
  const QByteArray lower = charset.toLower();
  if (lower == "utf-8" || lower == "utf8") return utf8Text(response.body);
  if (!charset.isEmpty() && lower != "iso-8859-1" && lower != "latin1" && lower != "latin-1") {
    QStringDecoder decoder(charset.constData());
    if (decoder.isValid()) {
      const QString text = decoder(response.body);
      return text.toStdString();
    }
  }
  return QString::fromLatin1(response.body).toStdString();
}

Json bodyJson(const platform::http::Response& response) {
  std::string text = bodyText(response);
  Json value = Json::parse(text, nullptr, false);
  if (value.is_discarded()) {
    ostrel_telemetry::debugPrint("[ApiClient] answer of " +
                                 platform::http::redactedUrl(response.url).toStdString() +
                                 " is not JSON; kept as text");
    return Json(std::move(text));
  }
  return value;
}

Json withoutNullElements(Json value) {
  if (value.is_array()) stripNulls(value, 0);
  return value;
}

}  // namespace converter
}  // namespace ostrel_api
