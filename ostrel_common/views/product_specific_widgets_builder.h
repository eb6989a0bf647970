#pragma once
// Views whose look belongs to the product rather than to the shared features that show them. The
// application provides the implementation in its dependency registry.
#include <QString>
#include <memory>
#include <optional>

class QWidget;

namespace platform {
class Registry;
}

namespace ostrel_common {

class ProductSpecificWidgetsBuilder {
 public:
  virtual ~ProductSpecificWidgetsBuilder() = default;

  // The builder the application provides; throws platform::ProviderNotFoundError when none is.
  static std::shared_ptr<ProductSpecificWidgetsBuilder> of(platform::Registry& registry);

  // The product's animated loading indicator, with `text` under it when given.
  virtual QWidget* animatedLoadingIndicator(const std::optional<QString>& text = std::nullopt,
                                            QWidget* parent = nullptr) const = 0;
};

}  // namespace ostrel_common
