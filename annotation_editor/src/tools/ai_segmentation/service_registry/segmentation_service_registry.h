#pragma once
// One AI segmentation back-end per model type for the whole application, created on first use
// so a model loads once however many tools use it; and the count of holders of the shared
// inference worker, which closes when the last holder lets go.
#include <qcoro/qcorotask.h>

#include <functional>
#include <map>
#include <memory>

#include "ostrel_common/ai_segmentation/segmentation_service.h"

namespace annotation_editor {

class SegmentationServiceRegistry {
 public:
  using Factory = std::function<std::shared_ptr<ostrel_common::SegmentationService>(ostrel_common::SegmentationModelType)>;

  // Without a factory the built-in back-ends are made.
  explicit SegmentationServiceRegistry(Factory factory = {});

  // The same service for the same model type, for the registry's life.
  std::shared_ptr<ostrel_common::SegmentationService> getOrCreate(ostrel_common::SegmentationModelType model);
  void acquireWorker();
  // A release without a matching acquire changes nothing.
  QCoro::Task<> releaseWorker();
  int holders() const { return holders_; }

 private:
  Factory factory_;
  std::map<ostrel_common::SegmentationModelType, std::shared_ptr<ostrel_common::SegmentationService>> services_;
  int holders_ = 0;
};

}  // namespace annotation_editor
