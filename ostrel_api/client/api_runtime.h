#pragma once
// The runtime under the generated service: request building, the interceptor chain and the
// typed send. Per-call facts travel in an explicit CallContext, never in shared fields, so
// concurrent calls cannot see each other's values.
#include <QCoroTask>
#include <QUrl>
#include <any>
#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ostrel_api/client/api_converter.h"
#include "ostrel_api/client/api_response.h"
#include "ostrel_api/client/work_context.h"
#include "ostrel_api/json_value.h"
#include "platform/http/http_client.h"
#include "platform/http/http_types.h"

namespace ostrel_api {

// A path parameter that would change the path's shape: empty, "." or "..".
class InvalidPathParameter : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

struct PathPiece {
  std::string text;
  bool parameter = false;
};

// One call as an operation describes it, before the runtime turns it into a request.
struct ApiCall {
  QByteArray method = "GET";
  std::vector<PathPiece> path;  // literal pieces and parameter values, joined in order
  QList<platform::http::QueryParam> query;
  std::optional<Json> body;
  platform::http::Headers headers;
  const SwaggerMetaData* tag = nullptr;
};

struct CallContext {
  // Login generation when the request entered the credential step.
  std::optional<int> credentialGeneration;
  // True when the request carried a user token; unset for the sign-out request.
  std::optional<bool> nativeBearer;
  // A line lease pinned by the caller for this call.
  std::optional<LineWriteToken> pinnedLease;
  const SwaggerMetaData* tag = nullptr;
};

struct ChainResponse {
  platform::http::Response http;
  std::any body;  // std::optional<R> of the call's answer type, set for 2xx answers
};

using AnswerConverter = std::any (*)(const platform::http::Response&);

class ApiRuntimeClient;

class Chain {
 public:
  const platform::http::Request& request() const { return request_; }
  CallContext& context() { return *context_; }
  const ApiRuntimeClient& client() const { return *client_; }
  // Hands the (possibly replaced) request to the next step and answers its response.
  QCoro::Task<ChainResponse> proceed(platform::http::Request request);

 private:
  friend class ApiRuntimeClient;
  Chain(const ApiRuntimeClient* client, std::size_t index, platform::http::Request request,
        CallContext* context, AnswerConverter convert)
      : client_(client),
        index_(index),
        request_(std::move(request)),
        context_(context),
        convert_(convert) {}

  const ApiRuntimeClient* client_;
  std::size_t index_;
  platform::http::Request request_;
  CallContext* context_;
  AnswerConverter convert_;
};

class Interceptor {
 public:
  virtual ~Interceptor() = default;
  virtual QCoro::Task<ChainResponse> intercept(Chain& chain) = 0;
};

class ApiRuntimeClient {
 public:
  struct Options {
    QUrl baseUrl;
    std::shared_ptr<platform::http::HttpClient> httpClient;  // a new one when null
    std::vector<std::shared_ptr<Interceptor>> interceptors;
  };
  explicit ApiRuntimeClient(Options options);

  const QUrl& baseUrl() const { return options_.baseUrl; }
  platform::http::HttpClient& httpClient() const { return *options_.httpClient; }
  const std::vector<std::shared_ptr<Interceptor>>& interceptors() const {
    return options_.interceptors;
  }

  // The request of a call: base URL and the joined path, the query, the JSON body with its
  // content type. Throws InvalidPathParameter.
  platform::http::Request buildRequest(const ApiCall& call) const;
  // Runs the interceptors in order, then the HTTP call and, for a 2xx answer, `convert`.
  // The caller keeps this client alive until the task completes.
  QCoro::Task<ChainResponse> execute(platform::http::Request request, CallContext context,
                                     AnswerConverter convert) const;

 private:
  friend class Chain;
  QCoro::Task<ChainResponse> sendOverNetwork(platform::http::Request request,
                                             AnswerConverter convert) const;
  Options options_;
};

// Percent-encodes a path parameter as one segment ("/" included). Throws InvalidPathParameter
// for "", "." and "..".
QByteArray encodePathSegment(const std::string& value);
// The base URL (one trailing "/" dropped) followed by the encoded path.
QUrl joinBaseUrl(const QUrl& base, const QByteArray& encodedPath);

// Query values as the API reads them.
QString queryValue(const std::string& value);
QString queryValue(std::int64_t value);
QString queryValue(double value);
QString queryValue(bool value);

template <class R>
std::any convertAnswerAny(const platform::http::Response& response) {
  return converter::convertAnswer<R>(response);
}

// Sends one call and types its answer. Takes everything by value: the task owns what it needs.
template <class R>
QCoro::Task<ApiResponse<R>> sendCall(std::shared_ptr<const ApiRuntimeClient> client,
                                     CallContext context, ApiCall call) {
  platform::http::Request request = client->buildRequest(call);
  context.tag = call.tag;
  ChainResponse answer =
      co_await client->execute(std::move(request), std::move(context), &convertAnswerAny<R>);
  ApiResponse<R> out;
  out.base = std::move(answer.http);
  if (out.base.isSuccess()) {
    if (answer.body.has_value()) out.body = std::any_cast<std::optional<R>>(std::move(answer.body));
  } else {
    out.error = out.base.body.toStdString();
  }
  co_return out;
}

// What the generated service and the hand-written calls share.
class SwaggerBase {
 public:
  explicit SwaggerBase(std::shared_ptr<const ApiRuntimeClient> client, CallContext defaults = {})
      : client_(std::move(client)), defaults_(std::move(defaults)) {}

  const std::shared_ptr<const ApiRuntimeClient>& client() const { return client_; }
  const CallContext& callDefaults() const { return defaults_; }

  template <class R>
  QCoro::Task<ApiResponse<R>> send(ApiCall call) const {
    return sendCall<R>(client_, defaults_, std::move(call));
  }

 protected:
  std::shared_ptr<const ApiRuntimeClient> client_;
  CallContext defaults_;
};

}  // namespace ostrel_api
