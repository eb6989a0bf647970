#include "varnook/routing/page_frame/demo_pages.h"

#include <QLabel>
#include <QUuid>
#include <gtest/gtest.h>
#include <set>

#include "ostrel_common/multi_windows/window_with_content_frame.h"
#include "ostrel_telemetry/telemetry.h"
#include "ostrel_ui_kit/components/buttons/ui_kit_button.h"
#include "varnook/routing/known_routes.h"
#include "varnook/routing/shell_pages.h"
#include "varnook/routing/testing/shell_page_fixture.h"

namespace varnook::routing {
namespace {

class DemoPagesTest : public varnook::testing::ShellPageFixture {
 protected:
  void SetUp() override {
    ShellPageFixture::SetUp();
    registerShellPages();
    start();
    previousSink = ostrel_telemetry::setDebugPrintSink([this](std::string_view line) { printed.emplace_back(line); });
  }
  void TearDown() override {
    ostrel_telemetry::setDebugPrintSink(previousSink);
    ShellPageFixture::TearDown();
  }
  RoutePageFrameConfig configOf(RoutePageContentState* state) {
    platform::testing::pumpEvents(0);
    return state->routePageFrameBloc().state().config;
  }
  static QString onlyText(const ToolbarItemsBuilderPtr& builder) {
    auto items = ToolbarConfig::build(builder);
    QString text = items.size() == 1 ? qobject_cast<QLabel*>(items[0])->text() : QString("?");
    for (auto* w : items) delete w;
    return text;
  }
  int lifecycleLines(const char* what) const {
    return static_cast<int>(std::count(printed.begin(), printed.end(),
                                       std::string("_LifecyclePrintingWidgetState: ") + what));
  }

