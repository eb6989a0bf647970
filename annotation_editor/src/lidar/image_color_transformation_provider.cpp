#include "annotation_editor/src/lidar/image_color_transformation_provider.h"

namespace annotation_editor {

std::shared_ptr<platform::Registry> imageColorTransformationScope(const std::shared_ptr<platform::Registry>& parent) {
  auto scope = parent->createChild();
  // A provided adjustment is seen through the parent; only a missing one is made here.
  if (!parent->contains<ostrel_common::ImageColorTransformationCubit>()) {
    scope->provideLazy<ostrel_common::ImageColorTransformationCubit>(
        [] { return std::make_shared<ostrel_common::ImageColorTransformationCubit>(); },
        [](ostrel_common::ImageColorTransformationCubit& cubit) { cubit.close(); });
  }
  return scope;
}

}  // namespace annotation_editor
