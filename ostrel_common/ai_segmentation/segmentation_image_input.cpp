#include "ostrel_common/ai_segmentation/segmentation_image_input.h"

#include "ostrel_common/models/mask/image_header.h"
#include "platform/http/http_client.h"

namespace ostrel_common {

std::optional<EncodedImageHeader> readEncodedImageHeader(const QByteArray& bytes) {
  const auto header = readImageHeader(bytes);
  if (!header) return std::nullopt;
  return EncodedImageHeader{int(header->width), int(header->height), header->hasOrientation};
}

QCoro::Task<QByteArray> fetchOriginalImageBytes(QUrl address) {
  platform::http::HttpClient client;  // released when this call ends, whatever happens
  platform::http::Request request;
  request.url = std::move(address);
  auto send = client.send(std::move(request));
  const platform::http::Response response = co_await std::move(send);
  if (response.status != 200) throw ImageFetchException("HTTP " + std::to_string(response.status));
  co_return response.body;
}

}  // namespace ostrel_common
