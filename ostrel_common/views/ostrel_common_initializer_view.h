#pragma once
// The root view of the shared package: it gives every screen below it the shared package's
// services (the product's views, the application's navigator and the signed-in user) in a scope
// of its own, most of them created on first use, and disposes what it created when it goes.
#include <QWidget>
#include <functional>
#include <memory>

#include "ostrel_common/models/common_user/common_user.h"

namespace platform {
class Registry;
}

namespace ostrel_common {

class CommonNavigator;
class ProductSpecificWidgetsBuilder;

class OstrelCommonInitializerView : public QWidget {
  Q_OBJECT
 public:
  struct Config {
    std::function<std::shared_ptr<ProductSpecificWidgetsBuilder>()> productSpecificWidgetsBuilderFactory;
    std::shared_ptr<CommonNavigator> commonNavigator;
    CommonUserProvider::Function currentUserGetter;
    // The rest of the application, built below the scope.
    std::function<QWidget*(QWidget* parent, std::shared_ptr<platform::Registry> scope)> builder;
  };

  // `parent` scope: the application's registry, whose entries stay visible below.
  OstrelCommonInitializerView(std::shared_ptr<platform::Registry> parentScope, Config config,
                              QWidget* parent = nullptr);
  ~OstrelCommonInitializerView() override;

  const std::shared_ptr<platform::Registry>& scope() const { return scope_; }
  QWidget* content() const { return content_; }

 private:
  std::shared_ptr<platform::Registry> scope_;
  QWidget* content_ = nullptr;
};

}  // namespace ostrel_common
