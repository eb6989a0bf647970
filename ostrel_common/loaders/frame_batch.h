#pragma once
// One batch of per-frame payload files: listens to the batch reader's stream until every
// requested file has answered (a result or an error each) or the stream has ended, and lets
// the loader that started it wait for that end or cut it short.
#include <QUrl>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <qcoro/qcorotask.h>

#include "olf/ostrel_binary_http.h"
#include "ostrel_common/models/lidar_frame_key/lidar_frame_key.h"
#include "platform/async/shared_future.h"
#include "platform/state/subscription.h"

namespace ostrel_common {

// Frames and their file addresses, in the caller's order.
using FrameUrls = std::vector<std::pair<LidarFrameKey, QUrl>>;

// The address of a frame, or an empty URL.
QUrl urlOfFrame(const FrameUrls& urls, const LidarFrameKey& key);
// The first frame whose address equals `url`, if any.
const LidarFrameKey* frameOfUrl(const FrameUrls& urls, const QUrl& url);
std::vector<QUrl> urlsOf(const FrameUrls& urls);

class FrameBatch {
 public:
  using OnFile = std::function<void(const olf::OstrelBinaryBatchResult&)>;
  using OnError = std::function<void(std::exception_ptr)>;

  // Starts listening at once; with `expected` 0 the batch has ended already. The reader
  // leaves out a repeated address, so the end of its stream also ends the batch.
  static std::shared_ptr<FrameBatch> start(platform::Stream<olf::OstrelBinaryBatchResult> files,
                                           std::size_t expected, OnFile onFile, OnError onError);

  // Completes when the batch ended or was cancelled.
  QCoro::Task<> finished() const { return done_.wait(); }
  bool isFinished() const { return done_.isDone(); }
  // Stops listening (the reader then stops its downloads) and releases the waiters.
  void cancel();
  bool isCancelled() const { return cancelled_; }

 private:
  void countDown();

  platform::Subscription subscription_;
  std::size_t remaining_ = 0;
  platform::SharedFuture<void> done_ = platform::SharedFuture<void>::pending();
  bool cancelled_ = false;
};

// An HTTP error of the reader whose status is not 404; a missing per-frame file is normal.
bool isReportableHttpFailure(std::exception_ptr error);

}  // namespace ostrel_common
