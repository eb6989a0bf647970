#include "varnook/common/serializers/object_mask_payload_cache.h"

#include <gtest/gtest.h>

#include <atomic>

#include "platform/async/fake_time.h"
#include "platform/async/timer_service.h"
#include "platform/http/http_client.h"
#include "platform/testing/fake_server.h"
#include "platform/testing/task_runner.h"
#include "varnook/common/serializers/annotation_serializer.h"
#include "ostrel_telemetry/telemetry.h"

namespace varnook::common {
namespace {

using platform::testing::FakeResponse;
using platform::testing::FakeServer;
using platform::testing::run;

const char* kPayload = R"([{"rle": [1, 2, 1], "image_width": 2, "image_height": 2, "tracking_uid": null}])";

struct Fixture {
  FakeServer server;
  platform::FakeClock clock;
  ObjectMaskPayloadCache cache{std::make_shared<platform::http::HttpClient>(), clock, platform::QtTimerService::instance()};
  ostrel_telemetry::DebugPrintSink previous = ostrel_telemetry::setDebugPrintSink([](std::string_view) {});
  ~Fixture() { ostrel_telemetry::setDebugPrintSink(previous); }

  std::size_t gets(const std::string& path) const {
    std::size_t n = 0;
    for (const auto& r : server.requests()) n += r.path == path;
    return n;
  }
};

TEST(ObjectMaskPayloadCache, JoinsConcurrentCallersThenServesIsolatedCopiesForAMinute) {
  Fixture f;
  FakeResponse held = FakeResponse::json(200, kPayload);
  held.holdUntil = "go";
  f.server.on("GET", "/masks/a.json", held);

  auto first = f.cache.fetchOutcome(f.server.url("/masks/a.json?sig=1"));
  auto second = f.cache.fetchOutcome(f.server.url("/masks/a.json?sig=1"));
  ASSERT_TRUE(f.server.waitUntilHeld("go"));
  f.server.release("go");
  const auto a = run(std::move(first));
  const auto b = run(std::move(second));
  EXPECT_EQ(a, b) << "both callers receive the same outcome";
  ASSERT_FALSE(a->failed);
  EXPECT_EQ(a->data->mask()->toRle(), (std::vector<std::int64_t>{1, 2, 1}));
  EXPECT_EQ(f.gets("/masks/a.json"), 1u);

  // Another signature of the same path is the same mask; editing one copy leaves the next alone.
  const auto c = run(f.cache.fetchOutcome(f.server.url("/masks/a.json?sig=2")));
  EXPECT_EQ(f.gets("/masks/a.json"), 1u);
  ASSERT_FALSE(c->failed);
  EXPECT_NE(c->data->mask(), a->data->mask());
  c->data->mask()->setPixel(0, 0, true);
  const auto d = run(f.cache.fetchAndDeserialize(f.server.url("/masks/a.json")));
  ASSERT_TRUE(d);
  EXPECT_EQ(d->mask()->toRle(), (std::vector<std::int64_t>{1, 2, 1}));

  f.clock.advance(std::chrono::seconds(60));
  run(f.cache.fetchOutcome(f.server.url("/masks/a.json")));
  EXPECT_EQ(f.gets("/masks/a.json"), 2u) << "an entry 60 seconds old is fetched again";
}

TEST(ObjectMaskPayloadCache, FailuresAndTheRetry) {
  Fixture f;
  f.server.on("GET", "/empty", FakeResponse::json(200, "[]"));
  f.server.on("GET", "/object", FakeResponse::json(200, R"({"rle": [1]})"));
  f.server.on("GET", "/missing", FakeResponse::text(404, "no"));
  f.server.on("GET", "/broken", FakeResponse::json(200, R"([{"rle": "x"}])"));
  for (const char* path : {"/empty", "/object", "/missing"}) {
    EXPECT_EQ(run(f.cache.fetchOutcome(f.server.url(path))), MaskFetchOutcome::failure()) << path;
    EXPECT_EQ(f.gets(path), 1u) << path;
  }
  // A payload the reader refuses counts as a failed attempt and is tried once more.
  EXPECT_TRUE(run(f.cache.fetchOutcome(f.server.url("/broken")))->failed);
  EXPECT_EQ(f.gets("/broken"), 2u);

  std::atomic<int> calls{0};
  f.server.on("GET", "/flaky", [&](const auto&) {
    return ++calls == 1 ? FakeResponse::text(503, "busy") : FakeResponse::json(200, kPayload);
  });
  const auto outcome = run(f.cache.fetchOutcome(f.server.url("/flaky")));
  EXPECT_FALSE(outcome->failed);
  EXPECT_EQ(calls.load(), 2);
  EXPECT_FALSE(run(f.cache.fetchOutcome(f.server.url("/nowhere")))->data);
}

TEST(ObjectMaskPayloadCache, InvalidationDuringADownloadKeepsItsCallersButNotTheCache) {
  Fixture f;
  FakeResponse held = FakeResponse::json(200, kPayload);
  held.holdUntil = "go";
  f.server.on("GET", "/m.json", held);
  auto pending = f.cache.fetchOutcome(f.server.url("/m.json"));
  ASSERT_TRUE(f.server.waitUntilHeld("go"));
  f.cache.invalidateMaskPayloads({f.server.url("/m.json?other=1")});
  f.server.release("go");
  EXPECT_FALSE(run(std::move(pending))->failed);
  EXPECT_EQ(f.cache.size(), 0u);
  run(f.cache.fetchOutcome(f.server.url("/m.json")));
  EXPECT_EQ(f.gets("/m.json"), 2u);
  EXPECT_EQ(f.cache.size(), 1u);
  f.cache.clearMaskPayloadCache();
  EXPECT_EQ(f.cache.size(), 0u);
}

AnnotationPtr urlMask(const std::string& uid, const QUrl& url) {
  AnnotationFields fields;
  fields.uid = uid;
  return std::make_shared<const ObjectMask>(ObjectMaskSerializer::placeholderData(), std::move(fields), "road", url,
                                            MaskLoadStatus::loading);
}

TEST(ObjectMaskPayloadCache, HydratesTopLevelMasksByUid) {
  Fixture f;
  f.server.on("GET", "/ok.json", FakeResponse::json(200, kPayload));
  f.server.on("GET", "/gone.json", FakeResponse::text(404, ""));
  AnnotationFields boxFields;
  const AnnotationPtr box = std::make_shared<const Box>(std::make_shared<const BoxData>(0, 0, 1, 1), boxFields);
  const std::vector<AnnotationPtr> list{box, urlMask("m1", f.server.url("/ok.json")), urlMask("m2", f.server.url("/gone.json")),
                                        urlMask("m3", f.server.url("/ok.json"))};

  EXPECT_EQ(run(f.cache.hydrateUrlBackedMasks({box})), std::vector<AnnotationPtr>{box});

  const auto some = run(f.cache.hydrateMasksByUid(list, std::set<std::string>{"m1", "m2"}));
  ASSERT_EQ(some.size(), 4u);
  EXPECT_EQ(some[0], box);
  EXPECT_EQ(static_cast<const ObjectMask&>(*some[1]).loadStatus(), MaskLoadStatus::loaded);
  EXPECT_EQ(static_cast<const ObjectMask&>(*some[1]).maskData().mask()->imageWidth(), 2);
  EXPECT_EQ(static_cast<const ObjectMask&>(*some[2]).loadStatus(), MaskLoadStatus::failed);
  EXPECT_EQ(static_cast<const ObjectMask&>(*some[2]).maskData().mask()->imageWidth(), 1) << "the placeholder stays";
  EXPECT_EQ(some[3], list[3]) << "a mask of another uid is left as it was";

  const auto all = run(f.cache.hydrateUrlBackedMasks(list));
  EXPECT_EQ(static_cast<const ObjectMask&>(*all[3]).loadStatus(), MaskLoadStatus::loaded);
  EXPECT_EQ(f.gets("/ok.json"), 1u);
}

}  // namespace
}  // namespace varnook::common
