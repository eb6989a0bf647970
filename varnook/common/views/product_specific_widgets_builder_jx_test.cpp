#include "varnook/common/views/product_specific_widgets_builder_jx.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <memory>

#include "ostrel_ui_kit/components/loading/ui_kit_loading.h"
#include "platform/providers/registry.h"
#include "platform/testing/qt_test_env.h"
#include "varnook/app/app.h"
#include "varnook/common/views/page_status_views.h"

namespace varnook {
namespace {

class ProductSpecificWidgetsBuilderJxTest : public platform::testing::QtTest {};

TEST_F(ProductSpecificWidgetsBuilderJxTest, TheAppProvidesItsLoadingIndicatorWithTheText) {
  auto registry = platform::Registry::createRoot();
  EXPECT_THROW(ostrel_common::ProductSpecificWidgetsBuilder::of(*registry), platform::ProviderNotFoundError);
  provideFeatureProviders(*registry);
  const auto builder = ostrel_common::ProductSpecificWidgetsBuilder::of(*registry);
  ASSERT_NE(std::dynamic_pointer_cast<ProductSpecificWidgetsBuilderJx>(builder), nullptr);

  QWidget host;
  auto* withText = qobject_cast<JxProgressIndicator*>(builder->animatedLoadingIndicator(QString("Submitting results"), &host));
  ASSERT_NE(withText, nullptr);
  EXPECT_EQ(withText->parentWidget(), &host);
  EXPECT_FALSE(withText->isBoxed());
  auto* spinner = withText->findChild<ostrel_ui_kit::UIKitLoadingIndicator*>();
  ASSERT_NE(spinner, nullptr);
  EXPECT_EQ(spinner->sizeHint(), QSize(32, 32));
  const auto labels = withText->findChildren<QLabel*>();
  ASSERT_EQ(labels.size(), 1);
  EXPECT_EQ(labels.front()->text(), "Submitting results");

  std::unique_ptr<QWidget> bare(builder->animatedLoadingIndicator());
  EXPECT_NE(bare->findChild<ostrel_ui_kit::UIKitLoadingIndicator*>(), nullptr);
  EXPECT_TRUE(bare->findChildren<QLabel*>().isEmpty());
}

}  // namespace
}  // namespace varnook
