#include "ostrel_common/storage/presigned_upload_grant.h"

#include <nlohmann/json.hpp>

#include "ostrel_common/models/support/model_errors.h"

namespace ostrel_common {

namespace {

std::string scalarText(const nlohmann::json& v) {
  if (v.is_string()) return v.get<std::string>();
  return v.dump();
}

std::optional<std::string> optionalText(const nlohmann::json& json, const char* key) {
  const auto it = json.find(key);
  if (it == json.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

}  // namespace

PresignedUploadGrant PresignedUploadGrant::fromJson(const nlohmann::json& json) {
  if (!json.is_object()) throw FormatException("Upload grant has no url");
  PresignedUploadGrant grant;
  const auto method = json.find("method");
  if (method == json.end() || method->is_null()) {
    grant.method = "POST";
  } else {
    std::string m = method->is_string() ? method->get<std::string>() : std::string();
    for (auto& c : m) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    grant.method = m;
  }
  if (grant.method != "POST" && grant.method != "PUT") throw FormatException("Unsupported upload grant method");
  const auto url = json.find("url");
  if (url == json.end() || !url->is_string() || url->get<std::string>().empty()) {
    throw FormatException("Upload grant has no url");
  }
  grant.url = url->get<std::string>();
  const auto fields = json.find("fields");
  if (fields != json.end() && !fields->is_null()) {
    if (!fields->is_object()) throw FormatException("Invalid upload grant fields");
    for (const auto& [k, v] : fields->items()) grant.fields[k] = scalarText(v);
  }
  const auto headers = json.find("headers");
  if (headers != json.end() && !headers->is_null()) {
    if (!headers->is_object()) throw FormatException("Invalid upload grant headers");
    for (const auto& [k, v] : headers->items()) {
      if (!v.is_string()) throw FormatException("Invalid upload grant headers");
      grant.headers[k] = v.get<std::string>();
    }
  }
  if (grant.method == "PUT" && !grant.fields.empty()) throw FormatException("A PUT upload grant cannot carry form fields");
  const auto key = json.find("key");
  grant.fileKey = key != json.end() && !key->is_null() ? optionalText(json, "key") : optionalText(json, "file_key");
  grant.publicUrl = optionalText(json, "public_url");
  return grant;
}

QCoro::Task<platform::http::Response> putToPresignedGrant(std::shared_ptr<QIODevice> body, qint64 length,
                                                          PresignedUploadGrant grant,
                                                          platform::http::HttpClient* client) {
  if (grant.method != "PUT") throw ArgumentError("grant.method: putToPresignedGrant needs a PUT grant (" + grant.method + ")");
  platform::http::Request request;
  request.method = "PUT";
  request.url = QUrl(QString::fromStdString(grant.url));
  for (const auto& [name, value] : grant.headers) {
    if (QByteArray::fromStdString(name).toLower() == "content-length") {
      bool ok = false;
      const qint64 granted = QByteArray::fromStdString(value).trimmed().toLongLong(&ok);
      if (!ok || granted != length) {
        throw FormatException("Upload size " + std::to_string(length) + " does not match the granted Content-Length " +
                              value);
      }
      continue;
    }
    request.headers.add(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
  }
  request.body = platform::http::StreamedBody::fromDevice(std::move(body), length);
  std::unique_ptr<platform::http::HttpClient> own;
  if (!client) {
    own = std::make_unique<platform::http::HttpClient>();
    client = own.get();
  }
  auto sending = client->send(std::move(request));
  platform::http::Response response = co_await std::move(sending);
  co_return response;
}

}  // namespace ostrel_common
