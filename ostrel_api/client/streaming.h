#pragma once
// Lists whose answer is a run of JSON objects, handed to the caller one by one as they arrive.
// These requests bypass the interceptor chain: they carry no credential, no "_v", no work-unit
// or line header, and their answers are not checked for a minimum version or a session end.
#include <QCoroTask>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "ostrel_api/api_exception.h"
#include "ostrel_api/client/api_http_exception.h"
#include "ostrel_api/client/api_runtime.h"
#include "ostrel_api/client/generated/swagger.h"
#include "ostrel_api/client/json_object_splitter.h"
#include "platform/async/detached.h"
#include "platform/http/http_client.h"
#include "platform/state/stream.h"

namespace ostrel_api {

// The body ended inside an object or a string.
class TruncatedJsonStreamError : public ApiDecodeException {
 public:
  explicit TruncatedJsonStreamError(QUrl url)
      : ApiDecodeException("Truncated JSON stream."), url_(std::move(url)) {}
  // The request URL without query or user info.
  const QUrl& url() const { return url_; }

 private:
  QUrl url_;
};

// One object of the stream grew beyond the cap.
class StreamedObjectTooLargeError : public ApiDecodeException {
 public:
  using ApiDecodeException::ApiDecodeException;
};

namespace detail {
// Shared by the reading task and the handle given to the caller.
struct StreamState {
  std::shared_ptr<platform::http::HttpClient> http;
  std::optional<platform::http::ResponseStream> body;
  bool cancelled = false;
  void cancel() {
    cancelled = true;
    if (body) body->cancel();
  }
};

// "x-page-count" as an integer, 0 when absent or not an integer.
int pageCount(const platform::http::Headers& headers);
// "x-page-next" as a URL, empty when absent or empty.
QUrl pageNext(const platform::http::Headers& headers);
}  // namespace detail

template <class T>
struct PaginatedStream {
  platform::Stream<T> stream;
  int count = 0;
  QUrl next;
  std::shared_ptr<detail::StreamState> state;

  // Stops reading; the stream ends without a further event.
  void cancel() const {
    if (state) state->cancel();
  }
};

struct StreamOptions {
  std::size_t maxObjectBytes = JsonObjectSplitter::kDefaultMaxObjectBytes;
  // Bytes of a non-2xx body kept for the error.
  qsizetype maxErrorBodyBytes = 64 * 1024;
};

namespace detail {

template <class T>
QCoro::Task<void> pumpStream(std::shared_ptr<StreamState> state,
                             std::shared_ptr<platform::StreamController<T>> out,
                             std::function<T(const Json&)> reader, QUrl url, StreamOptions options) {
  platform::http::ResponseStream& body = *state->body;
  const auto finish = [&] {
    out->close();
    state->body.reset();
    state->http.reset();
  };
  try {
    if (!body.isSuccess()) {
      // An error answer is reported once, not parsed as records.
      platform::http::Response response;
      response.status = body.status();
      response.headers = body.headers();
      response.url = body.url();
      while (response.body.size() < options.maxErrorBodyBytes) {
        const std::optional<QByteArray> piece = co_await body.next();
        if (!piece) break;
        response.body += piece->left(options.maxErrorBodyBytes - response.body.size());
      }
      if (!state->cancelled) {
        out->addError(std::make_exception_ptr(ApiHttpException::fromHttp(response)));
      }
      finish();
      co_return;
    }
    JsonObjectSplitter splitter(options.maxObjectBytes);
    Utf8Validator utf8;
    bool sawListener = false;
    while (true) {
      const std::optional<QByteArray> piece = co_await body.next();
      if (state->cancelled) break;
      if (out->hasListener()) sawListener = true;
      if (sawListener && !out->hasListener()) {
        state->cancel();
        break;
      }
      if (!piece) {
        if (!utf8.complete()) {
          out->addError(std::make_exception_ptr(ApiFormatError("Malformed UTF-8 in streamed answer")));
        } else if (splitter.truncated()) {
          out->addError(std::make_exception_ptr(TruncatedJsonStreamError(url)));
        }
        break;
      }
      const std::string_view bytes(piece->constData(), static_cast<std::size_t>(piece->size()));
      if (!utf8.feed(bytes)) {
        out->addError(std::make_exception_ptr(ApiFormatError("Malformed UTF-8 in streamed answer")));
        state->cancel();
        break;
      }
      const bool within = splitter.feed(bytes, [&](std::string_view text) {
        try {
          const Json value = Json::parse(text);
          if (!value.is_object()) throw ApiTypeError("Streamed value is not a JSON object");
          out->add(reader(value));
        } catch (const nlohmann::json::exception& error) {
          out->addError(std::make_exception_ptr(ApiTypeError(error.what())));
        } catch (...) {
          out->addError(std::current_exception());
        }
      });
      if (!within) {
        out->addError(std::make_exception_ptr(StreamedObjectTooLargeError(
            "A streamed object is larger than " + std::to_string(options.maxObjectBytes) + " bytes")));
        state->cancel();
        break;
      }
    }
  } catch (...) {
    // A cancelled transfer ends quietly; any other failure is the stream's last event.
    if (!state->cancelled) out->addError(std::current_exception());
  }
  finish();
}

}  // namespace detail

// Sends the request of `call` on the client's base URL without interceptors and streams the
// answer's objects through `reader`. Completes once the status and headers have arrived.
template <class T>
QCoro::Task<PaginatedStream<T>> getPaginatedStream(std::shared_ptr<const ApiRuntimeClient> client,
                                                   ApiCall call,
                                                   std::function<T(const Json&)> reader,
                                                   StreamOptions options = {}) {
  platform::http::Request request = client->buildRequest(call);
  const QUrl url = platform::http::redactedUrl(request.effectiveUrl());
  auto state = std::make_shared<detail::StreamState>();
  state->http = std::make_shared<platform::http::HttpClient>();
  platform::http::ResponseStream body = co_await state->http->stream(std::move(request));
  state->body.emplace(std::move(body));

  auto out = std::make_shared<platform::StreamController<T>>();
  PaginatedStream<T> result;
  result.stream = out->stream();
  result.count = detail::pageCount(state->body->headers());
  result.next = detail::pageNext(state->body->headers());
  result.state = state;
  // Reading starts on the next turn of the event loop, so the caller can listen first.
  QTimer::singleShot(0, [state, out, reader = std::move(reader), url, options]() mutable {
    platform::runDetached(detail::pumpStream<T>(state, out, std::move(reader), url, options));
  });
  co_return result;
}

class Streaming {
 public:
  explicit Streaming(Swagger swagger) : swagger_(std::move(swagger)) {}

  // GET "/datasets/public": "cursor", then "sort" when not empty, then the facets in order (a
  // facet named "cursor" or "sort" replaces that value).
  QCoro::Task<PaginatedStream<Dataset>> getPublicDatasetsStream(
      std::optional<std::string> cursor = std::nullopt,
      std::vector<std::pair<std::string, std::string>> facets = {},
      std::optional<std::string> sort = std::nullopt, StreamOptions options = {}) const;

  // GET "/slices/{ownerName}/stream".
  QCoro::Task<PaginatedStream<Slice>> getSlicesByOwnerStream(const std::string& ownerName,
                                                             StreamOptions options = {}) const;

 private:
  Swagger swagger_;
};

}  // namespace ostrel_api
