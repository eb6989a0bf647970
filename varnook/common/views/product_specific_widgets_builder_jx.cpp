#include "varnook/common/views/product_specific_widgets_builder_jx.h"

#include "varnook/common/views/page_status_views.h"

namespace varnook {

QWidget* ProductSpecificWidgetsBuilderJx::animatedLoadingIndicator(const std::optional<QString>& text,
                                                                   QWidget* parent) const {
  return new JxProgressIndicator(parent, 32, text.value_or(QString()), /*boxed=*/false);
}

}  // namespace varnook
