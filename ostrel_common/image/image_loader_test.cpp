#include "ostrel_common/image/image_loader.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QPushButton>
#include <stdexcept>

#include "ostrel_common/image/image_color_transform.h"
#include "ostrel_common/models/input_media/input_media.h"
#include "platform/async/shared_future.h"
#include "platform/testing/qt_test_env.h"
#include "platform/testing/task_runner.h"

namespace ostrel_common {
namespace {

QImage solid(QRgb color, int w = 4, int h = 3) {
  QImage image(w, h, QImage::Format_ARGB32);
  image.fill(color);
  return image;
}

// A source whose key and load answers the test gives by hand.
struct Script {
  int loads = 0;
  int keyRequests = 0;
  std::vector<platform::SharedFuture<QImage>> results;
  std::vector<platform::SharedFuture<QString>> keys;
  std::vector<std::function<void()>> chunkReporters;
  bool holdKeys = false;
};

class ScriptedSource : public ImageSource {
 public:
  ScriptedSource(QString key, std::shared_ptr<Script> script) : key_(std::move(key)), script_(std::move(script)) {}
  bool equals(const ImageSource& other) const override {
    auto* o = dynamic_cast<const ScriptedSource*>(&other);
    return o && o->key_ == key_;
  }
  QCoro::Task<QString> obtainKey(ImageConfiguration) const override {
    ++script_->keyRequests;
    if (script_->holdKeys) {
      auto future = platform::SharedFuture<QString>::pending();
      script_->keys.push_back(future);
      auto waiting = future.get();
      QString key = co_await std::move(waiting);
      co_return key;
    }
    QString key = key_;
    co_return key;
  }
  QCoro::Task<QImage> load(QString, std::function<void()> onChunk) const override {
    ++script_->loads;
    script_->chunkReporters.push_back(onChunk);
    auto future = platform::SharedFuture<QImage>::pending();
    script_->results.push_back(future);
    auto waiting = future.get();
    QImage image = co_await std::move(waiting);
    co_return image;
  }

