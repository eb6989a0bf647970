#pragma once
// A non-2xx answer of the REST API turned into an error by the caller.
#include <optional>
#include <stdexcept>
#include <string>

#include "ostrel_api/client/api_response.h"

namespace ostrel_api {

class ApiHttpException : public std::runtime_error {
 public:
  ApiHttpException(int statusCode, std::string errorBody, std::optional<int> retryAfter);

  template <class T>
  static ApiHttpException fromResponse(const ApiResponse<T>& response) {
    return fromHttp(response.base);
  }
  static ApiHttpException fromHttp(const platform::http::Response& response);

  int statusCode() const { return statusCode_; }
  // The raw body text. Kept for callers that read the server's error code; never part of
  // what(), so logging the exception does not log the body.
  const std::string& errorBody() const { return errorBody_; }
  std::optional<int> retryAfter() const { return retryAfter_; }

 private:
  int statusCode_;
  std::string errorBody_;
  std::optional<int> retryAfter_;
};

// The decoded body of a 2xx answer; otherwise throws ApiHttpException.
template <class T>
std::optional<T> successBody(const ApiResponse<T>& response) {
  if (!response.isSuccessful()) throw ApiHttpException::fromResponse(response);
  return response.body;
}

}  // namespace ostrel_api
