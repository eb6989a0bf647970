#include "ostrel_common/loaders/cuboids_loader_cubit.h"

#include <deque>
#include <nlohmann/json.hpp>

#include "olf/ostrel_binary_http.h"
#include "ostrel_telemetry/telemetry.h"
#include "platform/async/detached.h"
#include "platform/async/shared_future.h"

namespace ostrel_common {

namespace {

struct Ended {
  QUrl url;
  std::optional<QByteArray> body;
  std::exception_ptr error;
};

struct Pool {
  std::deque<Ended> ended;
  platform::SharedFuture<void> wake;
  void push(Ended e) {
    ended.push_back(std::move(e));
    wake.complete();
  }
};

QCoro::Task<> fetchOne(std::shared_ptr<platform::http::HttpClient> http, QUrl url, std::shared_ptr<Pool> pool) {
  try {
    platform::http::Request request;
    request.url = url;
    auto send = http->send(std::move(request));
    platform::http::Response response = co_await std::move(send);
    pool->push({url, std::move(response.body), nullptr});
  } catch (...) {
    pool->push({url, std::nullopt, std::current_exception()});
  }
}

bool isMissingKeyAnswer(const QByteArray& body) {
  QByteArray compact;
  compact.reserve(body.size());
  for (char c : body) {
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') compact.push_back(c);
  }
  return compact.contains("<Error><Code>NoSuchKey</Code>");
}

}  // namespace

std::optional<std::vector<PointCloudCuboid>> readCuboidFile(const QByteArray& body) {
  if (isMissingKeyAnswer(body)) return std::nullopt;
  nlohmann::ordered_json document;
  try {
    document = nlohmann::ordered_json::parse(body.begin(), body.end());
  } catch (...) {
    ostrel_telemetry::debugPrintAndCaptureException(std::current_exception());
    return std::nullopt;
  }
  if (!document.is_array()) return std::nullopt;
  std::vector<PointCloudCuboid> cuboids;
  try {
    for (const auto& element : document) cuboids.push_back(PointCloudCuboid::fromJson(element));
  } catch (...) {
    ostrel_telemetry::debugPrintAndCaptureException(std::current_exception());
    return std::nullopt;
  }
  return cuboids;
}

CuboidsByFrame CuboidsLoaderState::ostrelAndS3FileCuboids() const {
  CuboidsByFrame merged = ostrelCuboids;
  if (!cuboidsByFrameKey.data) return merged;
  for (const auto& [key, fileCuboids] : *cuboidsByFrameKey.data) {
    auto& list = merged[key];
    for (const auto& cuboid : fileCuboids) {
      const bool known = std::any_of(list.begin(), list.end(),
                                     [&](const PointCloudCuboid& c) { return c.objectId() == cuboid.objectId(); });
      if (!known) list.push_back(cuboid);
    }
  }
  return merged;
}

CuboidsLoaderCubit::CuboidsLoaderCubit(bool downloadCuboidsFromS3, FrameUrls urls,
                                       std::shared_ptr<platform::http::HttpClient> httpClient)
    : Cubit(CuboidsLoaderState{}),
      urls_(std::move(urls)),
      http_(httpClient ? std::move(httpClient) : std::make_shared<platform::http::HttpClient>()) {
  if (downloadCuboidsFromS3) platform::runDetached(download());
}

void CuboidsLoaderCubit::onOstrelCuboidsLoaded(CuboidsByFrame cuboids, bool sensorDataComplete) {
  CuboidsLoaderState next = state();
  next.ostrelCuboids = std::move(cuboids);
  next.sensorDataComplete = sensorDataComplete;
  emit(std::move(next));
}

QCoro::Task<> CuboidsLoaderCubit::download() {
  const auto alive = aliveToken();
  CuboidsLoaderState starting = state();
  starting.cuboidsByFrameKey = starting.cuboidsByFrameKey.copyWith({.inProgress = true});
  emit(std::move(starting));

  std::size_t poolSize = kPoolSize;
  if (!urls_.empty()) {
    auto probe = olf::doesSupportHttp2(urls_.front().second);
    if (co_await std::move(probe)) poolSize = kPoolSizeHttp2;
    if (!alive || isClosed()) co_return;
  }
  std::deque<QUrl> queue;
  for (const auto& entry : urls_) queue.push_back(entry.second);
  auto pool = std::make_shared<Pool>();
  std::size_t inFlight = 0;
  CuboidsByFrame collected;
  for (;;) {
    while (inFlight < poolSize && !queue.empty()) {
      ++inFlight;
      platform::runDetached(fetchOne(http_, queue.front(), pool));
      queue.pop_front();
    }
    if (inFlight == 0) break;
    if (pool->ended.empty()) {
      pool->wake = platform::SharedFuture<void>::pending();
      auto wait = pool->wake.wait();
      co_await std::move(wait);
    }
    if (!alive || isClosed()) co_return;
    Ended ended = std::move(pool->ended.front());
    pool->ended.pop_front();
    --inFlight;
    if (!ended.body) {
      ostrel_telemetry::debugPrintAndCaptureException(ended.error);
      continue;
    }
    if (auto cuboids = readCuboidFile(*ended.body)) {
      if (const LidarFrameKey* key = frameOfUrl(urls_, ended.url)) collected[*key] = std::move(*cuboids);
    }
  }
  if (!alive || isClosed()) co_return;
  CuboidsLoaderState done = state();
  done.cuboidsByFrameKey = done.cuboidsByFrameKey.copyWith({.data = std::move(collected), .inProgress = false});
  emit(std::move(done));
}

}  // namespace ostrel_common