  std::vector<std::string> printed;
  ostrel_telemetry::DebugPrintSink previousSink;
};

TEST_F(DemoPagesTest, PageFrameDemosPublishTheirTitleAndKeepTheirState) {
  const struct {
    RoutePathPtr path;
    const char* title;
  } cases[] = {{std::make_shared<NonScrollablePageFrameDemoPath>(), "Non scrollable page demo"},
               {std::make_shared<ScrollablePageFrameDemoPath>(), "Scrollable page demo"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    const int before = lifecycleLines("initState");
    auto* page = mountRoute<PageFrameDemoPageState>(c.path);
    ASSERT_NE(page, nullptr);
    const auto config = configOf(page);
    EXPECT_FALSE(config.isPlaceholder);
    EXPECT_TRUE(config.showAddNewButton);
    EXPECT_FALSE(config.hideStandardChrome);
    EXPECT_EQ(onlyText(config.toolbarConfig.center), c.title);
    EXPECT_EQ(config.toolbarConfig.left, nullptr);
    EXPECT_EQ(lifecycleLines("initState"), before + 1);
    EXPECT_NE(page->findChild<QWidget*>("jx-page-frame-demo-header"), nullptr);
    EXPECT_NE(page->findChild<QWidget*>("jx-page-frame-demo-footer"), nullptr);
    EXPECT_TRUE(page->rightPanelOpen());
    auto* panel = page->findChild<QWidget*>("jx-page-frame-demo-right-panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->width(), 500);
    QStringList lines;
    for (auto* l : panel->findChildren<QLabel*>()) lines << l->text();
    EXPECT_TRUE(lines.contains("Some title"));
    EXPECT_TRUE(lines.contains("Scrollable side panel content: 89"));
    EXPECT_EQ(lines.last(), "No more items");
    // Hiding the page keeps its state: no dispose line until the state goes.
    page->hide();
    page->show();
    EXPECT_EQ(lifecycleLines("dispose"), 0);
    delete page;
    EXPECT_EQ(lifecycleLines("dispose"), 1);
    printed.clear();
  }
}

TEST_F(DemoPagesTest, TheOpenPanelButtonShowsOnlyWhileThePanelIsClosed) {
  auto* page = mountRoute<PageFrameDemoPageState>(std::make_shared<ScrollablePageFrameDemoPath>());
  auto* open = page->findChild<ostrel_ui_kit::UIKitButton*>("jx-routing-page-frame-demo-open-panel-button");
  ASSERT_NE(open, nullptr);
  EXPECT_FALSE(open->isVisibleTo(page));
  page->setRightPanelOpen(false);
  EXPECT_TRUE(open->isVisibleTo(page));
  EXPECT_FALSE(page->findChild<QWidget*>("jx-page-frame-demo-right-panel")->isVisibleTo(page));
  open->config().action();
  EXPECT_TRUE(page->rightPanelOpen());
  EXPECT_FALSE(open->isVisibleTo(page));
  EXPECT_NE(page->findChild<QWidget*>("jx-page-frame-demo-grid"), nullptr);
}

TEST_F(DemoPagesTest, TheWindowsDemoOffersThreeAddEntriesAndNoAddNewButton) {
  auto* page = mountRoute<MultiWindowsDemoPageState>(std::make_shared<MultiWindowsDemoPath>());
  ASSERT_NE(page, nullptr);
  const auto config = configOf(page);
  EXPECT_FALSE(config.showAddNewButton);
  EXPECT_FALSE(config.hideStandardChrome);
  auto items = ToolbarConfig::build(config.toolbarConfig.right);
  ASSERT_EQ(items.size(), 3u);
  QStringList labels;
  for (auto* w : items) labels << qobject_cast<ostrel_ui_kit::UIKitButton*>(w)->config().label;
  EXPECT_EQ(labels, (QStringList{"Add #10", "Add #20", "Add #30"}));
  auto* add20 = qobject_cast<ostrel_ui_kit::UIKitButton*>(items[1]);
  add20->config().action();
  add20->config().action();
  ASSERT_EQ(page->windows().size(), 2u);
  EXPECT_EQ(page->windows()[0].number, 20);
  EXPECT_NE(page->windows()[0].id, page->windows()[1].id);
  EXPECT_EQ(QUuid::fromString(page->windows()[0].id).version(), QUuid::Random);
  // A toolbar item outliving its page does nothing.
  delete page;
  add20->config().action();
  for (auto* w : items) delete w;
}

TEST_F(DemoPagesTest, TheWindowsDemoShowsItsLayoutAndSwapsWindowOneUntilItIsClosed) {
  using ostrel_common::MultiWindowTreeNode;
  auto* page = mountRoute<MultiWindowsDemoPageState>(std::make_shared<MultiWindowsDemoPath>());
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->view(), nullptr);
  const auto root = page->controller().state().elements;
  auto windows = root->whereRecursively([](const MultiWindowTreeNode& n) { return n.isContentNode(); });
  ASSERT_EQ(windows.size(), 5u);
  // The root's 0.9 and 0.4 are balanced by the controller.
  EXPECT_NEAR(root->children()[0]->rate(), 0.9 / 1.3, 1e-12);
  auto* frameOne = qobject_cast<ostrel_common::WindowWithContentFrame*>(windows[0]->def().contentNotifier->view());
  ASSERT_NE(frameOne, nullptr);
  auto* content = qobject_cast<MultiWindowsDemoWindowContent*>(frameOne->child());
  ASSERT_NE(content, nullptr);
  content->press();
  EXPECT_TRUE(page->swapping());
  page->tick();
  EXPECT_EQ(content->number(), 17);
  EXPECT_EQ(frameOne->config().titleConfig.title, "Window 17");
  page->tick();
  EXPECT_EQ(content->number(), 1);
  EXPECT_EQ(content->counter(), 1);

  // Removing another window keeps the swaps going; removing window 1 stops them.
  page->controller().onWindowDragStarted(windows[4]->def().elementId);
  page->controller().onWindowDragCancelled();
  EXPECT_TRUE(page->swapping());
  page->controller().onWindowDragStarted(windows[0]->def().elementId);
  EXPECT_FALSE(page->swapping());
  page->tick();
  EXPECT_EQ(content->number(), 1);
  page->addWindow(10);
  EXPECT_EQ(page->controller().state().elements->findByElementId(page->windows()[0].id)->rate(), 0.2);
}

}  // namespace
}  // namespace varnook::routing
