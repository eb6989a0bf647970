#pragma once
// The error of a REST answer outside 200…299, and of failures that upload and storage code
// detects itself (a network failure before any answer, a storage service refusing a part):
// status, the error body as delivered, a client-side code ("JX-…") and the retry delay.
#include <optional>
#include <stdexcept>
#include <string>

#include "ostrel_api/client/api_response.h"

namespace ostrel_api {

class ApiHttpException : public std::runtime_error {
 public:
  struct Fields {
    std::optional<int> responseCode;
    // The body as the client delivered it (JSON text or plain text), or the caller's own text.
    std::optional<std::string> errorBody;
    std::optional<std::string> extraMessage;
    std::optional<std::string> clientErrorCode;
    std::optional<int> retryAfter;
  };
  explicit ApiHttpException(Fields fields);
  ApiHttpException(int statusCode, std::string errorBody, std::optional<int> retryAfter);

  template <class T>
  static ApiHttpException fromResponse(const ApiResponse<T>& response) {
    return fromHttp(response.base);
  }
  // Status, body and "retry-after" (else "Retry-After") in whole seconds; a value that is no
  // integer (an HTTP date) gives none.
  static ApiHttpException fromHttp(const platform::http::Response& response);

  const std::optional<int>& responseCode() const { return f_.responseCode; }
  // The status, or 0 when no answer arrived.
  int statusCode() const { return f_.responseCode.value_or(0); }
  // The raw body text (empty when none). Never part of what(), so logging the exception does
  // not log the body.
  const std::string& errorBody() const;
  const std::optional<std::string>& errorBodyIfAny() const { return f_.errorBody; }
  const std::optional<std::string>& extraMessage() const { return f_.extraMessage; }
  const std::optional<std::string>& clientErrorCode() const { return f_.clientErrorCode; }
  std::optional<int> retryAfter() const { return f_.retryAfter; }

  // The body's non-empty text under "error_code", when the body is a JSON object.
  std::optional<std::string> serverErrorCode() const;
  // serverErrorCode, else clientErrorCode.
  std::optional<std::string> errorCode() const;
  // Status 409 with "code" "s3_write_frozen" in the body object.
  bool isStorageWriteFrozen() const;
  // "ApiHttpException:\n\tResponse code: …\n\tError body: …\n\tExtra message: …\n\tClient error code: …"
  std::string toString() const;

  // Everything but retryAfter.
  bool operator==(const ApiHttpException& o) const {
    return f_.responseCode == o.f_.responseCode && f_.errorBody == o.f_.errorBody &&
           f_.extraMessage == o.f_.extraMessage && f_.clientErrorCode == o.f_.clientErrorCode;
  }

 private:
  Fields f_;
};

// The decoded body of a 2xx answer; otherwise throws ApiHttpException.
template <class T>
std::optional<T> successBody(const ApiResponse<T>& response) {
  if (!response.isSuccessful()) throw ApiHttpException::fromResponse(response);
  return response.body;
}

}  // namespace ostrel_api
