#include "ostrel_common/views/ostrel_common_initializer_view.h"

#include <gtest/gtest.h>

#include "ostrel_common/navigation/common_navigator.h"
#include "ostrel_common/views/product_specific_widgets_builder.h"
#include "platform/providers/registry.h"

namespace ostrel_common {
namespace {

class Navigator : public CommonNavigator {
 public:
  void goToLearning(QWidget*, const LearningModule&) override {}
  void goToSessionWorkReplacingCurrentPage(QWidget*, const std::string&) override {}
  void closeAllPopups(QWidget*) override {}
  void goToArticle(QWidget*, const std::string&, std::optional<bool>) override {}
};

class Widgets : public ProductSpecificWidgetsBuilder {
 public:
  QWidget* animatedLoadingIndicator(const std::optional<QString>&, QWidget* parent) const override {
    return new QWidget(parent);
  }
};

class User : public CommonUser {
 public:
  std::string uid() const override { return "u"; }
  TrainingResults trainingResults() const override { return {}; }
  bool shouldSeeNotEditedAnnotations() const override { return false; }
  std::optional<bool> isStaff() const override { return true; }
  bool isCoworker() const override { return false; }
};

TEST(OstrelCommonInitializerViewTest, ProvidesGivenValuesLazyServicesAndTheLiveUser) {
  auto root = platform::Registry::createRoot();
  auto navigator = std::make_shared<Navigator>();
  int widgetsMade = 0;
  std::shared_ptr<const CommonUser> signedIn;
  QWidget* inside = nullptr;
  std::shared_ptr<platform::Registry> seen;
  auto view = std::make_unique<OstrelCommonInitializerView>(
      root, OstrelCommonInitializerView::Config{
                .productSpecificWidgetsBuilderFactory =
                    [&] {
                      ++widgetsMade;
                      return std::make_shared<Widgets>();
                    },
                .commonNavigator = navigator,
                .currentUserGetter = [&](const QWidget*) { return signedIn; },
                .builder =
                    [&](QWidget* parent, std::shared_ptr<platform::Registry> scope) {
                      seen = scope;
                      inside = new QWidget(parent);
                      return new QWidget(parent);
                    }});
  EXPECT_EQ(widgetsMade, 0) << "nothing is made before it is first looked up";
  ASSERT_EQ(seen, view->scope());
  EXPECT_EQ(seen->read<CommonNavigator>(), navigator);
  auto widgets = seen->read<ProductSpecificWidgetsBuilder>();
  EXPECT_EQ(seen->read<ProductSpecificWidgetsBuilder>(), widgets);
  EXPECT_EQ(widgetsMade, 1);
  EXPECT_FALSE(root->contains<CommonNavigator>()) << "the application's scope is left as it was";

  EXPECT_EQ(CommonUser::of(inside), nullptr);
  signedIn = std::make_shared<User>();
  EXPECT_EQ(CommonUser::of(inside), signedIn) << "the user is read at each look-up, without a rebuild";
  view.reset();
  EXPECT_FALSE(seen->contains<CommonNavigator>()) << "removing the view disposes its scope";
}

}  // namespace
}  // namespace ostrel_common
