#pragma once
// The application's look for the views shared features leave to the product.
#include "ostrel_common/views/product_specific_widgets_builder.h"

namespace varnook {

class ProductSpecificWidgetsBuilderJx : public ostrel_common::ProductSpecificWidgetsBuilder {
 public:
  // The app's progress indicator of size 32, without its background panel.
  QWidget* animatedLoadingIndicator(const std::optional<QString>& text = std::nullopt,
                                    QWidget* parent = nullptr) const override;
};

}  // namespace varnook
