#pragma once
// The image colour adjustment an image editor works with: the one its page already provides, so
// that an editor inside such a page shares the page's adjustment, else one of its own.
#include <memory>

#include "ostrel_common/image/image_color_transformation_cubit.h"
#include "platform/providers/registry.h"

namespace annotation_editor {

// A child scope of `parent` that provides an ImageColorTransformationCubit: the parent's when it
// has one (not owned here, never closed here), else a new one made when first read and closed
// with the scope.
std::shared_ptr<platform::Registry> imageColorTransformationScope(const std::shared_ptr<platform::Registry>& parent);

}  // namespace annotation_editor
