#include "ostrel_common/views/ostrel_common_initializer_view.h"

#include <QVBoxLayout>

#include "ostrel_common/navigation/common_navigator.h"
#include "ostrel_common/views/product_specific_widgets_builder.h"
#include "platform/providers/registry.h"

namespace ostrel_common {

OstrelCommonInitializerView::OstrelCommonInitializerView(std::shared_ptr<platform::Registry> parentScope, Config config,
                                                         QWidget* parent)
    : QWidget(parent), scope_(parentScope->createChild()) {
  if (config.productSpecificWidgetsBuilderFactory) {
    scope_->provideLazy<ProductSpecificWidgetsBuilder>(std::move(config.productSpecificWidgetsBuilderFactory));
  }
  if (config.commonNavigator) scope_->provide<CommonNavigator>(std::move(config.commonNavigator));
  CommonUserProvider::install(this, std::move(config.currentUserGetter));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  if (config.builder) content_ = config.builder(this, scope_);
  if (content_) layout->addWidget(content_);
}

OstrelCommonInitializerView::~OstrelCommonInitializerView() {
  // The content goes first: it may still hold what the scope created.
  delete content_;
  content_ = nullptr;
  scope_->dispose();
}

}  // namespace ostrel_common
