#include "annotation_editor/src/lidar/image_color_transformation_provider.h"

#include <gtest/gtest.h>

namespace annotation_editor {
namespace {

using ostrel_common::ImageColorTransformationCubit;

TEST(ImageColorTransformationScopeTest, NestedEditorsShareOneAdjustmentOwnedByTheOuterScope) {
  auto root = platform::Registry::createRoot();
  auto outer = imageColorTransformationScope(root);
  auto inner = imageColorTransformationScope(outer);
  const auto shared = outer->read<ImageColorTransformationCubit>();
  EXPECT_EQ(inner->read<ImageColorTransformationCubit>(), shared);

  inner.reset();
  EXPECT_FALSE(shared->isClosed()) << "the inner editor does not own it";
  outer.reset();
  EXPECT_TRUE(shared->isClosed());
  EXPECT_FALSE(root->contains<ImageColorTransformationCubit>());
}

TEST(ImageColorTransformationScopeTest, APageAdjustmentIsUsedAndNeverClosedByTheEditor) {
  auto root = platform::Registry::createRoot();
  auto page = std::make_shared<ImageColorTransformationCubit>();
  root->provide<ImageColorTransformationCubit>(page);
  auto editor = imageColorTransformationScope(root);
  EXPECT_EQ(editor->read<ImageColorTransformationCubit>(), page);
  editor.reset();
  EXPECT_FALSE(page->isClosed());
}

}  // namespace
}  // namespace annotation_editor
