#include "ostrel_common/loaders/intensities_loader_cubit.h"

#include <cmath>

#include "ostrel_telemetry/telemetry.h"
#include "platform/async/detached.h"

namespace ostrel_common {

namespace {

double numberAt(const olf::Metadata& json, const char* key) {
  const auto& value = json.at(key);
  if (!value.is_number()) throw std::invalid_argument(std::string(key) + " is not a number");
  return value.get<double>();
}

}  // namespace

IntensityMetadata IntensityMetadata::fromJson(const olf::Metadata& json) {
  IntensityMetadata out;
  out.minIntensity = numberAt(json, "_min_intensity");
  out.maxIntensity = numberAt(json, "_max_intensity");
  for (const auto& v : json.at("_intensities_every_10_percent")) {
    if (!v.is_number()) throw std::invalid_argument("intensity step is not a number");
    out.intensitiesEvery10Percent.push_back(v.get<double>());
  }
  return out;
}

std::optional<IntensityMetadata> IntensityMetadata::tryFromJson(const olf::Metadata& json) {
  if (!json.is_object()) return std::nullopt;
  const auto min = json.find("_min_intensity");
  const auto max = json.find("_max_intensity");
  const auto steps = json.find("_intensities_every_10_percent");
  if (min == json.end() || !min->is_number() || min->get<double>() != 0) return std::nullopt;
  if (max == json.end() || !max->is_number() || max->get<double>() != 255) return std::nullopt;
  if (steps == json.end() || !steps->is_array() || steps->size() != 9) return std::nullopt;
  double previous = -1;
  for (const auto& v : *steps) {
    if (!v.is_number()) return std::nullopt;
    const double d = v.get<double>();
    if (!std::isfinite(d) || d < 0 || d > 255 || d != std::floor(d) || d < previous) return std::nullopt;
    previous = d;
  }
  return fromJson(json);
}

IntensitiesLoaderCubit::IntensitiesLoaderCubit(std::shared_ptr<olf::OstrelBinaryByteCache> byteCache,
                                               std::optional<std::string> cacheScope, ShouldLoad shouldLoad,
                                               LoadStream loadStream, FrameUrls frames,
                                               std::map<std::string, std::optional<std::string>> versionsByPath)
    : Cubit(IntensitiesLoaderState{}),
      byteCache_(std::move(byteCache)),
      cacheScope_(std::move(cacheScope)),
      shouldLoad_(std::move(shouldLoad)),
      loadStream_(std::move(loadStream)),
      frames_(std::move(frames)),
      versionsByPath_(std::move(versionsByPath)) {
  suspended_ = !allowed();
  if (!suspended_) reload();
}

IntensitiesLoaderCubit::~IntensitiesLoaderCubit() { IntensitiesLoaderCubit::close(); }

void IntensitiesLoaderCubit::reload() { platform::runDetached(load()); }

QCoro::Task<> IntensitiesLoaderCubit::load() {
  const std::int64_t generation = ++loadGeneration_;
  const auto alive = aliveToken();
  const auto current = [this, generation, alive] {
    return alive && !isClosed() && !suspended_ && generation == loadGeneration_ && allowed();
  };
  IntensitiesLoaderState starting = state();
  starting.intensities = AsyncResource<IntensitiesByFrame>{starting.intensities.data, true, std::nullopt, nullptr};
  emit(std::move(starting));

  FrameUrls missing;
  for (const auto& frame : frames_) {
    if (!loaded_.contains(frame.first)) missing.push_back(frame);
  }
  auto statistics = std::make_shared<std::shared_ptr<const IntensityMetadata>>();
  std::optional<platform::Stream<olf::OstrelBinaryBatchResult>> files;
  if (!missing.empty()) {
    if (loadStream_) files = loadStream_(urlsOf(missing), olf::OstrelBinaryType::uint8Array);
    if (!files) {
      olf::FromUriBatchOptions options;
      options.byteCache = byteCache_;
      options.cacheScope = cacheScope_;
      options.cacheKeyOf = versionedCacheKey(versionsByPath_);
      files = olf::fromUriBatch(urlsOf(missing), olf::OstrelBinaryType::uint8Array, std::move(options));
    }
  }
  auto batch = FrameBatch::start(
      files.value_or(platform::Stream<olf::OstrelBinaryBatchResult>{}), missing.size(),
      [this, current, missing, statistics](const olf::OstrelBinaryBatchResult& file) {
        if (!current()) return;
        try {
          const olf::ByteArray& payload = file.bin.byteArrayNow();
          const LidarFrameKey* key = frameOfUrl(missing, file.uri);
          if (!key) return;
          std::vector<std::uint8_t> bytes;
          if (payload) {
            const auto raw = payload->rawBytes();
            bytes.assign(raw.begin(), raw.end());
          }
          loaded_[*key] = shareValue(std::move(bytes));
          if (!*statistics) {
            if (auto found = IntensityMetadata::tryFromJson(file.bin.metadataNow())) {
              *statistics = std::make_shared<const IntensityMetadata>(std::move(*found));
            }
          }
          if (*statistics) metadata_ = *statistics;
        } catch (...) {
          // A file that breaks while being read simply has no intensities.
        }
      },
      [current](std::exception_ptr error) {
        if (current() && isReportableHttpFailure(error)) ostrel_telemetry::debugPrintAndCaptureException(error);
      });
  batch_ = batch;
  auto finished = batch->finished();
  co_await std::move(finished);
  if (!current()) co_return;
  loadComplete_ = true;
  IntensitiesLoaderState next = state();
  next.intensities = AsyncResource<IntensitiesByFrame>::loaded(loaded_);
  if (*statistics) next.intensityMetadata = *statistics;
  emit(std::move(next));
}

void IntensitiesLoaderCubit::suspendLoading() {
  if (isClosed()) return;
  ++loadGeneration_;
  suspended_ = true;
  if (auto batch = std::move(batch_)) batch->cancel();
}

void IntensitiesLoaderCubit::resumeLoading() {
  if (isClosed() || !suspended_) return;
  if (!allowed()) return;
  suspended_ = false;
  if (!loadComplete_) reload();
}

void IntensitiesLoaderCubit::close() {
  suspendLoading();
  Cubit::close();
}

}  // namespace ostrel_common