 private:
  QString key_;
  std::shared_ptr<Script> script_;
};

struct Recorder {
  std::vector<ImageLoadState> states;
  std::vector<bool> withInfo;
  ImageLoader::Config config(ImageSourcePtr source) {
    return {.image = std::move(source),
            .builder = [](QWidget* parent, const ImageInfo&) { return new QWidget(parent); },
            .onLoadStateChanged = [this](ImageLoadState s, const ImageInfo* info) {
              states.push_back(s);
              withInfo.push_back(info != nullptr);
            }};
  }
};

using S = ImageLoadState;

TEST(ImageLoaderTest, FailureThenRetryFetchesAgainAndEndsReady) {
  ImageCache cache;
  auto script = std::make_shared<Script>();
  Recorder rec;
  ImageLoader loader(rec.config(std::make_shared<ScriptedSource>("a", script)), nullptr, &cache);
  platform::testing::pumpEvents();
  ASSERT_EQ(script->loads, 1);
  script->results[0].fail(std::make_exception_ptr(std::runtime_error("404")));
  EXPECT_EQ(loader.loadState(), S::error);
  auto* retry = loader.content()->findChild<QPushButton*>("imageLoaderRetry");
  ASSERT_NE(retry, nullptr) << "the default error view offers a retry";
  retry->click();
  platform::testing::pumpEvents();
  ASSERT_EQ(script->loads, 2) << "the failed cache entry is evicted, not served again";
  script->results[1].complete(solid(0xFF102030));
  EXPECT_EQ(loader.loadState(), S::ready);
  ASSERT_NE(loader.imageInfo(), nullptr);
  EXPECT_EQ(loader.imageInfo()->image().pixel(0, 0), 0xFF102030u);
  EXPECT_EQ(rec.states, (std::vector<S>{S::loading, S::error, S::loading, S::ready}));
  EXPECT_EQ(rec.withInfo, (std::vector<bool>{false, false, false, true}));
}

TEST(ImageLoaderTest, ChunksReportLoadingEachAndCustomErrorViewRetries) {
  ImageCache cache;
  auto script = std::make_shared<Script>();
  Recorder rec;
  auto config = rec.config(std::make_shared<ScriptedSource>("a", script));
  std::function<void()> retryAction;
  config.errorBuilder = [&](QWidget* parent, std::function<void()> retry) {
    retryAction = retry;
    return new QWidget(parent);
  };
  ImageLoader loader(config, nullptr, &cache);
  platform::testing::pumpEvents();
  for (int i = 0; i < 3; ++i) script->chunkReporters.at(0)();
  EXPECT_EQ(rec.states, (std::vector<S>{S::loading, S::loading, S::loading, S::loading}));
  script->results[0].fail(std::make_exception_ptr(std::runtime_error("x")));
  ASSERT_TRUE(retryAction);
  loader.retry();  // also offered directly
  platform::testing::pumpEvents();
  EXPECT_EQ(script->loads, 2);
  // The retried load finishes, so no load is left waiting when the test ends.
  script->results.at(1).complete(solid(0xFF0000FF));
  platform::testing::pumpEvents();
  EXPECT_EQ(loader.loadState(), S::ready);
}

TEST(ImageLoaderTest, SourceChangeDuringRetryDropsTheRetry) {
  ImageCache cache;
  auto a = std::make_shared<Script>();
  auto b = std::make_shared<Script>();
  Recorder rec;
  ImageLoader loader(rec.config(std::make_shared<ScriptedSource>("a", a)), nullptr, &cache);
  platform::testing::pumpEvents();
  a->results[0].fail(std::make_exception_ptr(std::runtime_error("x")));
  a->holdKeys = true;
  loader.retry();
  platform::testing::pumpEvents();
  ASSERT_EQ(a->keys.size(), 1u) << "the retry waits for its cache key";
  loader.setConfig(rec.config(std::make_shared<ScriptedSource>("b", b)));
  platform::testing::pumpEvents();
  b->results[0].complete(solid(0xFF00FF00));
  ASSERT_EQ(loader.loadState(), S::ready);
  rec.states.clear();
  a->keys[0].complete(QString("a"));
  platform::testing::pumpEvents();
  EXPECT_EQ(a->loads, 1) << "the late retry neither evicts nor loads";
  EXPECT_TRUE(rec.states.empty());
  EXPECT_EQ(loader.loadState(), S::ready);
  EXPECT_EQ(loader.imageInfo()->image().pixel(0, 0), 0xFF00FF00u);
}

TEST(ImageLoaderTest, ReplacedSourceDropsTheOldImageAtOnceAndDisposesEveryInfoOnce) {
  ImageCache cache;
  auto a = std::make_shared<Script>();
  auto b = std::make_shared<Script>();
  Recorder rec;
  std::vector<const ImageInfo*> built;
  auto config = rec.config(std::make_shared<ScriptedSource>("a", a));
  config.builder = [&](QWidget* parent, const ImageInfo& info) {
    built.push_back(&info);
    return new QWidget(parent);
  };
  auto loader = std::make_unique<ImageLoader>(config, nullptr, &cache);
  loader->resize(50, 50);
  loader->show();
  platform::testing::pumpEvents();
  a->results[0].complete(solid(0xFF0000FF));
  ASSERT_EQ(loader->loadState(), S::ready);
  const std::weak_ptr<const ImageInfo> first = loader->imageInfoWeak();
  ASSERT_FALSE(first.expired());
  config.image = std::make_shared<ScriptedSource>("b", b);
  loader->setConfig(config);
  platform::testing::pumpEvents();
  EXPECT_EQ(loader->loadState(), S::loading);
  EXPECT_EQ(loader->imageInfo(), nullptr) << "nothing stale is shown";
  EXPECT_EQ(built.size(), 1u);
  // Drawing the next frame disposes and frees the replaced picture.
  EXPECT_TRUE(platform::testing::waitUntil([&] { return first.expired(); }, 2000));
  b->results[0].complete(solid(0xFFFFFFFF));
  const ImageInfo* second = loader->imageInfo();
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(second->isDisposed());
  // An equal source does not reload.
  config.image = std::make_shared<ScriptedSource>("b", b);
  loader->setConfig(config);
  platform::testing::pumpEvents();
  EXPECT_EQ(b->loads, 1);
  // An unequal source with the same cache key keeps the shown image.
  config.image = std::make_shared<CallbackImageSource>("b", []() -> QCoro::Task<QImage> { co_return QImage(); });
  loader->setConfig(config);
  platform::testing::pumpEvents();
  EXPECT_EQ(loader->loadState(), S::ready);
  EXPECT_EQ(loader->imageInfo(), second);
  loader.reset();
}

TEST(ImageLoaderTest, ViewsOfOneKeyShareOneLoad) {
  ImageCache cache;
  auto script = std::make_shared<Script>();
  Recorder r1, r2;
  ImageLoader one(r1.config(std::make_shared<ScriptedSource>("k", script)), nullptr, &cache);
  ImageLoader two(r2.config(std::make_shared<ScriptedSource>("k", script)), nullptr, &cache);
  platform::testing::pumpEvents();
  EXPECT_EQ(script->loads, 1);
  script->results[0].complete(solid(0xFF112233));
  EXPECT_EQ(one.loadState(), S::ready);
  EXPECT_EQ(two.loadState(), S::ready);
  EXPECT_NE(one.imageInfo(), two.imageInfo()) << "each view owns its own handle";
}

TEST(ImageLoaderTest, AvailabilityGuardSwitchesOnRevocation) {
  auto lifetime = InputMediaLifetime::create();
  auto media = std::make_shared<const GuardedImageInputMedia>(MediaSessionToken::create(), nullptr, lifetime);
  int builds = 0;
  ImageInputMediaAvailabilityGuard guard(
      media,
      [&](QWidget* p) {
        ++builds;
        return new QWidget(p);
      },
      [](QWidget* p) {
        auto* w = new QWidget(p);
        w->setObjectName("unavailable");
        return w;
      });
  EXPECT_TRUE(guard.showsAvailable());
  lifetime->revoke();
  EXPECT_FALSE(guard.showsAvailable());
  EXPECT_EQ(guard.content()->objectName(), "unavailable");
  lifetime->revoke();
  EXPECT_EQ(builds, 1);
}

// ---------------------------------------------------------------------------------------------

TEST(ImageColorTransformTest, ShaderOnlyWhenGammaShadowsOrHighlightsAreInUse) {
  auto shader = std::make_shared<const ImageColorTransformShader>(builtInColorTransform);
  auto image = std::make_shared<const QImage>(solid(0xFF808080));
  ImageWithColorTransformationPainter p{.image = image, .shader = shader};
  EXPECT_FALSE(p.usesShader()) << "neutral values never use the program";
  for (auto change : std::vector<std::function<void(ImageWithColorTransformationPainter&)>>{
           [](auto& x) { x.gamma = 1.2; }, [](auto& x) { x.shadows = 0.1; }, [](auto& x) { x.highlights = -0.1; },
           [](auto& x) { x.gamma = std::nan(""); }}) {
    auto q = p;
    change(q);
    EXPECT_TRUE(q.usesShader());
    q.shader = nullptr;
    EXPECT_FALSE(q.usesShader()) << "no loaded program falls back to the matrix";
  }
}

TEST(ImageColorTransformTest, PaintsThroughMatrixOrProgram) {
  auto image = std::make_shared<const QImage>(solid(0xFF404040, 2, 2));
  auto draw = [](const ImageWithColorTransformationPainter& p) {
    QImage out(2, 2, QImage::Format_ARGB32);
    out.fill(0);
    QPainter painter(&out);
    p.paint(painter);
    painter.end();
    return out.pixel(1, 1);
  };
  auto matrix = std::make_shared<const std::array<double, 20>>(
      std::array<double, 20>{1, 0, 0, 0, 64, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0});
  EXPECT_EQ(draw({.image = image}), 0xFF404040u);
  EXPECT_EQ(draw({.image = image, .colorMatrix = matrix}), 0xFF804040u);
  auto shader = std::make_shared<const ImageColorTransformShader>(builtInColorTransform);
  const QRgb brighter = draw({.image = image, .colorMatrix = matrix, .gamma = 2.0, .shader = shader});
  EXPECT_GT(qGreen(brighter), 0x40) << "the program applies gamma";
  EXPECT_EQ(qRed(brighter), qGreen(brighter)) << "and not the matrix";
}

TEST(ImageColorTransformTest, NeutralUniformsKeepPixelsAndUniformLayoutIsFixed) {
  ImageColorTransformShader shader(builtInColorTransform);
  auto instance = shader.create(solid(0xFF000000), {4, 3}, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7);
  EXPECT_EQ(instance.uniforms, (ColorTransformUniforms{4, 3, 0.1f, 0.2f, 0.4f, 0.6f, 0.3f, 0.7f, 0.5f}));
  const ColorTransformUniforms neutral{1, 1, 0, 0, 1, 0, 0, 0, 0};
  for (QRgb c : {0xFF000000u, 0xFFFFFFFFu, 0x80123456u, 0xFFABCDEFu}) EXPECT_EQ(builtInColorTransform(c, neutral), c);
}

TEST(ImageColorTransformTest, RepaintOnIdentityAndValueChanges) {
  auto image = std::make_shared<const QImage>(solid(0xFF000000));
  std::array<double, 20> values{};
  ImageWithColorTransformationPainter a{.image = image, .colorMatrix = std::make_shared<const std::array<double, 20>>(values)};
  auto b = a;
  EXPECT_FALSE(b.shouldRepaint(a));
  b.colorMatrix = std::make_shared<const std::array<double, 20>>(values);
  EXPECT_TRUE(b.shouldRepaint(a)) << "an equal but new matrix repaints";
  auto c = a;
  c.contrast = std::nan("");
  auto d = c;
  EXPECT_TRUE(d.shouldRepaint(c)) << "NaN counts as different";
  auto e = a;
  e.shader = std::make_shared<const ImageColorTransformShader>(builtInColorTransform);
  EXPECT_TRUE(e.shouldRepaint(a));
}

TEST(ImageColorTransformTest, ProgramLoadsOnceAndAFailureIsKept) {
  int loads = 0;
  auto gate = platform::SharedFuture<void>::pending();
  ImageColorTransformShader::resetForTesting([&]() -> QCoro::Task<ColorTransformProgram> {
    ++loads;
    auto waiting = gate.get();
    co_await std::move(waiting);
    ColorTransformProgram program = builtInColorTransform;
    co_return program;
  });
  auto first = ImageColorTransformShader::load();
  auto second = ImageColorTransformShader::load();
  gate.complete();
  auto a = platform::testing::run(std::move(first));
  auto b = platform::testing::run(std::move(second));
  EXPECT_EQ(loads, 1);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  EXPECT_EQ(ImageColorTransformShader::loaded(), a);

  ImageColorTransformShader::resetForTesting([&]() -> QCoro::Task<ColorTransformProgram> {
    ++loads;
    throw std::runtime_error("missing asset");
    co_return ColorTransformProgram{};
  });
  EXPECT_EQ(platform::testing::run(ImageColorTransformShader::load()), nullptr);
  EXPECT_EQ(platform::testing::run(ImageColorTransformShader::load()), nullptr);
  EXPECT_EQ(loads, 2) << "a failed load is not retried";
  ImageColorTransformShader::resetForTesting({});
}

}  // namespace
}  // namespace ostrel_common
