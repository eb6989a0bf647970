#include "ostrel_api/client/api_runtime.h"

#include "platform/number_text.h"

namespace ostrel_api {

namespace http = platform::http;

QCoro::Task<ChainResponse> Chain::proceed(http::Request request) {
  Chain next(client_, index_ + 1, std::move(request), context_, convert_);
  const auto& interceptors = client_->interceptors();
  if (next.index_ < interceptors.size()) {
    co_return co_await interceptors[next.index_]->intercept(next);
  }
  co_return co_await client_->sendOverNetwork(std::move(next.request_), convert_);
}

ApiRuntimeClient::ApiRuntimeClient(Options options) : options_(std::move(options)) {
  if (!options_.httpClient) options_.httpClient = std::make_shared<http::HttpClient>();
}

QByteArray encodePathSegment(const std::string& value) {
  if (value.empty() || value == "." || value == "..") {
    throw InvalidPathParameter("Path parameter must not be empty, \".\" or \"..\"");
  }
  return http::percentEncode(QByteArrayView(value.data(), static_cast<qsizetype>(value.size())));
}

QUrl joinBaseUrl(const QUrl& base, const QByteArray& encodedPath) {
  QByteArray text = base.toEncoded(QUrl::RemoveQuery | QUrl::RemoveFragment);
  if (text.endsWith('/')) text.chop(1);
  return QUrl::fromEncoded(text + encodedPath, QUrl::StrictMode);
}

namespace {

// A text body that already holds a JSON document goes out unchanged instead of being quoted.
bool isJsonText(const Json& body) {
  if (!body.is_string()) return false;
  return Json::accept(body.get_ref<const std::string&>());
}

}  // namespace

http::Request ApiRuntimeClient::buildRequest(const ApiCall& call) const {
  QByteArray path;
  for (const PathPiece& piece : call.path) {
    path += piece.parameter ? encodePathSegment(piece.text) : QByteArray::fromStdString(piece.text);
  }
  http::Request request;
  request.method = call.method;
  request.url = joinBaseUrl(options_.baseUrl, path);
  request.query = call.query;
  request.headers = call.headers;
  if (call.body) {
    if (!request.headers.contains("content-type")) {
      request.headers.set("content-type", "application/json");
    }
    const QByteArray contentType = *request.headers.value("content-type");
    QByteArray bytes;
    if (contentType.contains("application/json") && !isJsonText(*call.body)) {
      // Invalid UTF-8 in a text is replaced rather than failing the call.
      bytes = QByteArray::fromStdString(
          call.body->dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace));
    } else if (call.body->is_string()) {
      // Either not sent as JSON, or a text that already is a JSON document: sent as it is.
      bytes = QByteArray::fromStdString(call.body->get<std::string>());
    } else {
      bytes = QByteArray::fromStdString(
          call.body->dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace));
    }
    request.body = std::move(bytes);
  }
  return request;
}

QCoro::Task<ChainResponse> ApiRuntimeClient::execute(http::Request request, CallContext context,
                                                     AnswerConverter convert) const {
  if (options_.interceptors.empty()) {
    co_return co_await sendOverNetwork(std::move(request), convert);
  }
  Chain first(this, 0, std::move(request), &context, convert);
  co_return co_await options_.interceptors.front()->intercept(first);
}

QCoro::Task<ChainResponse> ApiRuntimeClient::sendOverNetwork(http::Request request,
                                                             AnswerConverter convert) const {
  ChainResponse out;
  out.http = co_await options_.httpClient->send(std::move(request));
  if (out.http.isSuccess() && convert != nullptr) out.body = convert(out.http);
  co_return out;
}

QString queryValue(const std::string& value) { return QString::fromStdString(value); }
QString queryValue(std::int64_t value) { return QString::number(static_cast<qlonglong>(value)); }
QString queryValue(double value) { return QString::fromStdString(platform::doubleToText(value)); }
QString queryValue(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

}  // namespace ostrel_api
