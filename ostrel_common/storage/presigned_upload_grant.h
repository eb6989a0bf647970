#pragma once
// A server-issued grant to upload one file straight to object storage: a form POST (URL and
// form fields) or a plain PUT (URL and headers sent unchanged), and the streamed PUT upload.
#include <QIODevice>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>
#include <qcoro/qcorotask.h>

#include "platform/http/http_client.h"

namespace ostrel_common {

struct PresignedUploadGrant {
  std::string method;  // "POST" or "PUT"
  std::string url;
  std::map<std::string, std::string> fields;
  std::map<std::string, std::string> headers;
  std::optional<std::string> fileKey;
  std::optional<std::string> publicUrl;

  // Throws FormatException with the grant's fixed messages.
  static PresignedUploadGrant fromJson(const nlohmann::json& json);
};

// Streams `length` bytes from `body` to a PUT grant. Throws ArgumentError for another method and
// FormatException, before sending, when the granted Content-Length disagrees with `length`.
// Without a client a new one is made (and released) for the upload.
QCoro::Task<platform::http::Response> putToPresignedGrant(std::shared_ptr<QIODevice> body, qint64 length,
                                                          PresignedUploadGrant grant,
                                                          platform::http::HttpClient* client = nullptr);

}  // namespace ostrel_common
