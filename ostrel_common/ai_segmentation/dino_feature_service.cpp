#include "ostrel_common/ai_segmentation/dino_feature_service.h"

#include <chrono>

#include "ostrel_common/ai_segmentation/segmentation_service.h"

namespace ostrel_common {

namespace {

struct WorkerState {
  int holders = 0;
  std::shared_ptr<SegmentationWorkerClientImpl> worker;
  std::int64_t generation = 0;
  std::unique_ptr<platform::StreamController<std::int64_t>> gone = std::make_unique<platform::StreamController<std::int64_t>>();
};

WorkerState& workerState() {
  static WorkerState state;
  return state;
}

}  // namespace

void SegmentationWorkerClient::acquire() { ++workerState().holders; }

QCoro::Task<bool> SegmentationWorkerClient::releaseHolder() {
  auto& s = workerState();
  if (s.holders >= 1) {
    --s.holders;
    if (s.holders > 0) co_return false;
  }
  sharedWorker()->dispose();
  invalidateGeneration();
  co_return true;
}

void SegmentationWorkerClient::invalidateGeneration() {
  auto& s = workerState();
  ++s.generation;
  s.gone->add(s.generation);
}

std::shared_ptr<SegmentationWorkerClientImpl> SegmentationWorkerClient::sharedWorker() {
  auto& s = workerState();
  if (!s.worker) s.worker = std::make_shared<SegmentationWorkerClientImpl>();
  return s.worker;
}

int SegmentationWorkerClient::holderCount() { return workerState().holders; }
std::int64_t SegmentationWorkerClient::generation() { return workerState().generation; }
platform::Stream<std::int64_t> SegmentationWorkerClient::workerGone() { return workerState().gone->stream(); }

void SegmentationWorkerClient::resetForTesting() {
  auto& s = workerState();
  s.holders = 0;
  s.worker.reset();
  s.generation = 0;
}

DinoFeatureService::DinoFeatureService() : worker_(SegmentationWorkerClient::sharedWorker()) {
  workerGone_ = SegmentationWorkerClient::workerGone().listen([this](const std::int64_t&) { ready_ = false; });
}

DinoFeatureService::~DinoFeatureService() { dispose(); }

QCoro::Task<bool> DinoFeatureService::initialize() {
  if (disposed_) co_return false;
  const auto started = std::chrono::steady_clock::now();
  SegmentationTelemetryEvent event{"ai_model_load", nlohmann::ordered_json::object()};
  auto& p = event.properties;
  p["model_key"] = "dinov3-vits16-v1";
  p["model_name"] = "DINOv3 ViT-S/16";
  p["variant"] = "dinov3";
  p["outcome"] = "unsupported";
  p["error_code"] = "workerUnsupported";
  p["error_message"] = nullptr;
  p["total_ms"] = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
  for (const char* key : {"ort_version", "num_threads", "cross_origin_isolated", "webgpu_available", "worker_version"}) {
    p[key] = nullptr;
  }
  SegmentationTelemetry::emit(event);
  co_return false;
}

QCoro::Task<DinoFeatureOutcome> DinoFeatureService::computeFeatures(DinoFeatureRequest) {
  co_return DinoFeatureFailure{std::string("Service not ready (ready=") + (ready_ ? "true" : "false") +
                               ", workerChanged=false)."};
}

void DinoFeatureService::dispose() {
  if (disposed_) return;
  disposed_ = true;
  ready_ = false;
  workerGone_.cancel();
  if (!progress_.isClosed()) progress_.close();
}

}  // namespace ostrel_common
