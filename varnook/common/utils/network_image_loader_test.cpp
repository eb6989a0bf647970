#include "varnook/common/utils/network_image_loader.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>

#include "platform/async/fake_time.h"
#include "platform/http/http_client.h"
#include "platform/testing/fake_server.h"
#include "platform/testing/task_runner.h"

namespace varnook::common {
namespace {

using platform::testing::FakeResponse;
using platform::testing::FakeServer;
using platform::testing::run;

std::string png() {
  QImage image(2, 2, QImage::Format_ARGB32);
  image.fill(Qt::red);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes.toStdString();
}

void spinUntil(const std::function<bool()>& done) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

TEST(NetworkImageLoader, AtMostTenLoadsAndOneStartPerFinishedLoad) {
  FakeServer server;
  for (int i = 0; i < 11; ++i) {
    FakeResponse r = FakeResponse::text(200, png(), "image/png");
    r.holdUntil = "g" + std::to_string(i);
    server.on("GET", "/i" + std::to_string(i), r);
  }
  NetworkImageLoader loader(std::make_shared<platform::http::HttpClient>());
  std::vector<QCoro::Task<QImage>> loads;
  for (int i = 0; i < 11; ++i) loads.push_back(loader.loadImage(QString::fromStdString(server.baseUrl() + "/i" + std::to_string(i))));
  auto shared = loader.loadImage(QString::fromStdString(server.baseUrl() + "/i10"));
  EXPECT_EQ(loader.inFlightCount(), 10u);
  EXPECT_EQ(loader.pendingCount(), 1u);

  server.release("g0");
  const QImage first = run(std::move(loads[0]));
  EXPECT_EQ(first.size(), QSize(2, 2));
  spinUntil([&] { return loader.pendingCount() == 0; });
  EXPECT_EQ(loader.pendingCount(), 0u);
  EXPECT_EQ(loader.inFlightCount(), 10u);

  for (int i = 1; i < 11; ++i) server.release("g" + std::to_string(i));
  for (int i = 1; i < 11; ++i) EXPECT_FALSE(run(std::move(loads[static_cast<std::size_t>(i)])).isNull());
  EXPECT_FALSE(run(std::move(shared)).isNull());
  EXPECT_EQ(server.requestCount(), 11u) << "the two waiting requests for one address shared a load";
  spinUntil([&] { return loader.inFlightCount() == 0; });
  EXPECT_EQ(loader.inFlightCount(), 0u);
}

TEST(NetworkImageLoader, CancelFailuresAndSecondLoadsOfARunningAddress) {
  FakeServer server;
  FakeResponse held = FakeResponse::text(200, png(), "image/png");
  held.holdUntil = "go";
  server.on("GET", "/busy", held);
  server.on("GET", "/bad", FakeResponse::text(200, "not an image"));
  NetworkImageLoader loader(std::make_shared<platform::http::HttpClient>());
  const QString busyUrl = QString::fromStdString(server.baseUrl() + "/busy");
  const QString badUrl = QString::fromStdString(server.baseUrl() + "/bad");
  // Only waiting requests are shared: each request for a running address starts its own load.
  std::vector<QCoro::Task<QImage>> busy;
  for (int i = 0; i < 10; ++i) busy.push_back(loader.loadImage(busyUrl));
  EXPECT_EQ(loader.inFlightCount(), 10u);

  auto first = loader.loadImage(badUrl);
  auto second = loader.loadImage(badUrl);
  EXPECT_EQ(loader.pendingCount(), 1u);
  loader.cancelLoad(badUrl);
  EXPECT_EQ(loader.pendingCount(), 0u);
  EXPECT_THROW(run(std::move(first)), ImageLoadCancelled);
  EXPECT_THROW(run(std::move(second)), ImageLoadCancelled);

  auto bad = loader.loadImage(badUrl);
  loader.cancelLoad(busyUrl);  // running: no effect
  EXPECT_EQ(loader.inFlightCount(), 10u);
  server.release("go");
  for (auto& t : busy) EXPECT_FALSE(run(std::move(t)).isNull());
  EXPECT_THROW(run(std::move(bad)), ImageLoadError);
}

TEST(Debouncer, RunsOnlyTheLastActionOneDelayAfterIt) {
  platform::FakeClock clock;
  platform::FakeTimerService timers(clock);
  Debouncer debouncer(std::chrono::milliseconds(300), timers);
  std::vector<int> ran;
  debouncer.call([&] { ran.push_back(1); });
  timers.advance(std::chrono::milliseconds(200));
  debouncer.call([&] { ran.push_back(2); });
  timers.advance(std::chrono::milliseconds(200));
  debouncer.call([&] { ran.push_back(3); });
  timers.advance(std::chrono::milliseconds(299));
  EXPECT_TRUE(ran.empty());
  timers.advance(std::chrono::milliseconds(1));
  EXPECT_EQ(ran, std::vector<int>{3});
  debouncer.call([&] { ran.push_back(4); });
  debouncer.cancel();
  timers.advance(std::chrono::seconds(1));
  EXPECT_EQ(ran, std::vector<int>{3});
}

}  // namespace
}  // namespace varnook::common
