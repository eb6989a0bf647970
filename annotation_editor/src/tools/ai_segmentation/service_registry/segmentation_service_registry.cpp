#include "annotation_editor/src/tools/ai_segmentation/service_registry/segmentation_service_registry.h"

#include "ostrel_common/ai_segmentation/dino_feature_service.h"
#include "ostrel_common/ai_segmentation/promptable_segmentation_service.h"

namespace annotation_editor {

SegmentationServiceRegistry::SegmentationServiceRegistry(Factory factory)
    : factory_(factory ? std::move(factory) : Factory([](ostrel_common::SegmentationModelType model) {
        return std::shared_ptr<ostrel_common::SegmentationService>(ostrel_common::createSegmentationService(model));
      })) {}

std::shared_ptr<ostrel_common::SegmentationService> SegmentationServiceRegistry::getOrCreate(
    ostrel_common::SegmentationModelType model) {
  auto& service = services_[model];
  if (!service) service = factory_(model);
  return service;
}

void SegmentationServiceRegistry::acquireWorker() {
  ++holders_;
  ostrel_common::SegmentationWorkerClient::acquire();
}

QCoro::Task<> SegmentationServiceRegistry::releaseWorker() {
  if (holders_ <= 0) co_return;
  --holders_;
  auto release = ostrel_common::SegmentationWorkerClient::releaseHolder();
  co_await std::move(release);
}

}  // namespace annotation_editor
