#include "varnook/common/toolbar/toolbar_center_dataset_detail.h"

#include <QTest>
#include <gtest/gtest.h>

#include "ostrel_common/notifications/os_notification.h"
#include "ostrel_ui_kit/components/common/os_text_line.h"
#include "ostrel_ui_kit/components/toolbar/ui_kit_web_toolbar_buttons.h"
#include "platform/app_services/clipboard.h"
#include "platform/providers/registry.h"
#include "platform/testing/qt_test_env.h"

namespace varnook {
namespace {

using platform::testing::pumpEvents;
struct TestOwner {
  QString handle;
  bool operator==(const TestOwner&) const = default;
};
using Cubit = ToolbarCenterDatasetItemDetailCubit<TestOwner>;

TEST(ToolbarCenterRules, KeySegmentsAndTruncation) {
  EXPECT_EQ(toolbarCenterKeySegments("cars//front/"), (QStringList{"cars", "front"}));
  EXPECT_TRUE(toolbarCenterKeySegments("///").isEmpty());
  const QString longName = QString(20, 'a') + QString(80, 'b');
  EXPECT_EQ(toolbarCenterTruncateStart(longName), "..." + QString(80, 'b'));
  EXPECT_EQ(toolbarCenterTruncateStart("short.png"), "short.png");
  EXPECT_TRUE(toolbarCenterNarrow(999));
  EXPECT_FALSE(toolbarCenterNarrow(1000));
}

class ToolbarCenterDatasetDetailTest : public platform::testing::QtTest {
 protected:
  Cubit cubit;
  void TearDown() override { cubit.close(); }
  static QString textOf(QWidget& root, const char* key) {
    auto* line = root.findChild<ostrel_ui_kit::OsTextLine*>(key);
    return line ? line->text() : QStringLiteral("<none>");
  }
};

TEST_F(ToolbarCenterDatasetDetailTest, NarrowWindowsShortenTheBreadcrumb) {
  ToolbarCenterDatasetDetail::Options o{.ownerHandle = "ann", .slug = "cars", .windowWidth = 999};
  ToolbarCenterDatasetDetail narrow(o, &cubit);
  EXPECT_EQ(textOf(narrow, "jx-toolbar-center-collection"), "..");
  EXPECT_EQ(narrow.findChild<QWidget*>("jx-toolbar-center-collection")->toolTip(), "Datasets");
  EXPECT_EQ(narrow.findChild<QWidget*>("jx-toolbar-center-name")->toolTip(), "cars");
  o.windowWidth = 1000;
  o.name = "Cars of Paris";
  ToolbarCenterDatasetDetail wide(o, &cubit);
  EXPECT_EQ(textOf(wide, "jx-toolbar-center-collection"), "Datasets");
  EXPECT_EQ(textOf(wide, "jx-toolbar-center-name"), "Cars of Paris");
}

TEST_F(ToolbarCenterDatasetDetailTest, ArrowsFollowTheStateAndTheSwitches) {
  int previous = 0;
  cubit.setLeftButtonHandler(makeToolbarAction([&] { ++previous; }));
  ToolbarCenterDatasetDetail::Options o{.ownerHandle = "ann", .slug = "cars", .windowWidth = 1200};
  ToolbarCenterDatasetDetail view(o, &cubit);
  view.show();
  auto* left = view.findChild<ostrel_ui_kit::UIKitWebToolbarIconButton*>("jx-toolbar-previous-item");
  ASSERT_NE(left, nullptr);
  left->options().action();
  EXPECT_EQ(previous, 1);
  o.enableImageRoll = false;
  ToolbarCenterDatasetDetail off(o, &cubit);
  EXPECT_EQ(off.findChild<QWidget*>("jx-toolbar-previous-item"), nullptr);
  o.hideOwner = true;
  ToolbarCenterDatasetDetail coworker(o, &cubit);
  EXPECT_EQ(coworker.findChild<QWidget*>("jx-toolbar-center-owner"), nullptr);
}

TEST_F(ToolbarCenterDatasetDetailTest, KeySegmentsCopyAndTheFileNameIsCutAtItsStart) {
  auto registry = platform::Registry::createRoot();
  auto clipboard = std::make_shared<platform::MemoryClipboard>();
  auto notes = std::make_shared<ostrel_common::OsNotificationBloc>();
  registry->provide<platform::Clipboard>(clipboard);
  registry->provide<ostrel_common::OsNotificationBloc>(notes);
  ToolbarCenterDatasetDetail::Options o{.ownerHandle = "ann", .slug = "cars", .windowWidth = 1200};
  o.copySegment = toolbarCenterCopySegment(registry);
  ToolbarCenterDatasetDetail view(o, &cubit);
  view.resize(1200, 52);
  view.show();
  cubit.setFilename(QString(100, 'f'), true, true, std::optional<QString>("cars//front/"));
  pumpEvents(20);
  const auto segments = view.findChildren<ostrel_ui_kit::OsTextLine*>("jx-toolbar-center-key-segment");
  ASSERT_EQ(segments.size(), 2);
  EXPECT_EQ(segments[1]->text(), "front");
  QTest::mouseClick(segments[1], Qt::LeftButton, {}, QPoint(2, 2));
  pumpEvents(20);
  EXPECT_EQ(clipboard->text(), "front");
  ASSERT_EQ(notes->state().notifications.size(), 1u);
  EXPECT_EQ(notes->state().notifications[0].title, "Copied!");
  EXPECT_EQ(textOf(view, "jx-toolbar-center-filename"), "..." + QString(80, 'f'));
  notes->close();
  registry->dispose();
}

TEST(ToolbarCenterGate, HiddenShowsNothing) {
  std::unique_ptr<QWidget> hidden(toolbarCenterAnonymityGate(true, [] { return new QWidget; }));
  EXPECT_EQ(hidden->size(), QSize(0, 0));
  EXPECT_EQ(hidden->maximumSize(), QSize(0, 0));
}

}  // namespace
}  // namespace varnook
