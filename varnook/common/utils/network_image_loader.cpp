#include "varnook/common/utils/network_image_loader.h"

#include <algorithm>

#include "platform/async/detached.h"
#include "platform/http/http_client.h"

namespace varnook::common {

NetworkImageLoader::NetworkImageLoader(std::shared_ptr<platform::http::HttpClient> http) : http_(std::move(http)) {
  alive_.reset();
}

NetworkImageLoader::~NetworkImageLoader() {
  for (auto& p : pending_) p.result.fail(std::make_exception_ptr(ImageLoadCancelled()));
}

QCoro::Task<QImage> NetworkImageLoader::loadImage(QString address) {
  auto it = std::find_if(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.address == address; });
  platform::SharedFuture<QImage> result;
  if (it != pending_.end()) {
    result = it->result;
  } else {
    result = platform::SharedFuture<QImage>::pending();
    pending_.push_back({address, result});
    if (inFlight_.size() < kMaxConcurrentLoads) {
      Pending next = std::move(pending_.back());
      pending_.pop_back();
      start(std::move(next));
    }
  }
  auto waiting = result.get();
  QImage image = co_await std::move(waiting);
  co_return image;
}

void NetworkImageLoader::cancelLoad(const QString& address) {
  auto it = std::find_if(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.address == address; });
  if (it == pending_.end()) return;
  // Waiters are told rather than left waiting for ever.
  auto result = it->result;
  pending_.erase(it);
  result.fail(std::make_exception_ptr(ImageLoadCancelled()));
}

void NetworkImageLoader::start(Pending pending) {
  inFlight_.insert(pending.address);
  platform::runDetached(run(pending.address, pending.result));
}

QCoro::Task<> NetworkImageLoader::run(QString address, platform::SharedFuture<QImage> result) {
  auto alive = alive_.token();
  try {
    platform::http::Request request;
    request.url = QUrl(address);
    auto sending = http_->send(std::move(request));
    const platform::http::Response response = co_await std::move(sending);
    if (!response.isSuccess()) throw ImageLoadError("Image request failed with status " + std::to_string(response.status));
    QImage image = QImage::fromData(response.body);
    if (image.isNull()) throw ImageLoadError("The image could not be decoded");
    result.complete(std::move(image));
  } catch (...) {
    result.fail(std::current_exception());
  }
  if (!alive) co_return;
  if (auto it = inFlight_.find(address); it != inFlight_.end()) inFlight_.erase(it);
  if (!pending_.empty() && inFlight_.size() < kMaxConcurrentLoads) {
    Pending next = std::move(pending_.front());
    pending_.pop_front();
    start(std::move(next));
  }
}

void Debouncer::call(std::function<void()> action) {
  timer_ = timers_.singleShot(delay_, std::move(action));
}

}  // namespace varnook::common
