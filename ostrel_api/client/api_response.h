#pragma once
// The answer of one REST call: the HTTP answer as received plus, for a 2xx answer with a body,
// the decoded value; a non-2xx answer keeps its raw text as the error.
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "platform/http/http_types.h"

namespace ostrel_api {

// A constant description of an operation that travels with its request; nothing reads it at
// run time.
struct SwaggerMetaData {
  const char* summary = "";
  const char* description = "";
  const char* operationId = "";
  std::vector<const char*> produces;
  std::vector<const char*> security;
  std::vector<const char*> tags;
};

// The answer type of calls whose body is not decoded.
struct NoContent {
  bool operator==(const NoContent&) const = default;
};

template <class T>
struct ApiResponse {
  platform::http::Response base;
  std::optional<T> body;
  // The raw body text of a non-2xx answer.
  std::optional<std::string> error;

  int statusCode() const { return base.status; }
  bool isSuccessful() const { return base.isSuccess(); }
  const platform::http::Headers& headers() const { return base.headers; }
  const QByteArray& bodyBytes() const { return base.body; }
  std::string bodyString() const { return base.body.toStdString(); }
};

}  // namespace ostrel_api
