#include "ostrel_common/loaders/frame_batch.h"

namespace ostrel_common {

QUrl urlOfFrame(const FrameUrls& urls, const LidarFrameKey& key) {
  for (const auto& [k, url] : urls) {
    if (k == key) return url;
  }
  return {};
}

const LidarFrameKey* frameOfUrl(const FrameUrls& urls, const QUrl& url) {
  for (const auto& [k, u] : urls) {
    if (u == url) return &k;
  }
  return nullptr;
}

std::vector<QUrl> urlsOf(const FrameUrls& urls) {
  std::vector<QUrl> out;
  out.reserve(urls.size());
  for (const auto& entry : urls) out.push_back(entry.second);
  return out;
}

std::shared_ptr<FrameBatch> FrameBatch::start(platform::Stream<olf::OstrelBinaryBatchResult> files,
                                              std::size_t expected, OnFile onFile, OnError onError) {
  auto batch = std::make_shared<FrameBatch>();
  batch->remaining_ = expected;
  if (expected == 0) {
    batch->done_.complete();
    return batch;
  }
  std::weak_ptr<FrameBatch> weak = batch;
  batch->subscription_ = files.listen(
      [weak, onFile = std::move(onFile)](const olf::OstrelBinaryBatchResult& file) {
        auto self = weak.lock();
        if (!self || self->done_.isDone()) return;
        onFile(file);
        self->countDown();
      },
      [weak, onError = std::move(onError)](std::exception_ptr error) {
        auto self = weak.lock();
        if (!self || self->done_.isDone()) return;
        onError(error);
        self->countDown();
      },
      [weak] {
        if (auto self = weak.lock()) self->done_.complete();
      });
  return batch;
}

void FrameBatch::countDown() {
  if (remaining_ > 0) --remaining_;
  if (remaining_ == 0) done_.complete();
}

void FrameBatch::cancel() {
  cancelled_ = true;
  subscription_.cancel();
  done_.complete();
}

bool isReportableHttpFailure(std::exception_ptr error) {
  try {
    if (error) std::rethrow_exception(error);
  } catch (const olf::OstrelBinaryHttpError& e) {
    return e.statusCode() != 404;
  } catch (...) {
  }
  return false;
}

}  // namespace ostrel_common
